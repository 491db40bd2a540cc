#include "game/rewards/RewardCredit.h"

#include <limits>

#include "game/core/ManagerEvents.h"
#include "game/progress/ManagerData.h"

namespace App {

namespace {

int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return std::numeric_limits<int>::max();
}

// DailyGiftType, GiftType and LuckyWheelType share their numbering: coin 0, bullet 1, super 2,
// gem 3, shield 4, bomb 5, slow 6, heart 7.
std::optional<Booster> BoosterOfShared(int value) {
    switch (value) {
        case 1:
            return Booster::BoosterBullet;
        case 2:
            return Booster::BoosterSuper;
        case 4:
            return Booster::BoosterShield;
        case 5:
            return Booster::BoosterBom;
        case 6:
            return Booster::BoosterSlow;
        case 7:
            return Booster::BoosterHeart;
        default:
            return std::nullopt;
    }
}

}  // namespace

void RewardCredit::Add(ManagerData& data, bool coin, bool gem, std::optional<Booster> booster,
                       int amount) {
    if (amount <= 0) return;
    if (coin) data._coin = SaturatingAdd(data._coin, amount);
    if (gem) data._gem = SaturatingAdd(data._gem, amount);
    if (booster) {
        int& count = data._boosterAmount[*booster];
        count = SaturatingAdd(count, amount);
    }
}

void RewardCredit::Credit(ManagerData& data, DailyGiftType type, int amount) {
    const int v = static_cast<int>(type);
    Add(data, v == 0, v == 3, BoosterOfShared(v), amount);
}

void RewardCredit::Credit(ManagerData& data, GiftType type, int amount) {
    const int v = static_cast<int>(type);
    Add(data, v == 0, v == 3, BoosterOfShared(v), amount);
}

void RewardCredit::Credit(ManagerData& data, LuckyWheelType type, int amount) {
    const int v = static_cast<int>(type);
    Add(data, v == 0, v == 3, BoosterOfShared(v), amount);
}

void RewardCredit::Credit(ManagerData& data, HourlyGiftType type, int amount) {
    switch (type) {
        case HourlyGiftType::coin:
            Add(data, true, false, std::nullopt, amount);
            break;
        case HourlyGiftType::gem:
            Add(data, false, true, std::nullopt, amount);
            break;
        case HourlyGiftType::heart:
            Add(data, false, false, Booster::BoosterHeart, amount);
            break;
        case HourlyGiftType::slow:
            Add(data, false, false, Booster::BoosterSlow, amount);
            break;
    }
}

void RewardCredit::AssetsChanged() {
    if (ManagerEvents* events = ManagerEvents::Instance()) {
        events->DispatcherListener(MyEventID::UpdateAssets);
    }
}

}  // namespace App
