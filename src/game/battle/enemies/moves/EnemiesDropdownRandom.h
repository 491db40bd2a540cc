#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Math.h"
#include "game/battle/enemies/moves/EnemiesDropdown.h"

namespace App {

// A dive of up to `_countMove` random steps, each at most `_distanceMove` sideways (either way)
// and down, then back to the slot as the scripted dive does. A step that passes the bottom edge is
// the last one but is not shortened. Its timer has no boss variant.
class EnemiesDropdownRandom : public EnemiesDropdown {
public:
    Engine::Vec2 _distanceMove{1, 1};
    int _countMove = 1;

    void MoveDown() override;

    static void Fields(Engine::FieldTable<EnemiesDropdownRandom>& f) {
        DiveFields(f);
        f.Field("_distanceMove", &EnemiesDropdownRandom::_distanceMove)
            .Field("_countMove", &EnemiesDropdownRandom::_countMove);
    }

protected:
    float TimerAfterRoll() const override { return 0; }
};

}  // namespace App
