/*
 * Maps boosters to names and back through one table, which also feeds the enum names used by
 * content.
 */
#include "game/progress/Booster.h"

namespace App {

namespace {
// Indexed by enumerator value, so the order must follow Booster; a changed name also loses the
// counts saved under it.
constexpr std::array<std::string_view, 6> kNames = {
    "BoosterBullet", "BoosterSuper", "BoosterBom", "BoosterSlow", "BoosterShield", "BoosterHeart"};
}

std::string_view BoosterName(Booster booster) {
    const auto i = static_cast<int32_t>(booster);
    return i >= 0 && i < static_cast<int32_t>(kNames.size()) ? kNames[static_cast<std::size_t>(i)]
                                                             : std::string_view("Unknown");
}

std::optional<Booster> ParseBooster(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Booster>(i);
    }
    return std::nullopt;
}

// The parameter's value is unused; its type selects the overload.
std::vector<Engine::EnumName> EnumNames(Booster) {
    std::vector<Engine::EnumName> names;
    for (std::size_t i = 0; i < kNames.size(); ++i)
        names.push_back({kNames[i], static_cast<int>(i)});
    return names;
}

}  // namespace App
