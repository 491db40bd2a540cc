#pragma once

namespace App {

struct LuckyWheelData {
    int TimePointClickFree = 0;
    int TimePointClickAds = 0;
    int SpinCount = 0;
};

}  // namespace App
