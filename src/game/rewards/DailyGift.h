#pragma once

#include "engine/content/Fields.h"
#include "game/rewards/DailyGiftType.h"

namespace App {

// One day of the daily gift.
struct DailyGift {
    DailyGiftType type = DailyGiftType{};
    int amount = 0;

    static void Fields(Engine::FieldTable<DailyGift>& f) {
        f.Field("type", &DailyGift::type).Field("amount", &DailyGift::amount);
    }
};

}  // namespace App
