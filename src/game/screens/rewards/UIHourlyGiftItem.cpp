#include "game/screens/rewards/UIHourlyGiftItem.h"

#include <string>

#include "game/rewards/RewardKind.h"
#include "game/screens/rewards/RewardScreenText.h"

namespace App {

void UIHourlyGiftItem::SetType(HourlyGiftType value) {
    type = value;
    ShowIcon("Sprites/UI/Rewards/" + std::string(RewardKind::Of(type).Word()));
    SetAmount(amount);
}

void UIHourlyGiftItem::SetAmount(int value) {
    amount = value;
    ShowAmount(amount == 0 ? std::string()
                           : RewardScreenText::Amount(RewardKind::Of(type).coin, amount));
}

}  // namespace App
