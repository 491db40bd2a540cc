#pragma once

#include <cstdint>

namespace App {

// Hourly-gift progress: TimePoint is the start of the current window (seconds since 1970 UTC).
struct HourlyGiftData {
    std::int64_t TimePoint = 0;
    bool Collected = false;
    int CurrentIndex = 0;
};

}  // namespace App
