#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/battle/enemies/SkillBase.h"

namespace App {

class EnemiesBase;

// Hatching: `_delaySpawn` seconds after the skill fires, up to `_countSpawnAtATime` minions fly
// from the boss to its offsets (x kept on the playfield), as long as fewer than `_maxChild` of
// those it made are alive; with `_maxChild` alive the skill does not fire at all (no time-scale
// pulse either way).
class BossBagonSpawn : public SkillBase {
public:
    std::vector<Engine::Vec2> _childsPosition;  // one offset per minion of a hatch
    int _countSpawnAtATime = 1;
    Engine::TemplateRef _childPrefab;
    float _childIntroMoveSpeed = 10;
    int _maxChild = 6;
    float _delaySpawn = 0;

    // Run state: every minion made, dead ones included (only living ones count).
    std::vector<Engine::Handle<EnemiesBase>> _enemyList;

    void SkillAble() override;
    void Skill() override;
    void SpawnChilds();
    int AliveChilds() const;

    static void Fields(Engine::FieldTable<BossBagonSpawn>& f) {
        f.Base<SkillBase>()
            .Field("_childsPosition", &BossBagonSpawn::_childsPosition)
            .Field("_countSpawnAtATime", &BossBagonSpawn::_countSpawnAtATime)
            .Field("_childPrefab", &BossBagonSpawn::_childPrefab)
            .Field("_childIntroMoveSpeed", &BossBagonSpawn::_childIntroMoveSpeed)
            .Field("_maxChild", &BossBagonSpawn::_maxChild)
            .Field("_delaySpawn", &BossBagonSpawn::_delaySpawn);
    }
};

}  // namespace App
