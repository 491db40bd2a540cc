#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"

namespace App {

// What a lucky-wheel slot shows (the slot itself fixes what it gives). Resources write it as its
// integer value.
enum class LuckyWheelType : int32_t {
    coin = 0,
    bullet = 1,
    super = 2,
    gem = 3,
    shield = 4,
    bomb = 5,
    slow = 6,
    heart = 7,
};

// The enumerator's own spelling ("coin"); "Unknown" for a value outside the enumeration.
std::string_view NameOf(LuckyWheelType type);
std::vector<Engine::EnumName> EnumNames(LuckyWheelType);

}  // namespace App
