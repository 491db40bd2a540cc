/*
 * Forwards spawning and recycling to the current ManagerPool and falls back to an empty object
 * when there is no pool or the template reference is unset. ManagerPool::Spawn calls EmptyObject
 * as well, so a template that is set but fails to load ends the same way.
 */
#include "game/battle/effects/ObjectPoolExtention.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battle/effects/ManagerPool.h"

namespace App {

Engine::GameObject* ObjectPoolExtention::Spawn(const Engine::TemplateRef& prefab,
                                               Engine::GameObject* parent, Engine::Vec2 position,
                                               float rotation) {
    ManagerPool* pool = ManagerPool::Instance();
    if (pool && prefab.IsSet()) return pool->Spawn(prefab, parent, position, rotation);
    // The pool's own world is preferred. The result is null just when there is neither a pool nor
    // a current world.
    Engine::World* world = pool ? &pool->world() : Engine::World::Current();
    return world ? EmptyObject(*world, parent, position) : nullptr;
}

void ObjectPoolExtention::Recycle(Engine::GameObject* target) {
    if (ManagerPool* pool = ManagerPool::Instance()) pool->Recycle(target);
}

Engine::GameObject* ObjectPoolExtention::EmptyObject(Engine::World& world,
                                                     Engine::GameObject* parent,
                                                     Engine::Vec2 position) {
    // Each call creates a new object, unrotated by this code and outside the pool's lists.
    Engine::GameObject* empty = world.CreateObject("GameObject", parent);
    empty->transform().SetPosition({position.x, position.y, 0});
    return empty;
}

}  // namespace App
