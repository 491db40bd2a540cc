#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"

namespace App {

// The six consumable boosters. The enumerator's name is also the saved key of the owned count.
enum class Booster : int32_t {
    BoosterBullet = 0,
    BoosterSuper = 1,
    BoosterBom = 2,
    BoosterSlow = 3,
    BoosterShield = 4,
    BoosterHeart = 5,
};

inline constexpr std::array<Booster, 6> kAllBoosters = {
    Booster::BoosterBullet, Booster::BoosterSuper,  Booster::BoosterBom,
    Booster::BoosterSlow,   Booster::BoosterShield, Booster::BoosterHeart,
};

std::string_view BoosterName(Booster booster);
std::optional<Booster> ParseBooster(std::string_view name);
// Content names boosters by their enumerators' names.
std::vector<Engine::EnumName> EnumNames(Booster);

}  // namespace App
