#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/Async.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/Services/ArgumentMissingError.h"
#include "framework/Services/ServiceAttribute.h"
#include "framework/Services/ServiceOf.h"
#include "framework/Services/TypeName.h"

namespace Halvorin {

// Scene changes for the screens: load a scene by name and get the screen object of the type the
// scene must contain.
class ISceneManager {
public:
    virtual ~ISceneManager() = default;

    // Loads the scene asynchronously, replacing every loaded scene; completes once it is in
    // place. Fails, naming the scene, when there is no such scene or it cannot be loaded.
    virtual Engine::Task<void> LoadScene(std::string sceneName) = 0;

    // Loads the scene, then answers the first active T in the loaded scenes. When there is none
    // the scene change has still happened, and the task fails with an ArgumentMissingError for
    // "sceneName". (C++ has no virtual templates: this is built on the untyped form.)
    template <class T>
    Engine::Task<Engine::Handle<T>> LoadScene(std::string sceneName) {
        co_await LoadScene(sceneName);
        Engine::World* world = Engine::World::Current();
        T* found = world ? world->FindObjectOfType<T>() : nullptr;
        if (found == nullptr) {
            throw ArgumentMissingError("sceneName", "The scene \"" + sceneName +
                                                        "\" holds no active " +
                                                        Internal::TypeName::Short(typeid(T)));
        }
        co_return Engine::Handle<T>(found);
    }
};

}  // namespace Halvorin

template <>
struct Halvorin::ServiceOf<Halvorin::ISceneManager> {
    static ServiceAttribute Attribute() { return ServiceAttribute("ISceneManager"); }
};
