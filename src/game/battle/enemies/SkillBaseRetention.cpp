/*
 * Sets the enemy's _skilling when the skill fires and clears it by a delayed call.
 */
#include "game/battle/enemies/SkillBaseRetention.h"

#include "game/battle/enemies/EnemiesBase.h"

namespace App {

void SkillBaseRetention::Skill() {
    if (EnemiesBase* state = _state.Get()) state->_skilling = true;
    float length = 0;
    // Steps of 0.5, 0 and 1.5 hold the enemy for 2 seconds.
    for (const AnimController& step : _animControllers)
        length += step._duration;
    Invoke("SkillDone", length, [this] { SkillDone(); });
}

void SkillBaseRetention::SkillDone() {
    if (EnemiesBase* state = _state.Get()) state->_skilling = false;
}

}  // namespace App
