/*
 * Hands out and takes back instances, with one InstanceList for each template in _objects. Spawn
 * takes the earliest free instance or builds one, then places and activates it. Recycle merely
 * deactivates: the list observes its instances, so OnActiveSelfChanged puts the place back among
 * the free ones, whoever did the switching off. The list holds plain pointers and does not own the
 * objects, which is why destruction is observed too and why observers are detached before a list
 * goes away.
 */
#include "game/battle/effects/ManagerPool.h"

#include <algorithm>
#include <functional>

#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battle/effects/ObjectPoolExtention.h"

namespace App {

void ManagerPool::Preload() {
    for (const auto& entry : _listObject) {
        if (entry._amount <= 0) continue;
        const Engine::Template* prefab = entry._gameObject.Get();
        if (!prefab) continue;  // the loader has said what is wrong with it
        // These copies are not added to _objects, so they are neither reused by Spawn nor counted
        // by InstanceCount.
        for (int i = 0; i < entry._amount; ++i) {
            Engine::GameObject* copy = Engine::Instantiate(*prefab, nullptr, kPreloadPosition, 0);
            if (!copy) continue;
            copy->SetParent(nullptr);
            copy->SetActive(false);
        }
    }
}

Engine::GameObject* ManagerPool::Spawn(const Engine::TemplateRef& prefab,
                                       Engine::GameObject* parent, Engine::Vec2 position,
                                       float rotation) {
    return Spawn(prefab.Get(), parent, position, rotation);
}

Engine::GameObject* ManagerPool::Spawn(const Engine::Template* prefab, Engine::GameObject* parent,
                                       Engine::Vec2 position, float rotation) {
    // The empty object belongs to no list: recycling it switches it off, but it is not handed out
    // again.
    if (!prefab) return ObjectPoolExtention::EmptyObject(world(), parent, position);
    auto& list = _objects[prefab];
    if (!list) list = std::make_unique<InstanceList>();
    Engine::GameObject* instance = list->TakeFirstFree();
    const Engine::Vec3 at{position.x, position.y, 0};
    if (!instance) {
        // Built in place, so that its enabled steps already see where it is.
        instance = Engine::Instantiate(*prefab, parent, at, rotation);
        if (!instance) return ObjectPoolExtention::EmptyObject(world(), parent, position);
        // Add comes before the activation below. An instance that is still inactive here gets
        // offered at once, and the entry it leaves in the heap is skipped later because the
        // instance is active by then.
        list->Add(instance);
    }
    // A reused instance is moved while still inactive, so its enabled steps see the new parent,
    // position and rotation. The parent goes first because the position is meant in world space.
    instance->SetParent(parent, false);
    instance->transform().SetPosition(at);
    instance->transform().SetRotation(rotation);
    instance->SetActive(true);
    return instance;
}

void ManagerPool::Recycle(Engine::GameObject* target) {
    if (target) target->SetActive(false);
}

void ManagerPool::ClearAllPool() {
    for (auto& [prefab, list] : _objects)
        list->Release();
    _objects.clear();
}

ManagerPool::~ManagerPool() {
    ClearAllPool();
}

void ManagerPool::OnDestroy() {
    // The destructor clears again; by then the map is empty and nothing happens.
    ClearAllPool();
    Singleton::OnDestroy();
}

// Counts active and idle instances alike, without the destroyed ones. It uses find, since
// operator[] would add an entry holding a null list.
std::size_t ManagerPool::InstanceCount(const Engine::Template* prefab) const {
    auto it = _objects.find(prefab);
    return it == _objects.end() ? 0 : it->second->LiveCount();
}

// ---- the instances of one template ----------------------------------------------------------

ManagerPool::InstanceList::~InstanceList() {
    Release();
}

void ManagerPool::InstanceList::Add(Engine::GameObject* instance) {
    const auto index = static_cast<uint32_t>(_instances.size());
    _instances.push_back(instance);
    _offered.push_back(0);
    // The place in _instances serves as the observer token, so the callbacks find it without a
    // search. Both vectors must have grown before this, as _offered is indexed by the same place.
    instance->SetActiveSelfObserver(this, static_cast<int32_t>(index));
    if (!instance->activeSelf()) Offer(index);
}

Engine::GameObject* ManagerPool::InstanceList::TakeFirstFree() {
    while (!_free.empty()) {
        std::pop_heap(_free.begin(), _free.end(), std::greater<>());
        const uint32_t index = _free.back();
        _free.pop_back();
        // Cleared before the check, so that a skipped instance can be offered again. With places
        // 0, 2 and 5 in the heap and 0 switched on meanwhile, 0 is dropped and 2 is returned.
        _offered[index] = 0;
        // Switched on again by something else since it was offered: not free after all (it is
        // offered again when it goes off).
        Engine::GameObject* instance = _instances[index];
        if (instance && !instance->activeSelf()) return instance;
    }
    return nullptr;
}

void ManagerPool::InstanceList::Release() {
    for (Engine::GameObject* instance : _instances) {
        if (instance) instance->SetActiveSelfObserver(nullptr);
    }
    _instances.clear();
    _free.clear();
    _offered.clear();
    _destroyed = 0;
}

void ManagerPool::InstanceList::OnActiveSelfChanged(Engine::GameObject& object, bool active) {
    // Switching on leaves the heap alone; TakeFirstFree sorts out entries that no longer hold.
    if (!active) Offer(static_cast<uint32_t>(object.observerToken()));
}

void ManagerPool::InstanceList::OnObservedDestroyed(Engine::GameObject& object) {
    // A pooled object should not be destroyed, but one parented under something that goes (an
    // effect left on a dying enemy) is: its place stays empty until there are many such.
    _instances[static_cast<std::size_t>(object.observerToken())] = nullptr;
    ++_destroyed;
    // Compacts once more than 32 places, and more than half of all, are empty: 33 destroyed of 65
    // is enough (66 > 65), 33 of 66 is not. The cost of a pass is thus spread over many
    // destructions.
    if (_destroyed > 32 && _destroyed * 2 > _instances.size()) DropDestroyed();
}

void ManagerPool::InstanceList::Offer(uint32_t index) {
    // At most one entry for each place, so an instance toggled many times cannot swell the heap.
    if (_offered[index]) return;
    _offered[index] = 1;
    _free.push_back(index);
    // std::greater puts the lowest place on top, which gives reuse in order of making. The pop in
    // TakeFirstFree must use the same comparison.
    std::push_heap(_free.begin(), _free.end(), std::greater<>());
}

void ManagerPool::InstanceList::DropDestroyed() {
    std::size_t kept = 0;
    for (Engine::GameObject* instance : _instances) {
        if (!instance) continue;
        // Moving an instance changes its place, so its token must follow: in {A, null, B}, B goes
        // from 2 to 1. With the old token its next switch-off would offer the wrong place.
        instance->SetActiveSelfObserver(this, static_cast<int32_t>(kept));
        _instances[kept++] = instance;
    }
    _instances.resize(kept);
    _destroyed = 0;
    // The heap still holds places from before the move, so it is rebuilt from the instances that
    // are inactive now.
    _free.clear();
    _offered.assign(kept, 0);
    for (std::size_t i = 0; i < kept; ++i) {
        if (!_instances[i]->activeSelf()) Offer(static_cast<uint32_t>(i));
    }
}

}  // namespace App
