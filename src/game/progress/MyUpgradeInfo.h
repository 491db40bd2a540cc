#pragma once

#include <array>

namespace App {

// Upgrade tables of the ships: cost and gain of each damage level (0..20) and bullet level (0..6).
struct MyUpgradeInfo {
    static constexpr std::array<int, 21> _damageCost = {
        0,     1000,  2000,  3000,  4000,  5000,  6000,  7000,  8000,  9000, 10000,
        11000, 12000, 13000, 14000, 15000, 16000, 17000, 18000, 19000, 20000};
    static constexpr std::array<int, 7> _bulletCost = {0, 5000, 10000, 15000, 20000, 25000, 30000};
    static constexpr std::array<int, 21> _damage = {0,   10,  20,  30,  40,  50,  60,
                                                    70,  80,  90,  100, 110, 120, 130,
                                                    140, 150, 160, 170, 180, 190, 200};
    static constexpr std::array<int, 7> _bullet = {0, 1, 2, 3, 4, 5, 6};
};

}  // namespace App
