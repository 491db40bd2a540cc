#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "game/screens/rewards/UIDailyGiftItem.h"
#include "game/screens/rewards/UIRewardPopup.h"

namespace App {

// The daily gift board: one item per day of the cycle; the days before today's are collected,
// today's is highlighted and opens its reward popup while it can be claimed.
class UIDailyGift : public UIRewardPopup<UIDailyGift> {
public:
    std::vector<Engine::Handle<UIDailyGiftItem>> _items;  // day 1, day 2, ...

    void Start() override;
    // Moves to the next day when one has begun, then redraws every day.
    void Refresh() override;

    static void Fields(Engine::FieldTable<UIDailyGift>& f) {
        f.Field("_items", &UIDailyGift::_items);
    }
    static void Handlers(Engine::HandlerTable<UIDailyGift>& h) { h.Base<UIBase<UIDailyGift>>(); }
};

}  // namespace App
