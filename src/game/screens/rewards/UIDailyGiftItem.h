#pragma once

#include <functional>

#include "engine/content/Handlers.h"
#include "game/rewards/DailyGiftType.h"
#include "game/screens/rewards/UIRewardItem.h"

namespace App {

// One day of the daily gift board: its day label, reward, and whether it is collected or the
// one to claim now. Tapping the day to claim opens the reward popup.
class UIDailyGiftItem : public UIRewardItem {
public:
    Engine::Handle<Engine::Text> _txtDay;  // "Day 3"

    DailyGiftType type = DailyGiftType::Coin;
    int day = 0;                      // from 0
    bool isCollectedCurrent = false;  // this day may be tapped to claim
    // Run after a tap has opened the reward popup, and once the popup's reward is claimed.
    std::function<void()> onClick;
    std::function<void()> onClaimed;

    void SetType(DailyGiftType value);
    void SetAmount(int value);
    void SetDay(int value);
    void SetIsCollectedCurrent(bool value) { isCollectedCurrent = value; }

    // The tap: only on the day to claim while the daily gift can be collected.
    void OnClick();

    static void Fields(Engine::FieldTable<UIDailyGiftItem>& f) {
        f.Base<UIRewardItem>().Field("_txtDay", &UIDailyGiftItem::_txtDay);
    }
    static void Handlers(Engine::HandlerTable<UIDailyGiftItem>& h) {
        h.Method("OnClick", &UIDailyGiftItem::OnClick);
    }
};

}  // namespace App
