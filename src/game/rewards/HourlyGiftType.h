#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"

namespace App {

// What a step of the hourly gift gives. Resources write it as its integer value.
enum class HourlyGiftType : int32_t {
    coin = 0,
    heart = 1,
    gem = 2,
    slow = 3,
};

// The enumerator's own spelling ("coin"); "Unknown" for a value outside the enumeration.
std::string_view NameOf(HourlyGiftType type);
std::vector<Engine::EnumName> EnumNames(HourlyGiftType);

}  // namespace App
