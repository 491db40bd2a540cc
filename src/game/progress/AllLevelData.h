#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/LevelRewards.h"

namespace App {

// The coin reward of every level, from the text resource "Json/Data":
// {"rewards": [{"level": 1, "amount": 100}, ...]}.
struct AllLevelData {
    std::vector<LevelRewards> rewards;

    // The reward entry of a 1-based level, or none when the table has no such entry.
    const LevelRewards* RewardOf(int level) const;

    // Parses the resource text. Problems are logged naming `source` and the member; a text that
    // is not such an object gives an empty table, and a damaged entry keeps its place with
    // amount 0 so that the entries after it still belong to their levels.
    static AllLevelData Parse(std::string_view text, std::string_view source);
};

}  // namespace App
