#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/CastTable.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class World;
class Collider;

// Which per-frame hooks a component type overrides; only those are ticked, so idle components
// cost nothing per frame.
enum TickFlags : uint8_t {
    kTickNone = 0,
    kTickUpdate = 1,
    kTickLateUpdate = 2,
    kTickFixedUpdate = 4,
};

// A behaviour attached to a game object. Lifecycle, per component, in this order:
//   Awake        once, when the object is first active in the hierarchy (at once when it already
//                is; a template's objects are built fully first, then woken)
//   OnEnable     each time it becomes active and enabled (right after Awake the first time)
//   Start        once, before its first Update: at the start of the next frame, or in the current
//                frame's start phase when enabled during that phase
//   FixedUpdate  every physics step (0..n per frame, driven by scaled time), then the physics
//                step itself delivers OnTriggerEnter/OnTriggerExit (and OnCollisionExit when
//                two non-trigger colliders part; see engine/Physics.h)
//   Update       every frame; LateUpdate after every component's Update, tweens and delayed calls
//   OnDisable    each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy    once, when destroyed at the end of the frame (only if it was woken)
// A component enabled during a walk is first ticked in the next frame. Disabled components and
// inactive objects get no ticks and no contacts, but their delayed calls and tweens go on.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    // False between construction and AttachComponent (components built before their object).
    bool IsAttached() const { return _gameObject != nullptr; }
    Transform& transform() const;
    World& world() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return _started; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionExit(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Delayed calls: run `fn` after `delay` seconds of scaled game time. They freeze while the
    // time scale is 0, still fire when the object was deactivated meanwhile, and are dropped only
    // when this component is destroyed or the call is cancelled.
    void Invoke(std::string_view name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string_view name, float delay, float interval,
                         std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Timed sequences: start at once and run until their first wait; they stop for good when
    // the object is deactivated or destroyed.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;

    // Its class's table of lookups by type (null until attached to an object).
    CastTable* castTable() const { return _casts; }

private:
    friend class GameObject;
    friend class World;
    friend class Scheduler;

    GameObject* _gameObject = nullptr;
    CastTable* _casts = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledHooksRan = false;  // OnEnable ran and OnDisable has not yet
    uint8_t _tickMask = kTickNone;
    int32_t _tickIndex[3] = {-1, -1, -1};
    uint32_t _routineCount = 0;
    uint32_t _invokeCount = 0;
};

template <class T>
[[gnu::noinline]] int32_t LearnCast(Component& c, std::size_t target) {
    T* t = dynamic_cast<T*>(&c);
    const int32_t offset =
        t ? int32_t(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(&c)) : CastTable::kNone;
    c.castTable()->Learn(target, offset);
    return offset;
}

// dynamic_cast<T*>(c) for a component, by type or by interface, answered from its class's
// table once the pair has been seen (see CastTable). Null for a null component.
template <class T, class C>
[[gnu::always_inline]] inline T* ComponentCast(C* c) {
    static_assert(std::is_same_v<std::remove_cv_t<C>, Component>);
    using U = std::remove_cv_t<T>;
    if (!c) return nullptr;
    if constexpr (std::is_same_v<U, Component> || std::is_same_v<U, Object>) {
        return c;
    } else {
        auto* m = const_cast<Component*>(c);
        if (!m->castTable()) return dynamic_cast<T*>(c);  // not attached: no table yet
        const std::size_t target = CastTargetIndex<U>();
        int32_t offset = m->castTable()->Offset(target);
        if (offset == CastTable::kUnknown) offset = LearnCast<U>(*m, target);
        if (offset == CastTable::kNone) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(m) + offset);
    }
}

template <class T>
constexpr uint8_t TickMaskOf() {
    uint8_t mask = kTickNone;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kTickUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        mask |= kTickLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        mask |= kTickFixedUpdate;
    return mask;
}

}  // namespace Engine
