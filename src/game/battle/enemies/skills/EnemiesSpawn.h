#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/battle/enemies/IChilds.h"
#include "game/battle/enemies/SkillBase.h"

namespace App {

// A spawner: each time the skill fires it refills up to `_countSpawnAtATime` empty slots, in slot
// order, with a minion that flies from the spawner to the slot's offset (no time-scale pulse).
// Minions are ordinary enemies, under the spawner's parent.
class EnemiesSpawn : public SkillBase, public IChilds {
public:
    std::vector<Engine::Vec2> _childsPosition;
    int _countSpawnAtATime = 1;
    Engine::TemplateRef _childPrefab;
    float _childIntroMoveSpeed = 10;
    std::vector<Engine::Handle<Engine::GameObject>> _childs;

    void Start() override;
    void Skill() override;
    void SpawnChilds();
    const std::vector<Engine::Handle<Engine::GameObject>>& GetChilds() const override {
        return _childs;
    }

    // A minion of `prefab` under `parent`, placed at `from` and sent along a two-point entry
    // route to `to` at `speed`; null when the template cannot be made. Spawning bosses use it too.
    static Engine::GameObject* CreateChild(const Engine::TemplateRef& prefab,
                                           Engine::GameObject* parent, Engine::Vec2 from,
                                           Engine::Vec2 to, float speed);

    static constexpr float kLimitX = 3.75f;
    static constexpr float kLimitY = 5;

    static void Fields(Engine::FieldTable<EnemiesSpawn>& f) {
        f.Base<SkillBase>()
            .Field("_childsPosition", &EnemiesSpawn::_childsPosition)
            .Field("_countSpawnAtATime", &EnemiesSpawn::_countSpawnAtATime)
            .Field("_childPrefab", &EnemiesSpawn::_childPrefab)
            .Field("_childIntroMoveSpeed", &EnemiesSpawn::_childIntroMoveSpeed);
    }
};

}  // namespace App
