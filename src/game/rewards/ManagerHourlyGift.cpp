/*
 * Runs a ladder of gifts claimed one after another, with a waiting time before it begins again.
 * Claim credits the current entry, steps the index, starts the clock on the first entry and marks
 * the ladder collected on the last; Refresh resets a collected ladder once lifeTimeConst has
 * passed. Start has to run first, because it loads the rewards and sets the waiting time. Index,
 * mark and time point are shared through ManagerData's _hourlyGiftData.
 */
#include "game/rewards/ManagerHourlyGift.h"

#include <algorithm>

#include "engine/platform/WallClock.h"
#include "game/progress/ManagerData.h"
#include "game/rewards/ConfigReader.h"
#include "game/rewards/RewardCredit.h"

namespace App {

void ManagerHourlyGift::Start() {
    if (!IsInstance()) return;
    config = ConfigHourlyGift();
    ConfigReader::ReadResource(kResource, config, "the hourly gift is off");
    lifeTimeConst = ManagerData::DefaultLifeTimeClaimHourlyGift;
    // An expired ladder's clock goes back to 0; one already there needs no save.
    if (TimePointHourlyGift() != 0 &&
        TimePointHourlyGift() + lifeTimeConst - Engine::WallClock::Now() <= 0) {
        // Only the time point changes here; the index and the collected mark stay until
        // ResetCollected.
        TimePointHourlyGift(0);
    }
}

int ManagerHourlyGift::GetCurrentIndex() const {
    const ManagerData* data = ManagerData::Instance();
    return data ? data->_hourlyGiftData.CurrentIndex : 0;
}

std::optional<HourlyGiftType> ManagerHourlyGift::GetCurrentType() const {
    // A negative index becomes a huge unsigned value, so it gives no type, just like an index past
    // the end.
    const auto index = static_cast<std::size_t>(GetCurrentIndex());
    if (index >= config.rewards.size()) return std::nullopt;
    return config.rewards[index].type;
}

int ManagerHourlyGift::GetIndexByType(HourlyGiftType type) const {
    const auto it = std::find_if(config.rewards.begin(), config.rewards.end(),
                                 [type](const App::HourlyGift& g) { return g.type == type; });
    // The first match wins when a type is listed twice; -1 means the list does not have it.
    return it == config.rewards.end() ? -1 : static_cast<int>(it - config.rewards.begin());
}

std::int64_t ManagerHourlyGift::TimePointHourlyGift() const {
    const ManagerData* data = ManagerData::Instance();
    return data ? data->_hourlyGiftData.TimePoint : 0;
}

void ManagerHourlyGift::TimePointHourlyGift(std::int64_t value) {
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    data->_hourlyGiftData.TimePoint = value;
    data->Save();
}

std::int64_t ManagerHourlyGift::RemainTimeHourlyGift() const {
    return std::max<std::int64_t>(0,
                                  lifeTimeConst + TimePointHourlyGift() - Engine::WallClock::Now());
}

bool ManagerHourlyGift::CanCollect() const {
    const ManagerData* data = ManagerData::Instance();
    if (!data) return false;
    const int index = data->_hourlyGiftData.CurrentIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= config.rewards.size()) return false;
    // The collected mark blocks only entry 0; from entry 1 on, an index within the list is enough.
    return index != 0 || !data->_hourlyGiftData.Collected;
}

void ManagerHourlyGift::Collect() {
    TimePointHourlyGift(Engine::WallClock::Now());
}

void ManagerHourlyGift::ResetCollected() {
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    data->_hourlyGiftData = HourlyGiftData();
    data->Save();
}

void ManagerHourlyGift::Refresh() {
    const ManagerData* data = ManagerData::Instance();
    // Until the last claim or EndWindow sets the mark, passing time does not reset the ladder.
    if (!data || !data->_hourlyGiftData.Collected) return;
    if (Engine::WallClock::Now() - data->_hourlyGiftData.TimePoint >= lifeTimeConst) {
        ResetCollected();
    }
}

void ManagerHourlyGift::EndWindow() {
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    data->_hourlyGiftData.Collected = true;
    data->Save();
    // The mark has to be set before this call, since Refresh returns early without it. If the wait
    // is already over, the ladder restarts at once.
    Refresh();
}

std::optional<App::HourlyGift> ManagerHourlyGift::Claim() {
    ManagerData* data = ManagerData::Instance();
    if (!data || !CanCollect()) return std::nullopt;
    HourlyGiftData& ladder = data->_hourlyGiftData;
    const int i = ladder.CurrentIndex;
    const App::HourlyGift entry = config.rewards[static_cast<std::size_t>(i)];
    // With 3 entries, claims use indexes 0, 1 and 2; the third leaves the index at 3, where
    // CanCollect is false until the reset.
    ++ladder.CurrentIndex;
    // Only the first claim starts the clock, so later ones do not push the reset back.
    if (i == 0) ladder.TimePoint = Engine::WallClock::Now();
    // Also when entry 0 is the only one: a ladder left open past its end would never restart.
    if (static_cast<std::size_t>(i) + 1 == config.rewards.size()) ladder.Collected = true;
    RewardCredit::Credit(*data, entry.type, entry.amount);
    RewardCredit::AssetsChanged();
    // Saved after the step, the mark and the credit are all made, so this write covers them
    // together.
    data->Save();
    return entry;
}

}  // namespace App
