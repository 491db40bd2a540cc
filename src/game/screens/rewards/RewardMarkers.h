#pragma once

namespace App {

// Whether the home screen's red marker on each reward button shows: something can be claimed
// there. False while the scheme's manager is missing.
class RewardMarkers {
public:
    static bool DailyGift();   // today's entry is open
    static bool HourlyGift();  // an entry of the ladder is open
    // A spin is waiting, or the free or the advertisement turn is open again.
    static bool LuckyWheel();
};

}  // namespace App
