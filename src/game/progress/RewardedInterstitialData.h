#pragma once

#include <utility>
#include <vector>

#include "game/progress/Booster.h"

namespace App {

// What the rewarded-interstitial offer before a level gives.
struct RewardedInterstitialData {
    struct ItemData {
        int Amount = 1;
        int Percent = 100;
    };
    int Coins = 2000;
    // Kept in table order: the offer draw walks it in that order.
    std::vector<std::pair<Booster, ItemData>> BoosterTypes;
};

}  // namespace App
