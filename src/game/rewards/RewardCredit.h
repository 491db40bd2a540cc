#pragma once

#include "game/rewards/RewardKind.h"

namespace App {

class ManagerData;

// Puts a reward where it belongs: coins to _coin, gems to _gem, a booster to its owned count.
// Counts stop at the top of the int range instead of wrapping round; a negative amount credits
// nothing. In memory only: the caller raises UpdateAssets and saves.
class RewardCredit {
public:
    static void Credit(ManagerData& data, DailyGiftType type, int amount);
    static void Credit(ManagerData& data, GiftType type, int amount);
    static void Credit(ManagerData& data, LuckyWheelType type, int amount);
    static void Credit(ManagerData& data, HourlyGiftType type, int amount);
    static void Credit(ManagerData& data, const RewardKind& kind, int amount);
    // amount × factor, held to the int range (a bonus never wraps a count round).
    static int Times(int amount, int factor);
    // Raises UpdateAssets, so that the counters on screen refresh.
    static void AssetsChanged();
};

}  // namespace App
