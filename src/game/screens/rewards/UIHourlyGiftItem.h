#pragma once

#include "game/rewards/HourlyGiftType.h"
#include "game/screens/rewards/UIRewardItem.h"

namespace App {

// One step of the hourly gift ladder: its reward, collected or highlighted as the next claim.
class UIHourlyGiftItem : public UIRewardItem {
public:
    HourlyGiftType type = HourlyGiftType::coin;

    void SetType(HourlyGiftType value);
    // An amount of 0 shows no text.
    void SetAmount(int value);

    static void Fields(Engine::FieldTable<UIHourlyGiftItem>& f) { f.Base<UIRewardItem>(); }
};

}  // namespace App
