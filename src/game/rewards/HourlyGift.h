#pragma once

#include "engine/content/Fields.h"
#include "game/rewards/HourlyGiftType.h"

namespace App {

// One step of the hourly gift ladder.
struct HourlyGift {
    HourlyGiftType type = HourlyGiftType{};
    int amount = 0;

    static void Fields(Engine::FieldTable<HourlyGift>& f) {
        f.Field("type", &HourlyGift::type).Field("amount", &HourlyGift::amount);
    }
};

}  // namespace App
