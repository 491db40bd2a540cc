#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Math.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace App {

// The front of the pool that battle code calls: without a pool (or without a template) spawning
// still answers an object, an empty one, so callers never test for nothing; recycling without a
// pool does nothing.
class ObjectPoolExtention {
public:
    static Engine::GameObject* Spawn(const Engine::TemplateRef& prefab, Engine::GameObject* parent,
                                     Engine::Vec2 position, float rotation = 0);
    static void Recycle(Engine::GameObject* target);

    static Engine::GameObject* EmptyObject(Engine::World& world, Engine::GameObject* parent,
                                           Engine::Vec2 position);
};

}  // namespace App
