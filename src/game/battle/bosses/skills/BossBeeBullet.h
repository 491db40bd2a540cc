#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Math.h"
#include "game/battle/enemies/skills/EnemiesBullet.h"

namespace App {

// Shots from several points of the boss at once: bullet j leaves from the boss's position +
// `_shooterPositions`[j] along `_targetPositions`[j] (pairs beyond the shorter list are left
// out).
class BossBeeBullet : public EnemiesBullet {
public:
    std::vector<Engine::Vec2> _shooterPositions;

    void Skill() override;

    static void Fields(Engine::FieldTable<BossBeeBullet>& f) {
        f.Base<EnemiesBullet>().Field("_shooterPositions", &BossBeeBullet::_shooterPositions);
    }
};

}  // namespace App
