#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "game/rewards/HourlyGift.h"

namespace App {

// The reward list of the text resource "Json/HourlyGift": {"rewards": [{"type": 0, "amount": 100},
// ...]}.
struct ConfigHourlyGift {
    std::vector<HourlyGift> rewards;

    static void Fields(Engine::FieldTable<ConfigHourlyGift>& f) {
        f.Field("rewards", &ConfigHourlyGift::rewards);
    }
};

}  // namespace App
