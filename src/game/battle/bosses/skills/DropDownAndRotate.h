#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/battle/enemies/SkillBaseRetention.h"

namespace App {

// The nest sweep: the boss's free minions (those of the spawner on the same object; the i-th
// goes to `childsPosition`[i]) fly into the nest in 1 s and are held there; 2 s later the nest
// travels from `from` to `to` and back, `moveDuration` seconds each way (a spinner on the nest
// turns it meanwhile), and then lets them go back to where they were, in 1 s. Minions that are
// diving or busy when it gathers are left out. The nest leaves the boss when the skill starts.
class DropDownAndRotate : public SkillBaseRetention {
public:
    float moveDuration = 2;
    Engine::Vec3 from;
    Engine::Vec3 to;
    std::vector<Engine::Vec3> childsPosition;  // local to the nest
    Engine::Handle<Engine::GameObject> nest;

    // Run state: the minions gathered by the last sweep, with where they came from.
    std::vector<Engine::Handle<Engine::GameObject>> childOldParent;
    std::vector<Engine::Handle<Engine::GameObject>> childsList;
    std::vector<Engine::Vec3> childsOldPosition;  // local to the old parent

    void Start() override;
    void Skill() override;

    static constexpr float kGatherTime = 1;
    static constexpr float kHoldTime = 2;

    static void Fields(Engine::FieldTable<DropDownAndRotate>& f) {
        f.Base<SkillBase>()
            .Field("moveDuration", &DropDownAndRotate::moveDuration)
            .Field("from", &DropDownAndRotate::from)
            .Field("to", &DropDownAndRotate::to)
            .Field("childsPosition", &DropDownAndRotate::childsPosition)
            .Field("nest", &DropDownAndRotate::nest);
    }

private:
    void Gather();
};

}  // namespace App
