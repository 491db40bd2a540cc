/*
 * Supplies the names of the hourly gift's kinds through the shared EnumText helpers.
 */
#include "game/rewards/HourlyGiftType.h"

#include <array>

#include "game/core/EnumText.h"

namespace App {

namespace {
// Same order as the enumerator values, coin 0 to slow 3.
constexpr std::array<std::string_view, 4> kNames = {"coin", "heart", "gem", "slow"};
}  // namespace

std::string_view NameOf(HourlyGiftType type) {
    return EnumText::NameOf(kNames, type);
}

std::vector<Engine::EnumName> EnumNames(HourlyGiftType) {
    return EnumText::Names(kNames);
}

}  // namespace App
