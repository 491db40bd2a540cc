#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"

namespace App {

// What a day of the daily gift gives. Resources write it as its integer value.
enum class DailyGiftType : int32_t {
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
std::string_view NameOf(DailyGiftType type);
std::vector<Engine::EnumName> EnumNames(DailyGiftType);

}  // namespace App
