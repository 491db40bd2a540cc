/*
 * Supplies the names of the lucky wheel's kinds from one table handed to the shared EnumText
 * helpers.
 */
#include "game/rewards/LuckyWheelType.h"

#include <array>

#include "game/core/EnumText.h"

namespace App {

namespace {
// Entries follow the enumerator values, from coin at 0 to heart at 7.
constexpr std::array<std::string_view, 8> kNames = {"coin",   "bullet", "super", "gem",
                                                    "shield", "bomb",   "slow",  "heart"};
}  // namespace

std::string_view NameOf(LuckyWheelType type) {
    return EnumText::NameOf(kNames, type);
}

std::vector<Engine::EnumName> EnumNames(LuckyWheelType) {
    return EnumText::Names(kNames);
}

}  // namespace App
