#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "game/rewards/DailyGift.h"

namespace App {

// The reward list of the text resource "Json/DailyGift": {"rewards": [{"type": 0, "amount": 100},
// ...]}.
struct ConfigDailyGift {
    std::vector<DailyGift> rewards;

    static void Fields(Engine::FieldTable<ConfigDailyGift>& f) {
        f.Field("rewards", &ConfigDailyGift::rewards);
    }
};

}  // namespace App
