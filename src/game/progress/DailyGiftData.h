#pragma once

namespace App {

// Daily-gift progress: TimePoint is the last claim (seconds since 1970 UTC, 0 = none).
struct DailyGiftData {
    int TimePoint = 0;
    bool Collected = false;
    int CurrentIndex = 0;
};

}  // namespace App
