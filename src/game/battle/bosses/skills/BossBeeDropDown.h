#pragma once

#include "engine/core/Routine.h"
#include "game/battle/enemies/moves/EnemiesDropdown.h"

namespace App {

// The bee boss's sting dive: the scripted dive (its steps, warning option and boss timer), led
// in by the boss's named animation: "prick" for 1.167 s, "prick2" while it dives and "idle" once
// it is down. The dive starts from the animation steps, so the skill needs at least one of them
// (their own settings are not used); firing the skill itself gives only the time-scale pulse.
class BossBeeDropDown : public EnemiesDropdown {
public:
    void Skill() override;
    Engine::Routine IEAnimation() override;
    void MoveDownDone() override;

    static constexpr float kPrickTime = 1.167f;
};

}  // namespace App
