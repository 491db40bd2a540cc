#include "game/battle/effects/ManagerPool.h"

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
    if (!prefab) return ObjectPoolExtention::EmptyObject(world(), parent, position);
    auto& list = _objects[prefab];
    Engine::GameObject* instance = nullptr;
    for (std::size_t i = 0; i < list.size();) {
        Engine::GameObject* candidate = list[i].Get();
        if (!candidate) {
            // Destroyed by something else (a pooled object should not be, but the pool must
            // not hand out what is gone).
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!candidate->activeSelf()) {
            instance = candidate;
            break;
        }
        ++i;
    }
    const Engine::Vec3 at{position.x, position.y, 0};
    if (!instance) {
        // Built in place, so that its enabled steps already see where it is.
        instance = Engine::Instantiate(*prefab, parent, at, rotation);
        if (!instance) return ObjectPoolExtention::EmptyObject(world(), parent, position);
        list.emplace_back(instance);
    }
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
    _objects.clear();
}

std::size_t ManagerPool::InstanceCount(const Engine::Template* prefab) const {
    auto it = _objects.find(prefab);
    return it == _objects.end() ? 0 : it->second.size();
}

}  // namespace App
