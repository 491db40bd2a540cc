#pragma once

#include <cstdint>

namespace App {

// Lucky-wheel clocks (seconds since 1970 UTC, 0 = never or lapsed) and the spins not yet spun.
struct LuckyWheelData {
    std::int64_t TimePointClickFree = 0;
    std::int64_t TimePointClickAds = 0;
    int SpinCount = 0;
};

}  // namespace App
