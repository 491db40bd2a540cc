#pragma once

#include "game/battle/enemies/moves/EnemiesDropdown.h"

namespace App {

// A minion's one-way dive: at the end of its steps it is destroyed (giving its score and item
// roll while the game is Playing), whatever `_isNotMoveBack` says.
class MinionBeeDropDown : public EnemiesDropdown {
public:
    void MoveDownDone() override;
};

}  // namespace App
