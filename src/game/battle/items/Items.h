#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Fields.h"

namespace App {

// What a destroyed enemy may drop.
enum class Items : int32_t {
    None = 0,
    Coin = 1,
    Gem = 2,
    Bullet = 3,
    Super = 4,
    ShipTinker = 5,
    ShipThunder = 6,
    ShipHammer = 7,
};

std::vector<Engine::EnumName> EnumNames(Items);

}  // namespace App
