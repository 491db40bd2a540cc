/*
 * Ends the dive by destroying the minion instead of calling the inherited MoveDownDone().
 */
#include "game/battle/bosses/skills/MinionBeeDropDown.h"

#include "engine/core/World.h"

namespace App {

void MinionBeeDropDown::MoveDownDone() {
    world().Destroy(&gameObject());
}

}  // namespace App
