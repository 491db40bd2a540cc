#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Object.h"

namespace App {

// A listener of the event bus that knows who it belongs to, so that it can be removed by "target
// object and method" without the caller keeping the registration around.
//
//   events->AddListener(MyEventID::Won, EventCallback(this, &PlayerShip::Outro));
//   events->RemoveListener(MyEventID::Won, EventCallback(this, &PlayerShip::Outro));
//
// A target that is an engine object is held weakly: once it is destroyed the callback is skipped
// instead of calling into freed memory (a listener that forgot to unregister is a bug, not a
// crash).
class EventCallback {
public:
    EventCallback() = default;

    template <class T, class M>
    EventCallback(T* target, void (M::*method)()) {
        static_assert(std::is_base_of_v<M, T>, "the method must belong to the target's type");
        if (!target || !method) return;
        _target = Identity(target);
        _method = typeid(M).name();
        // The bytes of the member pointer tell methods of one class apart (virtual or not).
        char bytes[sizeof(method)];
        std::memcpy(bytes, &method, sizeof(method));
        _method.append(bytes, sizeof(method));
        _fn = [target, method] { (target->*method)(); };
        Track(target);
    }

    // Any callable, identified by an owner and a key of the caller's choosing.
    template <class T>
    EventCallback(T* owner, std::string key, std::function<void()> fn)
        : _target(owner ? Identity(owner) : nullptr), _method(std::move(key)), _fn(std::move(fn)) {
        Track(owner);
    }

    bool SameTargetAndMethod(const EventCallback& other) const {
        return _target == other._target && _method == other._method;
    }
    bool IsSet() const { return static_cast<bool>(_fn); }
    // False once an engine-object target has been destroyed.
    bool TargetAlive() const { return !_tracked || Engine::Object::IsAlive(_owner); }

    void operator()() const {
        if (_fn && TargetAlive()) _fn();
    }

private:
    template <class T>
    static const void* Identity(T* p) {
        // One address per object whatever base pointer it was registered through.
        if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<const void*>(p);
        } else {
            return p;
        }
    }
    template <class T>
    void Track(T* p) {
        if constexpr (std::is_base_of_v<Engine::Object, T>) {
            if (p) {
                _owner = p->Id();
                _tracked = true;
            }
        } else if constexpr (std::is_polymorphic_v<T>) {
            if (auto* object = dynamic_cast<Engine::Object*>(p)) {
                _owner = object->Id();
                _tracked = true;
            }
        }
    }

    const void* _target = nullptr;
    std::string _method;
    std::function<void()> _fn;
    Engine::ObjectId _owner;
    bool _tracked = false;
};

}  // namespace App
