/*
 * Gives the roam states their names as text; the numbers must match the enum's values.
 */
#include "game/battle/bosses/skills/RotateMoveState.h"

namespace App {

std::vector<Engine::EnumName> EnumNames(RotateMoveState) {
    return {{"Unknown", 0}, {"MoveAround", 1}, {"MoveBack", 2}};
}

}  // namespace App
