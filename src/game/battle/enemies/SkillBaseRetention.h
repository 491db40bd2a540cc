#pragma once

#include "game/battle/enemies/SkillBase.h"

namespace App {

// A skill that holds its enemy (`_skilling`) for as long as its animation steps last, so that no
// other skill of the enemy fires meanwhile. Its Skill() replaces the base one and gives no
// time-scale pulse.
class SkillBaseRetention : public SkillBase {
public:
    void Skill() override;
    virtual void SkillDone();
};

}  // namespace App
