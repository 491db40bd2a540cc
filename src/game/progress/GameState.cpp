/*
 * Gives a battle state its printable name.
 */
#include "game/progress/GameState.h"

#include <array>

namespace App {

std::string_view GameStateName(GameState state) {
    // Indexed by enumerator value: Playing is 2 and finds the third name. A new state needs its
    // name at the matching place.
    static constexpr std::array<std::string_view, 7> kNames = {
        "Home", "Introduce", "Playing", "Paused", "Ending", "Failed", "Won"};
    const auto i = static_cast<int32_t>(state);
    return i >= 0 && i < static_cast<int32_t>(kNames.size()) ? kNames[static_cast<std::size_t>(i)]
                                                             : std::string_view("Unknown");
}

}  // namespace App
