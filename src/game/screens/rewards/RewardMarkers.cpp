/*
 * Answers from the reward managers' current state and keeps none of its own, so callers must ask
 * again after a claim or when time has passed.
 */
#include "game/screens/rewards/RewardMarkers.h"

#include "game/rewards/ManagerDailyGift.h"
#include "game/rewards/ManagerHourlyGift.h"
#include "game/rewards/ManagerLuckyWheel.h"

namespace App {

bool RewardMarkers::DailyGift() {
    const ManagerDailyGift* manager = ManagerDailyGift::Instance();
    return manager && manager->CanCollect();
}

bool RewardMarkers::HourlyGift() {
    const ManagerHourlyGift* manager = ManagerHourlyGift::Instance();
    return manager && manager->CanCollect();
}

bool RewardMarkers::LuckyWheel() {
    const ManagerLuckyWheel* manager = ManagerLuckyWheel::Instance();
    // One open way is enough. A remaining time of zero or less counts as open.
    return manager && (manager->SpinCount() > 0 || manager->RemainTimeClickFree() <= 0 ||
                       manager->RemainTimeClickAds() <= 0);
}

}  // namespace App
