#pragma once

#include <vector>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/battle/enemies/IChilds.h"
#include "game/battle/enemies/SkillBase.h"

namespace App {

// Minions for wounds: each time the boss has lost another `_loseHealth` of its health (counted
// while it is free and the game is Playing), it refills its empty minion slots, one every 0.5 s,
// with minions that appear on the boss and are free at once. No timed roll, and however large
// the hit, one spawn per threshold crossed at a time.
class BossBeeSpawnEnemy : public SkillBase, public IChilds {
public:
    float _loseHealth = 0;
    Engine::Vec2 _childsPosition;  // kept for authored content; minions appear on the boss
    int _countSpawnAtATime = 1;    // slots
    Engine::TemplateRef _childPrefab;
    float _childIntroMoveSpeed = 10;
    Engine::Handle<Engine::SkeletonPlayer> _skeletonAnimation;  // the boss's own when not set

    // Run state.
    float _startLoseHealth = 0;  // health when it last spawned
    float _countLoseHealth = 0;  // lost since then
    std::vector<Engine::Handle<Engine::GameObject>> _childs;

    void Start() override;
    void EUpdate() override;
    void Skill() override;
    const std::vector<Engine::Handle<Engine::GameObject>>& GetChilds() const override {
        return _childs;
    }

    static constexpr float kSpawnGap = 0.5f;

    static void Fields(Engine::FieldTable<BossBeeSpawnEnemy>& f) {
        f.Base<SkillBase>()
            .Field("_loseHealth", &BossBeeSpawnEnemy::_loseHealth)
            .Field("_childsPosition", &BossBeeSpawnEnemy::_childsPosition)
            .Field("_countSpawnAtATime", &BossBeeSpawnEnemy::_countSpawnAtATime)
            .Field("_childPrefab", &BossBeeSpawnEnemy::_childPrefab)
            .Field("_childIntroMoveSpeed", &BossBeeSpawnEnemy::_childIntroMoveSpeed)
            .Field("_skeletonAnimation", &BossBeeSpawnEnemy::_skeletonAnimation);
    }

private:
    Engine::Routine SpawnChilds();
};

}  // namespace App
