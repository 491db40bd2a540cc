#pragma once

namespace App {

// Coins given for winning a level.
struct LevelRewards {
    int level = 0;  // informative: the entry for level N is element N-1
    int amount = 0;
};

}  // namespace App
