/*
 * Adds rewards to the player's coins, gems and booster counts in the ManagerData it is given. The
 * overloads for the gift enumerations translate their type with RewardKind::Of and pass it to the
 * one that does the adding. A caller changes the data first, then calls AssetsChanged and saves.
 */
#include "game/rewards/RewardCredit.h"

#include <algorithm>
#include <limits>

#include "game/core/ManagerEvents.h"
#include "game/progress/ManagerData.h"

namespace App {

namespace {

int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // The top limit is the right answer only for an overflow upwards; Credit guarantees that by
    // turning away amounts of 0 or less.
    return std::numeric_limits<int>::max();
}

}  // namespace

void RewardCredit::Credit(ManagerData& data, const RewardKind& kind, int amount) {
    if (amount <= 0) return;
    if (kind.coin) data._coin = SaturatingAdd(data._coin, amount);
    if (kind.gem) data._gem = SaturatingAdd(data._gem, amount);
    if (kind.booster) {
        int& count = data._boosterAmount[*kind.booster];
        count = SaturatingAdd(count, amount);
    }
}

void RewardCredit::Credit(ManagerData& data, DailyGiftType type, int amount) {
    Credit(data, RewardKind::Of(type), amount);
}

void RewardCredit::Credit(ManagerData& data, GiftType type, int amount) {
    Credit(data, RewardKind::Of(type), amount);
}

void RewardCredit::Credit(ManagerData& data, LuckyWheelType type, int amount) {
    Credit(data, RewardKind::Of(type), amount);
}

void RewardCredit::Credit(ManagerData& data, HourlyGiftType type, int amount) {
    Credit(data, RewardKind::Of(type), amount);
}

int RewardCredit::Times(int amount, int factor) {
    // Widened before multiplying, so 2000000000 × 2 is computed as 4000000000 and then held to
    // 2147483647.
    const long long product = static_cast<long long>(amount) * factor;
    return static_cast<int>(std::clamp<long long>(product, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

void RewardCredit::AssetsChanged() {
    if (ManagerEvents* events = ManagerEvents::Instance()) {
        events->DispatcherListener(MyEventID::UpdateAssets);
    }
}

}  // namespace App
