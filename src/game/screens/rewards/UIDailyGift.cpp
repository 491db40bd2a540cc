/*
 * Draws the daily gift board from the manager's state. Start wires each item's callbacks back to
 * the board, and Refresh pushes day, reward and state into the items. A tap and a finished claim
 * both end in Refresh.
 */
#include "game/screens/rewards/UIDailyGift.h"

#include "game/rewards/ManagerDailyGift.h"

namespace App {

void UIDailyGift::Start() {
    ScreenHandler::ResolveInjection(*this);
    for (const auto& handle : _items) {
        UIDailyGiftItem* item = handle.Get();
        if (!item) continue;
        // The items are the board's own children: they never outlive it.
        item->onClick = [this] {
            PlayCollect();
            Refresh();
        };
        item->onClaimed = [this] { Refresh(); };
    }
    Started();
}

void UIDailyGift::Refresh() {
    ManagerDailyGift* manager = ManagerDailyGift::Instance();
    if (!manager) return;
    // Must come before the reads below, as it may move the cycle to a new day.
    manager->Refresh();
    const auto& rewards = manager->DailyGift();
    const int current = manager->GetCurrentIndex();
    const bool can = manager->CanCollect();
    for (int i = static_cast<int>(_items.size()) - 1; i >= 0; --i) {
        UIDailyGiftItem* item = _items[static_cast<std::size_t>(i)].Get();
        if (!item) continue;
        // A board with more days than the cycle hides the extra ones.
        const bool used = static_cast<std::size_t>(i) < rewards.size();
        item->gameObject().SetActive(used);
        if (!used) continue;
        const DailyGift& reward = rewards[static_cast<std::size_t>(i)];
        item->SetDay(i);
        item->SetType(reward.type);
        item->SetAmount(reward.amount);
        // With current at 2, items 0 and 1 are collected; item 2 is open while can is true and
        // collected once it is false.
        item->SetIsCollected(i < current || (i == current && !can));
        const bool open = i == current && can;
        item->SetIsHighlighted(open);
        item->SetIsCollectedCurrent(open);
    }
}

}  // namespace App
