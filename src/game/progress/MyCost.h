#pragma once

#include <map>

#include "game/progress/Booster.h"

namespace App {

// Gem prices: a pack of ten of each booster, and the coin packs.
struct MyCost {
    static inline const std::map<Booster, int> _booster = {
        {Booster::BoosterBullet, 20}, {Booster::BoosterSuper, 30},  {Booster::BoosterHeart, 150},
        {Booster::BoosterBom, 40},    {Booster::BoosterShield, 50}, {Booster::BoosterSlow, 80},
    };
    // Gem price -> coins.
    static inline const std::map<int, int> _coinPack = {
        {50, 3000}, {100, 6000}, {500, 30000}, {1000, 60000}, {5000, 300000},
    };
};

}  // namespace App
