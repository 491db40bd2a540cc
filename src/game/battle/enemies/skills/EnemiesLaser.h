#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "game/battle/enemies/SkillBaseRetention.h"
#include "game/battle/enemies/skills/LaserData.h"

namespace App {

// Opens the enemy's beams (children of the enemy, authored inactive), each for its own duration,
// and holds the enemy while the animation steps last.
class EnemiesLaser : public SkillBaseRetention {
public:
    std::vector<LaserData> _laserData;

    void Skill() override;

    static void Fields(Engine::FieldTable<EnemiesLaser>& f) {
        f.Base<SkillBase>().Field("_laserData", &EnemiesLaser::_laserData);
    }
};

}  // namespace App
