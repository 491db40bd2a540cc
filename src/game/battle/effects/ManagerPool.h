#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/battle/effects/PreloadObjects.h"
#include "game/core/Singleton.h"

namespace Engine {
class GameObject;
class Template;
}  // namespace Engine

namespace App {

// The battle's object pool: everything short-lived (bullets, effects, items, meteors) is taken
// from it and given back by deactivation. Instances are kept per template, in the order they were
// made, and reused in that order; an instance is free while its own active flag is off, so one
// still active is never handed out twice. Lives with the level scene.
//
// Each template's list keeps its free instances in a heap ordered by their place in the list,
// filled as instances are switched off by whatever switches them off: a spawn costs the same
// with ten instances or ten thousand.
class ManagerPool : public Singleton<ManagerPool> {
public:
    // The instances of one template, in the order they were made.
    class InstanceList final : public Engine::ActiveSelfObserver {
    public:
        ~InstanceList();
        void Add(Engine::GameObject* instance);
        // The free instance made first, or null when every one is in use.
        Engine::GameObject* TakeFirstFree();
        std::size_t LiveCount() const { return _instances.size() - _destroyed; }
        // Stops watching the instances (the pool forgets them).
        void Release();

        void OnActiveSelfChanged(Engine::GameObject& object, bool active) override;
        void OnObservedDestroyed(Engine::GameObject& object) override;

    private:
        void Offer(uint32_t index);
        void DropDestroyed();

        std::vector<Engine::GameObject*> _instances;  // null once destroyed
        std::vector<uint32_t> _free;                  // min-heap of places in _instances
        std::vector<uint8_t> _offered;                // the place is in _free
        std::size_t _destroyed = 0;
    };

    std::vector<PreloadObjects> _listObject;
    std::unordered_map<const Engine::Template*, std::unique_ptr<InstanceList>> _objects;

    ~ManagerPool() override;
    void OnDestroy() override;

    // Instantiates each preload entry's copies far off screen, inactive. They only warm the
    // templates up: Spawn never hands them out.
    void Preload();
    // The first free instance of the template (a new one when none is free), placed under
    // `parent` (or at the root) at (x, y, 0) in world space with the rotation, and activated.
    // A template that cannot be loaded gives an empty object.
    Engine::GameObject* Spawn(const Engine::Template* prefab, Engine::GameObject* parent,
                              Engine::Vec2 position, float rotation);
    Engine::GameObject* Spawn(const Engine::TemplateRef& prefab, Engine::GameObject* parent,
                              Engine::Vec2 position, float rotation);
    void Recycle(Engine::GameObject* target);
    // Forgets every instance; the instances themselves go with the scene.
    void ClearAllPool();

    std::size_t InstanceCount(const Engine::Template* prefab) const;

    static void Fields(Engine::FieldTable<ManagerPool>& f) {
        f.Field("_listObject", &ManagerPool::_listObject);
    }

    static constexpr Engine::Vec3 kPreloadPosition{1000, 1000, 0};
};

}  // namespace App
