/*
 * Supplies the names of the login gift's kinds from one table handed to the shared EnumText
 * helpers.
 */
#include "game/rewards/GiftType.h"

#include <array>

#include "game/core/EnumText.h"

namespace App {

namespace {
// Entries follow the enumerator values, from Coin at 0 to Heart at 7.
constexpr std::array<std::string_view, 8> kNames = {"Coin",   "Bullet", "Super", "Gem",
                                                    "Shield", "Bomb",   "Slow",  "Heart"};
}  // namespace

std::string_view NameOf(GiftType type) {
    return EnumText::NameOf(kNames, type);
}

std::vector<Engine::EnumName> EnumNames(GiftType) {
    return EnumText::Names(kNames);
}

}  // namespace App
