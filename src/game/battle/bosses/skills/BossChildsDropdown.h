#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/battle/enemies/SkillBase.h"

namespace App {

class IChilds;

// Sends the boss's minions (those of the spawner on the same object) to dive one after
// another, `_deltaTime` seconds apart, at once and without their own roll or warning. A minion
// already on a dive is left to finish it. No time-scale pulse.
class BossChildsDropdown : public SkillBase {
public:
    float _deltaTime = 0;

    // Run state.
    Engine::Handle<IChilds> _iChilds;  // the spawner, taken when the skill fires

    void Skill() override;

    static void Fields(Engine::FieldTable<BossChildsDropdown>& f) {
        f.Base<SkillBase>().Field("_deltaTime", &BossChildsDropdown::_deltaTime);
    }

private:
    Engine::Routine SendChilds();
};

}  // namespace App
