/*
 * Walks the player through the daily reward list one entry per claim. Start loads the list and
 * checks the saved position against it, Collect marks the current entry as taken and stamps the
 * time, and Refresh, on a later day, calls IncreaseIndex to clear the mark and step on. Position,
 * mark and time live in ManagerData's _dailyGiftData, and each change to them is followed by a
 * save.
 */
#include "game/rewards/ManagerDailyGift.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "game/progress/ManagerData.h"
#include "game/rewards/ConfigReader.h"

namespace App {

void ManagerDailyGift::Start() {
    if (!IsInstance()) return;
    // Emptied first, so that after a failed read CurrentReward gives null and CanCollect false.
    config = ConfigDailyGift();
    if (!ConfigReader::ReadResource(kResource, config, "the daily gift is off")) return;
    if (config.rewards.empty()) {
        Engine::Log::Error(std::string(kResource) + " lists no rewards; the daily gift is off");
        return;
    }
    ManagerData* data = ManagerData::Instance();
    // The cast turns a negative saved index into a huge unsigned value, so it counts as past the
    // end too. CurrentReward relies on the same effect.
    if (data &&
        static_cast<std::size_t>(data->_dailyGiftData.CurrentIndex) >= config.rewards.size()) {
        Engine::Log::Error("Saved daily gift day " +
                           std::to_string(data->_dailyGiftData.CurrentIndex) + " is past the " +
                           std::to_string(config.rewards.size()) + " of " + kResource +
                           "; the cycle starts again");
        data->_dailyGiftData = DailyGiftData();
        data->Save();
    }
}

int ManagerDailyGift::GetCurrentIndex() const {
    const ManagerData* data = ManagerData::Instance();
    return data ? data->_dailyGiftData.CurrentIndex : 0;
}

const App::DailyGift* ManagerDailyGift::CurrentReward() const {
    const auto index = static_cast<std::size_t>(GetCurrentIndex());
    return index < config.rewards.size() ? &config.rewards[index] : nullptr;
}

bool ManagerDailyGift::CanCollect() const {
    const ManagerData* data = ManagerData::Instance();
    return data && CurrentReward() && !data->_dailyGiftData.Collected;
}

void ManagerDailyGift::Collect() {
    ManagerData* data = ManagerData::Instance();
    if (!data || data->_dailyGiftData.Collected) return;
    data->_dailyGiftData.Collected = true;
    data->_dailyGiftData.TimePoint = Engine::WallClock::Now();
    data->Save();
}

void ManagerDailyGift::IncreaseIndex() {
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    DailyGiftData& gift = data->_dailyGiftData;
    gift.Collected = false;
    // Compared before the step: a saved index at the int limit must not wrap round.
    if (gift.CurrentIndex < 0 ||
        static_cast<std::size_t>(gift.CurrentIndex) + 1 >= config.rewards.size()) {
        // With 7 entries, index 6 gives 6 + 1 >= 7 and restarts the cycle, while index 5 moves on
        // to 6.
        gift = DailyGiftData();
    } else {
        ++gift.CurrentIndex;
    }
    data->Save();
}

void ManagerDailyGift::Refresh() {
    const ManagerData* data = ManagerData::Instance();
    // An unclaimed entry waits, however many days pass.
    if (!data || !data->_dailyGiftData.Collected) return;
    // Day numbers are compared, not elapsed time: a claim at 23:59 UTC opens the next entry at
    // 00:00. A clock set back to an earlier day changes nothing.
    if (Engine::WallClock::DayOf(Engine::WallClock::Now()) >
        Engine::WallClock::DayOf(data->_dailyGiftData.TimePoint)) {
        IncreaseIndex();
    }
}

}  // namespace App
