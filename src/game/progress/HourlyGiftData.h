#pragma once

namespace App {

// Hourly-gift progress: TimePoint is the start of the current window (seconds since 1970 UTC).
struct HourlyGiftData {
    int TimePoint = 0;
    bool Collected = false;
    int CurrentIndex = 0;
};

}  // namespace App
