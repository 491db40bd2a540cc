#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Math.h"
#include "game/battle/enemies/skills/EnemiesLaser.h"

namespace App {

// Beams on the move: the boss opens its beams and sweeps to `_endPositions` in 1.5 s, then 5 s
// after the skill fired it goes back to where it was, in 1.5 s.
class BossAlienLaser : public EnemiesLaser {
public:
    Engine::Vec3 _endPositions;  // a world point

    // Run state.
    Engine::Vec3 _oldPosition;

    void Skill() override;
    void MoveBack();

    static constexpr float kMoveTime = 1.5f;
    static constexpr float kMoveBackDelay = 5;

    static void Fields(Engine::FieldTable<BossAlienLaser>& f) {
        f.Base<EnemiesLaser>().Field("_endPositions", &BossAlienLaser::_endPositions);
    }
};

}  // namespace App
