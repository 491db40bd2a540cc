/*
 * Maps names to the enum's numeric values; each pair must be kept in step with Items by hand.
 */
#include "game/battle/items/Items.h"

namespace App {

std::vector<Engine::EnumName> EnumNames(Items) {
    return {{"None", 0},  {"Coin", 1},       {"Gem", 2},         {"Bullet", 3},
            {"Super", 4}, {"ShipTinker", 5}, {"ShipThunder", 6}, {"ShipHammer", 7}};
}

}  // namespace App
