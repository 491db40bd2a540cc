/*
 * Gives the text for an offer's outcome from a table in enum order.
 */
#include "game/screens/intro/Result.h"

#include <array>

#include "game/core/EnumText.h"

namespace App {

std::string_view NameOf(Result result) {
    static constexpr std::array<std::string_view, 3> kNames = {"Close", "Skip", "Rewarded"};
    return EnumText::NameOf(kNames, result);
}

}  // namespace App
