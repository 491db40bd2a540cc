#pragma once

#include <cstdint>

namespace App {

// Daily-gift progress: TimePoint is the last claim (seconds since 1970 UTC, 0 = none).
struct DailyGiftData {
    std::int64_t TimePoint = 0;
    bool Collected = false;
    int CurrentIndex = 0;
};

}  // namespace App
