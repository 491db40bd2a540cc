/*
 * Redraws the reward whenever its type or amount changes, blanking a zero amount after ShowReward
 * has run.
 */
#include "game/screens/rewards/UIHourlyGiftItem.h"

#include <string>

#include "game/rewards/RewardKind.h"

namespace App {

void UIHourlyGiftItem::SetType(HourlyGiftType value) {
    type = value;
    SetAmount(amount);
}

void UIHourlyGiftItem::SetAmount(int value) {
    amount = value;
    ShowReward(RewardKind::Of(type));
    if (amount == 0) ShowAmount("");
}

}  // namespace App
