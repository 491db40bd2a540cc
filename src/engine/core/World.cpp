/*
 * Runs a game world: it advances the clocks, calls component and system hooks in a fixed order,
 * and creates, finds and destroys the objects it owns. Enabled components sit in tick lists that
 * Walk goes through, and a component is ticked only once RunStartPhase has called its Start.
 * Destroy merely queues handles, which ProcessDestroyQueue resolves once the walks are over. A
 * component removed during a walk leaves a null hole that is closed later. Tag ids live in one
 * table shared by all worlds.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/RunRecording.h"

namespace Engine {

namespace {
World*& CurrentRef() {
    static World* current = nullptr;
    return current;
}
// The two members mirror each other: names[ids[tag]] is tag again. Ids are handed out in order and
// not reused, and id 0 doubles as the fallback of TagName.
struct TagTable {
    std::vector<std::string> names{"Untagged"};
    std::unordered_map<std::string, int> ids{{"Untagged", 0}};
};
TagTable& Tags() {
    static TagTable table;
    return table;
}
}  // namespace

World::World() {
    _previousCurrent = CurrentRef();
    CurrentRef() = this;
    _objects.reserve(1024);
    _roots.reserve(256);
    for (auto& t : _ticks)
        t.items.reserve(1024);
    _startQueue.reserve(256);
    _destroyQueue.reserve(128);
    _componentDestroyQueue.reserve(32);
}

World::~World() {
    _tearingDown = true;
    // Everything goes, persistent objects included, with the usual disable/destroy hooks.
    while (!_roots.empty())
        DestroyNow(_roots.back());
    // Objects went first because their hooks may still use the systems: a collider, for one,
    // unregisters from physics in OnDisable. Plain member destruction would take _systems before
    // _objects.
    _scheduler.Clear();
    _systems.clear();
    if (CurrentRef() == this) CurrentRef() = _previousCurrent;
}

World* World::Current() {
    return CurrentRef();
}

// An unknown tag is registered on the spot, so even a query for a tag that no object carries adds
// it to the table.
int World::TagId(std::string_view tag) {
    auto& t = Tags();
    auto it = t.ids.find(std::string(tag));
    if (it != t.ids.end()) return it->second;
    const int id = static_cast<int>(t.names.size());
    t.names.emplace_back(tag);
    t.ids.emplace(std::string(tag), id);
    return id;
}

const std::string& World::TagName(int id) {
    const auto& t = Tags();
    return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[id] : t.names[0];
}

// ---- frame -----------------------------------------------------------------------------------

void World::Frame(float unscaledDt) {
    // Clearing the flag in a destructor makes InFrame() false again even when something in the
    // frame throws.
    struct InFrameScope {
        bool& flag;
        explicit InFrameScope(bool& f) : flag(f) { flag = true; }
        ~InFrameScope() { flag = false; }
    } inFrame(_inFrame);
    Time& t = _time;
    ++t.frameCount;
    t.unscaledDeltaTime = unscaledDt;
    t.deltaTime = unscaledDt * t.timeScale;
    t.unscaledTime += unscaledDt;
    t.time += t.deltaTime;
    Trace::SetClock(t.frameCount, t.time, t.unscaledTime);
    // Delays started during this frame count from this frame's clocks.
    AsyncLoop::Current().SetClocks(t.time, t.unscaledTime);

    RunStartPhase();

    // From an empty accumulator, a 0.05 s frame makes two steps of 0.02 s and leaves 0.01 s for
    // the next frame. A stall of 1 s adds just 0.1 s, which is five steps.
    _fixedAccumulator += std::min(t.deltaTime, t.maximumDeltaTime);
    const float frameDelta = t.deltaTime;
    // A small tolerance keeps 0.02 s steps from slipping a frame through rounding.
    while (_fixedAccumulator + 1e-7 >= t.fixedDeltaTime) {
        _fixedAccumulator -= t.fixedDeltaTime;
        t.inFixedStep = true;
        // Hooks that read deltaTime inside a step see the step's length. The frame's own value is
        // put back after each step, so Update sees that again.
        t.deltaTime = t.fixedDeltaTime;
        Walk(2, &Component::FixedUpdate);
        // Walked by index because a hook may ask for a system for the first time, which appends to
        // _systems and would invalidate an iterator.
        for (std::size_t i = 0; i < _systems.size(); ++i)
            _systems[i].system->OnFixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
        t.deltaTime = frameDelta;
    }
    // The tolerance can let a step run slightly early, for example at 0.01999995, which leaves a
    // tiny negative rest.
    if (_fixedAccumulator < 0) _fixedAccumulator = 0;

    Walk(0, &Component::Update);
    _scheduler.Run(t.time, t.frameCount);
    AsyncLoop::Current().Pump(t.time, t.unscaledTime);
    for (std::size_t i = 0; i < _systems.size(); ++i)
        _systems[i].system->OnUpdate(t);
    Walk(1, &Component::LateUpdate);
    for (std::size_t i = 0; i < _systems.size(); ++i)
        _systems[i].system->OnLateUpdate(t);

    // Destroys come before compaction so that the holes they leave are closed too. Compaction must
    // wait for the walks to finish, as it shifts the entries they index.
    ProcessDestroyQueue();
    for (auto& list : _ticks) {
        if (list.dirty) list.Compact(static_cast<int>(&list - _ticks));
    }
    for (std::size_t i = 0; i < _systems.size(); ++i)
        _systems[i].system->OnEndOfFrame();
    if (!_endOfFrame.empty()) {
        // Taken out first: a function that calls AtEndOfFrame again is queued for the next frame
        // instead of growing the list being run.
        auto pending = std::move(_endOfFrame);
        _endOfFrame.clear();
        for (auto& fn : pending)
            fn();
        ProcessDestroyQueue();
    }
}

// An entry can turn null mid-walk when a hook gets another component unregistered. A hook that
// throws is logged and the walk goes on with the next component.
void World::Walk(int slot, void (Component::*hook)()) {
    auto& items = _ticks[slot].items;
    const std::size_t count = items.size();  // components added during the walk wait a frame
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = items[i];
        if (!c || !c->_started) continue;
        try {
            (c->*hook)();
        } catch (const std::exception& e) {
            Log::Error(std::string("Uncaught error in ") + c->gameObject().name() + ": " +
                       e.what());
        }
    }
}

void World::RunStartPhase() {
    // The size is read anew each round, so a component queued by another's Start is started in the
    // same phase. One that is inactive now is dropped, and RegisterTicks queues it again because
    // _started is still false.
    for (std::size_t i = 0; i < _startQueue.size(); ++i) {
        Component* c = _startQueue[i].Get();
        if (!c || c->_started || !c->IsActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is not tried again and a second queue entry
        // is skipped.
        c->_started = true;
        try {
            c->Start();
        } catch (const std::exception& e) {
            Log::Error(std::string("Uncaught error in ") + c->gameObject().name() + ": " +
                       e.what());
        }
    }
    _startQueue.clear();
}

void World::TickList::Add(Component* c, int slot) {
    c->_tickIndex[slot] = static_cast<int32_t>(items.size());
    items.push_back(c);
}

// Leaves a hole instead of shifting, so a walk in progress keeps its indices. Index -1 means "not
// in this list" and turns a repeated Remove into a no-op, which the destroy paths rely on.
void World::TickList::Remove(Component* c, int slot) {
    const int32_t index = c->_tickIndex[slot];
    if (index < 0) return;
    items[index] = nullptr;
    c->_tickIndex[slot] = -1;
    dirty = true;
}

// Keeps the order and rewrites the indices: [A, null, B] becomes [A, B], and B's index goes from 2
// to 1.
void World::TickList::Compact(int slot) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        items[i]->_tickIndex[slot] = static_cast<int32_t>(out);
        items[out++] = items[i];
    }
    items.resize(out);
    dirty = false;
}

void World::RegisterTicks(Component* c) {
    // Listed in slot order, matching the slot numbers Frame passes to Walk.
    static constexpr uint8_t masks[3] = {kTickUpdate, kTickLateUpdate, kTickFixedUpdate};
    for (int slot = 0; slot < 3; ++slot) {
        if ((c->_tickMask & masks[slot]) && c->_tickIndex[slot] < 0) _ticks[slot].Add(c, slot);
    }
    if (!c->_started) QueueStart(c);
}

void World::UnregisterTicks(Component* c) {
    for (int slot = 0; slot < 3; ++slot)
        _ticks[slot].Remove(c, slot);
}

void World::QueueStart(Component* c) {
    _startQueue.emplace_back(c);
}

// ---- objects ---------------------------------------------------------------------------------

GameObject* World::CreateUnrealized(std::string name, GameObject* parent, bool activeSelf) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* o = owned.get();
    o->_activeSelf = activeSelf;
    // Must stay equal to the object's place in _objects, so that RemoveObjectRecord needs no
    // search.
    o->_worldIndex = _objects.size();
    _objects.push_back(std::move(owned));
    if (parent) {
        o->_parent = parent;
        parent->_children.push_back(o);
    } else {
        _roots.push_back(o);
    }
    return o;
}

void World::Realize(GameObject* root) {
    // Mark the whole tree first so that hooks of one object can see its siblings as realized.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->_realized = true;
        for (auto* child : o->_children)
            stack.push_back(child);
    }
    root->UpdateHierarchyActive(!root->_parent || root->_parent->_activeInHierarchy);
}

// Under a parent that is not realized the object stays asleep as well; a later Realize of an
// ancestor reaches it through _children.
GameObject* World::CreateObject(std::string name, GameObject* parent, bool activeSelf) {
    GameObject* o = CreateUnrealized(std::move(name), parent, activeSelf);
    if (!parent || parent->_realized) Realize(o);
    return o;
}

// The flag keeps an object from being queued twice. Null is accepted because the delayed overload
// passes on a handle that may have gone empty.
void World::Destroy(GameObject* object) {
    if (!object || object->_destroyRequested) return;
    object->_destroyRequested = true;
    _destroyQueue.emplace_back(object);
}

void World::Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0) return Destroy(object);
    // Carried by a tiny component so that the timer dies with the object.
    struct DelayedDestroy : Component {};
    auto* timer = object->AddComponent<DelayedDestroy>();
    Handle<GameObject> target(object);
    timer->Invoke("Destroy", delaySeconds, [this, target] { Destroy(target.Get()); });
}

void World::Destroy(Component* component) {
    if (component) _componentDestroyQueue.emplace_back(component);
}

void World::DestroyImmediate(GameObject* object) {
    assert(!_inFrame && "DestroyImmediate during a frame; use Destroy");
    if (object) DestroyNow(object);
}

// UnloadSceneObjects looks at the flag on roots only, so a child is detached first; otherwise it
// would go down with its parent.
void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->_parent) object->SetParent(nullptr, true);
    object->_persistent = true;
}

void World::UnloadSceneObjects() {
    // Collected first because DestroyNow erases from _roots.
    std::vector<GameObject*> doomed;
    for (auto* root : _roots) {
        if (!root->_persistent) doomed.push_back(root);
    }
    for (auto* root : doomed) {
        Handle<GameObject> h(root);
        if (h) DestroyNow(root);
    }
}

void World::AtEndOfFrame(std::function<void()> fn) {
    _endOfFrame.push_back(std::move(fn));
}

void World::ProcessDestroyQueue() {
    // Destroying may queue more (OnDestroy destroying others): loop until quiet.
    while (!_componentDestroyQueue.empty() || !_destroyQueue.empty()) {
        // Moved to a local because hooks may queue more while the batch runs; those wait for the
        // next round.
        auto components = std::move(_componentDestroyQueue);
        _componentDestroyQueue.clear();
        for (auto& h : components) {
            if (Component* c = h.Get()) DestroyComponentNow(c);
        }
        auto objects = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& h : objects) {
            if (GameObject* o = h.Get()) DestroyNow(o);
        }
        // Moving the queues away took their buffers along, so the capacity is restored for later
        // pushes.
        if (_componentDestroyQueue.capacity() < 32) _componentDestroyQueue.reserve(32);
        if (_destroyQueue.capacity() < 128) _destroyQueue.reserve(128);
    }
}

// OnDisable runs only if the enable hooks did, and OnDestroy only after the component was awoken.
// Scheduled calls are forgotten after the hooks, which may have added some, and the erase that
// frees the component comes last.
void World::DestroyComponentNow(Component* c) {
    if (c->_enabledHooksRan) {
        c->_enabledHooksRan = false;
        UnregisterTicks(c);
        c->OnDisable();
    }
    if (c->_awoken) c->OnDestroy();
    _scheduler.Forget(*c);
    UnregisterTicks(c);
    auto& list = c->_gameObject->_components;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

// Switches the tree off, destroys the children, runs this object's own destroy hooks and then
// frees its record. Hooks can lead back here and destroy this very object, so the handle is
// checked after the children and after the component hooks, before object is used again.
void World::DestroyNow(GameObject* object) {
    Handle<GameObject> self(object);
    object->_destroyRequested = true;
    // Disable hooks first, as if the tree were deactivated, then destroy hooks children first.
    if (object->_activeInHierarchy) {
        object->_activeInHierarchy = false;
        object->DisableAll();
        for (std::size_t i = 0; i < object->_children.size(); ++i)
            object->_children[i]->UpdateHierarchyActive(false);
    }
    while (self && !object->_children.empty())
        DestroyNow(object->_children.back());
    if (!self) return;
    for (std::size_t i = 0; i < object->_components.size(); ++i) {
        Component* c = object->_components[i].get();
        if (c->_enabledHooksRan) {
            c->_enabledHooksRan = false;
            UnregisterTicks(c);
            c->OnDisable();
        }
        if (c->_awoken) {
            // Cleared before the call so that OnDestroy does not run a second time if the hook
            // leads back here.
            c->_awoken = false;
            try {
                c->OnDestroy();
            } catch (const std::exception& e) {
                Log::Error(std::string("Uncaught error in ") + object->name() + ": " + e.what());
            }
        }
    }
    if (!self) return;
    // Children created by OnDestroy hooks go too.
    while (!object->_children.empty())
        DestroyNow(object->_children.back());
    // Done after the last hook, since OnDestroy may have scheduled calls that would outlive the
    // component.
    for (auto& c : object->_components) {
        _scheduler.Forget(*c);
        UnregisterTicks(c.get());
    }
    if (object->_parent) {
        auto& siblings = object->_parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), object));
        object->_parent = nullptr;
    } else {
        RemoveRoot(object);
    }
    RemoveObjectRecord(object);
}

// Fills the gap with the last object: with five objects, removing index 1 moves the one at index 4
// there. The order of _objects, which the Find methods follow, therefore changes with destruction.
// The object is freed last, when the list is consistent again.
void World::RemoveObjectRecord(GameObject* object) {
    const std::size_t index = object->_worldIndex;
    std::unique_ptr<GameObject> doomed = std::move(_objects[index]);
    if (index + 1 != _objects.size()) {
        _objects[index] = std::move(_objects.back());
        _objects[index]->_worldIndex = index;
    }
    _objects.pop_back();
    doomed.reset();
}

void World::AddRoot(GameObject* object) {
    _roots.push_back(object);
}

void World::RemoveRoot(GameObject* object) {
    auto it = std::find(_roots.begin(), _roots.end(), object);
    if (it != _roots.end()) _roots.erase(it);
}

// ---- queries ---------------------------------------------------------------------------------

bool World::AnyActiveWithTag(std::string_view tag) const {
    return FindWithTag(tag) != nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    const int id = TagId(tag);
    for (const auto& o : _objects) {
        if (o->_tagId == id && o->_activeInHierarchy) return o.get();
    }
    return nullptr;
}

void World::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    const int id = TagId(tag);
    for (const auto& o : _objects) {
        if (o->_tagId == id && o->_activeInHierarchy) out.push_back(o.get());
    }
}

void World::FindAllWithTags(std::span<const int> tagIds,
                            std::span<std::vector<GameObject*>> out) const {
    const std::size_t n = std::min(tagIds.size(), out.size());
    // Most objects carry none of the tags: one test of a bit tells, for tag ids below 64.
    uint64_t wanted = 0;
    // Ids outside 0..63 have no bit and share this flag. Asked for tags 3 and 70, an object with
    // tag 5 is rejected by its bit, while one with tag 80 goes on to the exact comparison and
    // matches nothing.
    bool large = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (tagIds[i] >= 0 && tagIds[i] < 64) {
            wanted |= uint64_t{1} << tagIds[i];
        } else {
            large = true;
        }
    }
    for (const auto& o : _objects) {
        const int id = o->_tagId;
        const bool maybe = (id >= 0 && id < 64) ? ((wanted >> id) & 1) != 0 : large;
        if (!maybe || !o->_activeInHierarchy) continue;
        for (std::size_t i = 0; i < n; ++i) {
            if (id == tagIds[i]) out[i].push_back(o.get());
        }
    }
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& o : _objects) {
        if (o->_activeInHierarchy && o->_name == name) return o.get();
    }
    return nullptr;
}

// ---- application events ----------------------------------------------------------------------

namespace {
// Collects handles before calling anything, since a hook may create or destroy objects and so
// change the list. Components destroyed meanwhile are skipped, and new ones miss the event.
template <class Fn>
void ForEachActive(const std::vector<std::unique_ptr<GameObject>>& objects, Fn fn) {
    std::vector<Handle<Component>> targets;
    for (const auto& o : objects) {
        o->ForEachActiveComponent([&](Component& c) { targets.emplace_back(&c); });
    }
    for (auto& h : targets) {
        if (Component* c = h.Get()) fn(*c);
    }
}
}  // namespace

void World::SendApplicationPause(bool paused) {
    if (RunRecording::IsRecording())
        RunRecording::Note("app", paused ? "background" : "foreground");
    ForEachActive(_objects, [paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendApplicationFocus(bool focused) {
    if (RunRecording::IsRecording())
        RunRecording::Note("app", focused ? "focus_gained" : "focus_lost");
    ForEachActive(_objects, [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void World::SendApplicationQuit() {
    ForEachActive(_objects, [](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace Engine
