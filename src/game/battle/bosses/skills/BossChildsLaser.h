#pragma once

#include "game/battle/enemies/SkillBaseRetention.h"

namespace App {

// The boss's minions (those of the spawner on the same object) fire their beams together, each
// swinging right or left and back as its animator plays it; the boss is held while the skill's
// animation steps last.
class BossChildsLaser : public SkillBaseRetention {
public:
    void Skill() override;
};

}  // namespace App
