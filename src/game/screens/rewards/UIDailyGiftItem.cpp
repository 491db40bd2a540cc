/*
 * Holds what one board day shows and passes its tap on. The board fills it through the setters; a
 * tap then opens the reward popup with the stored amount and type.
 */
#include "game/screens/rewards/UIDailyGiftItem.h"

#include <string>

#include "game/rewards/ManagerDailyGift.h"
#include "game/rewards/RewardKind.h"
#include "game/screens/base/ScreenHandler.h"
#include "game/screens/rewards/RewardScreenText.h"
#include "game/screens/rewards/UIDailyGiftInfo.h"

namespace App {

void UIDailyGiftItem::SetType(DailyGiftType value) {
    type = value;
    ShowReward(RewardKind::Of(type));
}

void UIDailyGiftItem::SetAmount(int value) {
    amount = value;
    ShowReward(RewardKind::Of(type));
}

void UIDailyGiftItem::SetDay(int value) {
    // Stored from 0 but shown from 1, so a value of 2 reads as day 3.
    day = value;
    if (Engine::Text* label = _txtDay.Get())
        label->SetText(RewardScreenText::Get("day") + " " + std::to_string(day + 1));
}

void UIDailyGiftItem::OnClick() {
    const ManagerDailyGift* manager = ManagerDailyGift::Instance();
    // The flag dates from the last redraw, so the manager is asked again.
    if (!isCollectedCurrent || !manager || !manager->CanCollect()) return;
    ScreenHandler::Click(nullptr, Track::Category::dialog_daily_gift, "Collect");
    UIDailyGiftInfo::Open(amount, type, onClaimed);
    if (onClick) onClick();
}

}  // namespace App
