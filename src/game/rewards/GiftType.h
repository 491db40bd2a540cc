#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"

namespace App {

// What the login gift gives. Resources write it as its integer value.
enum class GiftType : int32_t {
    Coin = 0,
    Bullet = 1,
    Super = 2,
    Gem = 3,
    Shield = 4,
    Bomb = 5,
    Slow = 6,
    Heart = 7,
};

// The enumerator's own spelling ("Coin"); "Unknown" for a value outside the enumeration.
std::string_view NameOf(GiftType type);
std::vector<Engine::EnumName> EnumNames(GiftType);

}  // namespace App
