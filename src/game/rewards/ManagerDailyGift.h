#pragma once

#include <vector>

#include "game/core/Singleton.h"
#include "game/rewards/ConfigDailyGift.h"
#include "game/rewards/DailyGift.h"

namespace App {

// The daily gift: one entry of "Json/DailyGift" a calendar day (UTC), claimed in order; after
// the last the cycle starts again. Missed days do not reset it: the next claim after any number
// of days is the next entry. Progress is ManagerData::_dailyGiftData; without ManagerData or
// without entries nothing can be claimed.
class ManagerDailyGift : public Singleton<ManagerDailyGift> {
public:
    static constexpr const char* kResource = "Json/DailyGift";

    ConfigDailyGift config;

    // Loads the list; an index past its end (a shorter list than the save knew) restarts the
    // cycle.
    void Start() override;

    const std::vector<App::DailyGift>& DailyGift() const { return config.rewards; }
    int GetCurrentIndex() const;
    // The entry that can be claimed or was claimed today; null when the list has none there.
    const App::DailyGift* CurrentReward() const;
    bool CanCollect() const;
    // Marks today's entry collected, stamps the claim time and saves; refused when already
    // collected. The reward itself is credited by the reward popup (RewardCredit), then saved.
    void Collect();
    // The next entry; past the last, the cycle restarts (index 0, no time point). Saves.
    void IncreaseIndex();
    // On a later UTC day than the claim, moves on to the next entry.
    void Refresh();
};

}  // namespace App
