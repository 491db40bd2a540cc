#pragma once

#include <optional>
#include <string_view>

#include "game/progress/Booster.h"
#include "game/rewards/DailyGiftType.h"
#include "game/rewards/GiftType.h"
#include "game/rewards/HourlyGiftType.h"
#include "game/rewards/LuckyWheelType.h"

namespace App {

// Where a reward of any of the four kind enumerations goes: coins, gems or one booster's count
// (none of them for a value outside its enumeration).
struct RewardKind {
    bool coin = false;
    bool gem = false;
    std::optional<Booster> booster;

    static RewardKind Of(DailyGiftType type);
    static RewardKind Of(GiftType type);
    static RewardKind Of(LuckyWheelType type);
    static RewardKind Of(HourlyGiftType type);
    static RewardKind Coins();
    static RewardKind Of(Booster booster);

    bool IsCurrency() const { return coin || gem; }
    // The kind's word, which also names its picture under "Sprites/UI/Rewards/": "coin", "gem",
    // "bullet", "super", "bomb", "slow", "shield", "heart"; "" for none.
    std::string_view Word() const;
};

}  // namespace App
