#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "game/rewards/LuckyWheel.h"

namespace App {

// The reward list of the text resource "Json/LuckyWheel": {"rewards": [{"type": 0, "amount": 100},
// ...]}.
struct ConfigLuckyWheel {
    std::vector<LuckyWheel> rewards;

    static void Fields(Engine::FieldTable<ConfigLuckyWheel>& f) {
        f.Field("rewards", &ConfigLuckyWheel::rewards);
    }
};

}  // namespace App
