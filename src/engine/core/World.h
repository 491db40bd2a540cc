#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace Engine {

// An engine service driven by the frame loop (physics, tweens, audio...). Hooks run at fixed
// points of World::Frame; see there.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnFixedStep(float /*dt*/) {}
    virtual void OnUpdate(const Time& /*time*/) {}
    virtual void OnLateUpdate(const Time& /*time*/) {}
    virtual void OnEndOfFrame() {}
};

// Owns every game object of the running game and drives one frame at a time.
//
// Order of one Frame(dt):
//   1. clocks advance (scaled by timeScale)
//   2. start phase: Start() of components enabled since the last start phase
//   3. physics steps (fixed 0.02 s, accumulated from scaled time, clamped): FixedUpdate() of
//      every component, then each system's OnFixedStep (the physics step delivers contacts)
//   4. Update() of every component, in the order they were enabled
//   5. delayed calls that are due, then timed sequences that are due
//   6. async continuations and due async timers, then systems' OnUpdate (tweens)
//   7. LateUpdate() of every component, then systems' OnLateUpdate
//   8. end of frame: pending destroys are carried out, then pending scene changes
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that game code talks to (the last one constructed and not yet destroyed).
    static World* Current();

    Time& time() { return _time; }
    const Time& time() const { return _time; }
    Scheduler& scheduler() { return _scheduler; }

    void Frame(float unscaledDt);
    // True while Frame() runs (its end-of-frame work included).
    bool InFrame() const { return _inFrame; }

    // Objects.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr,
                             bool activeSelf = true);
    // Builds an object tree without waking it; Realize() then wakes the whole tree at once, so
    // that every component's fields are set before any Awake runs (templates, scenes).
    GameObject* CreateUnrealized(std::string name, GameObject* parent, bool activeSelf);
    void Realize(GameObject* root);

    // Deferred to the end of the frame; the object and its children stay usable until then.
    void Destroy(GameObject* object);
    void Destroy(GameObject* object, float delaySeconds);
    void Destroy(Component* component);
    // Immediately, between frames only (tear-down, tests): during a frame a component of that
    // object may be running, so use Destroy there. A debug build asserts it.
    void DestroyImmediate(GameObject* object);

    void DontDestroyOnLoad(GameObject* object);
    // Destroys every root object not marked persistent, at once (used by scene loads).
    void UnloadSceneObjects();
    // Runs fn at the end of the current frame (after destroys): scene switches go here.
    void AtEndOfFrame(std::function<void()> fn);

    const std::vector<GameObject*>& Roots() const { return _roots; }
    std::size_t ObjectCount() const { return _objects.size(); }

    // Tags: only active objects are found.
    static int TagId(std::string_view tag);
    static const std::string& TagName(int id);
    bool AnyActiveWithTag(std::string_view tag) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    // Several tags (by TagId) in one walk over the objects: out[i] is given what
    // FindAllWithTag would add for tagIds[i], in the same order.
    void FindAllWithTags(std::span<const int> tagIds,
                         std::span<std::vector<GameObject*>> out) const;
    GameObject* Find(std::string_view name) const;  // first active object with that name

    template <class T>
    T* FindObjectOfType() const {
        for (const auto& o : _objects) {
            if (!o->activeInHierarchy()) continue;
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // Systems, one per type, created on first use and kept for the life of the world.
    template <class T>
    T& System() {
        for (auto& s : _systems) {
            if (s.type == std::type_index(typeid(T))) return static_cast<T&>(*s.system);
        }
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        _systems.push_back({std::type_index(typeid(T)), std::move(owned)});
        return ref;
    }
    template <class T>
    T* FindSystem() {
        for (auto& s : _systems) {
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
        }
        return nullptr;
    }

    // Application events, sent to every active and enabled component.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

private:
    friend class GameObject;
    friend class Component;

    struct TickList {
        std::vector<Component*> items;
        bool dirty = false;
        void Add(Component* c, int slot);
        void Remove(Component* c, int slot);
        void Compact(int slot);
    };
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<WorldSystem> system;
    };

    void RegisterTicks(Component* c);
    void UnregisterTicks(Component* c);
    void QueueStart(Component* c);
    void RunStartPhase();
    void Walk(int slot, void (Component::*hook)());
    void ProcessDestroyQueue();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void RemoveObjectRecord(GameObject* object);
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);

    Time _time;
    double _fixedAccumulator = 0;
    Scheduler _scheduler;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    TickList _ticks[3];  // update, late update, fixed update
    std::vector<Handle<Component>> _startQueue;
    std::vector<Handle<GameObject>> _destroyQueue;
    std::vector<Handle<Component>> _componentDestroyQueue;
    std::vector<std::function<void()>> _endOfFrame;
    std::vector<SystemEntry> _systems;
    World* _previousCurrent = nullptr;
    bool _tearingDown = false;
    bool _inFrame = false;
};

}  // namespace Engine
