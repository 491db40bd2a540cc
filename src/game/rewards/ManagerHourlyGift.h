#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/core/Singleton.h"
#include "game/rewards/ConfigHourlyGift.h"
#include "game/rewards/HourlyGift.h"

namespace App {

// The hourly gift ladder of "Json/HourlyGift": entry 0 is free and opens a window of
// lifeTimeConst seconds in which the later entries may be claimed (each after a rewarded
// advertisement), one after another; claiming the last closes the ladder until the window has
// passed, when it starts again at entry 0. Progress is ManagerData::_hourlyGiftData; without
// ManagerData its time point reads 0 and writes are dropped.
class ManagerHourlyGift : public Singleton<ManagerHourlyGift> {
public:
    static constexpr const char* kResource = "Json/HourlyGift";

    ConfigHourlyGift config;
    std::int64_t lifeTimeConst = 10800;

    // Loads the list and forgets a window that has passed.
    void Start() override;

    const std::vector<App::HourlyGift>& HourlyGift() const { return config.rewards; }
    int GetCurrentIndex() const;
    // The type of the entry at the current index; none past the last.
    std::optional<HourlyGiftType> GetCurrentType() const;
    // The first entry of that type, -1 when none.
    int GetIndexByType(HourlyGiftType type) const;

    std::int64_t TimePointHourlyGift() const;
    // Stores and saves.
    void TimePointHourlyGift(std::int64_t value);
    std::int64_t RemainTimeHourlyGift() const;

    // An entry is there to claim: past entry 0 while the ladder is not done, or entry 0 while
    // it is not locked. Never past the last entry.
    bool CanCollect() const;
    // Opens the window now and saves.
    void Collect();
    // Back to entry 0, no window; saves.
    void ResetCollected();
    // A locked ladder whose window has passed starts again.
    void Refresh();
    // The window ran out (the hourly screen's countdown reached 0): the ladder is locked and
    // refreshed, so an unfinished one starts again too.
    void EndWindow();

    // The claim of the current entry: nothing unless CanCollect. Entry 0 opens the window; the
    // last entry locks the ladder. The reward is credited, UpdateAssets raised and everything
    // saved at once. Answers the entry claimed.
    std::optional<App::HourlyGift> Claim();
};

}  // namespace App
