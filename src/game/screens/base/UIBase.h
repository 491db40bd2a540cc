#pragma once

#include <source_location>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Handlers.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/screens/base/MyPrefabPath.h"
#include "game/screens/base/OpenScreens.h"
#include "game/screens/base/ScreenHandler.h"

namespace App {

// The base of every screen and popup of type T: one registered instance per type, created on
// demand from T's template (MyPrefabPath), the opening and closing sounds, and the two standard
// closers bound on the dim background and outside the panel.
//
// Showing and hiding are instant: activating, deactivating or destroying the screen's object.
// A deactivated screen stays registered, so GetInstance answers the same object again.
template <class T>
class UIBase : public Engine::Component {
public:
    // The registered instance, created from the template when there is none; null when the
    // template is missing (logged). An inactive instance is answered as it is, not activated.
    static T* GetInstance() {
        if (!_instance) CreateInstance();
        return _instance.Get();
    }
    static bool IsActived() {
        const T* screen = _instance.Get();
        return screen && screen->gameObject().activeInHierarchy();
    }

    // The first of its type to wake is registered; a later one stays alive, unregistered.
    void Awake() override {
        if (!_instance) _instance = static_cast<T*>(this);
    }
    void OnEnable() override {
        if (ManagerAudio::Exists()) PlayEnableAudio();
        OpenScreens::Opened(*this);
    }
    void OnDisable() override {
        if (ManagerAudio::Exists()) PlayDisableAudio();
        OpenScreens::Closed(*this);
    }
    // Clears the registration, whichever object of type T is destroyed.
    void OnDestroy() override { _instance.Reset(); }

    virtual void PlayEnableAudio() {}
    virtual void PlayDisableAudio() {}
    // Bound on the dim background: hides the screen, which stays registered.
    virtual void OnClickDim() {
        ScreenHandler::Click(nullptr, Track::Category::dialog_not_set, "exit");
        gameObject().SetActive(false);
    }
    virtual void Hide() { world().Destroy(&gameObject()); }
    // Bound outside the panel: destroys the screen.
    virtual void OnClickOutSide() {
        ScreenHandler::Click(nullptr, Track::Category::dialog_not_set, "exit");
        Hide();
    }

    static void Handlers(Engine::HandlerTable<UIBase>& h) {
        h.Method("OnClickDim", &UIBase::OnClickDim)
            .Method("Hide", &UIBase::Hide)
            .Method("OnClickOutSide", &UIBase::OnClickOutSide);
    }

protected:
    static inline Engine::Handle<T> _instance;

private:
    static void CreateInstance() {
        const Engine::ComponentType* type = Engine::ComponentRegistry::Find(typeid(T));
        const std::string name = type ? type->name : Engine::TypeNameOf(typeid(T));
        Engine::GameObject* root = MyPrefabPath::CreateScreen(name);
        // Registration happened in the new object's wake hook; a template whose root lacks the
        // screen leaves nothing registered, and is no screen.
        if (root && (!_instance || &_instance->gameObject() != root) && !root->GetComponent<T>()) {
            Engine::Log::Error("Can't find prefab: the template of " + name + " has no " + name +
                               " on its root");
            root->world().Destroy(root);
        }
    }
};

}  // namespace App
