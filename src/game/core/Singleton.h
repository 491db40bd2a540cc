#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace App {

// One live instance per type T, found through Instance(). The first object to wake registers
// itself; a later one destroys its own game object (all of it: a duplicated manager object must
// not leave half of its managers behind).
//
// Derived types that wake or clean up call SingletonAwake()/SingletonDestroy() and skip their own
// steps when IsInstance() is false: a newcomer that is about to vanish must not load, save or
// clear anything that belongs to the live instance.
template <class T>
class Singleton : public Engine::Component {
public:
    static T* Instance() { return _instance.Get(); }
    static bool Exists() { return _instance.Get() != nullptr; }

    bool IsInstance() const { return _instance.Get() == this; }

    void Awake() override { SingletonAwake(); }
    void OnDestroy() override { SingletonDestroy(); }

protected:
    // False for a newcomer, whose object is then on its way out.
    bool SingletonAwake() {
        T* live = _instance.Get();
        if (live && live != this) {
            world().Destroy(&gameObject());
            return false;
        }
        _instance = static_cast<T*>(this);
        return true;
    }
    void SingletonDestroy() {
        if (IsInstance()) _instance.Reset();
    }

private:
    // Weak, so that a world torn down without hooks (tests) leaves no dangling instance.
    static inline Engine::Handle<T> _instance;
};

}  // namespace App
