#pragma once

#include "engine/content/Fields.h"
#include "game/rewards/LuckyWheelType.h"

namespace App {

// One slot of the lucky wheel, in slot order.
struct LuckyWheel {
    LuckyWheelType type = LuckyWheelType{};
    int amount = 0;

    static void Fields(Engine::FieldTable<LuckyWheel>& f) {
        f.Field("type", &LuckyWheel::type).Field("amount", &LuckyWheel::amount);
    }
};

}  // namespace App
