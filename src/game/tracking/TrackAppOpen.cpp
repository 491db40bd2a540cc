/*
 * Counts starts by install day and reports play-time marks. Start must run before the marks mean
 * anything, since it fixes the install time and switches the component off after day 2.
 */
#include "game/tracking/TrackAppOpen.h"

#include <string>

#include "engine/core/World.h"
#include "engine/platform/WallClock.h"
#include "game/tracking/ManagerConversion.h"
#include "game/tracking/ManagerFirebase.h"

namespace App {

long long TrackAppOpen::InstallDay() {
    return Engine::WallClock::DayOf(Engine::WallClock::Now() - ManagerConversion::Data.TimePoint);
}

void TrackAppOpen::Start() {
    if (ManagerConversion::Data.TimePoint == 0) {
        ManagerConversion::Data.TimePoint = Engine::WallClock::Now();
        ManagerConversion::Save();
    }
    const long long day = InstallDay();
    if (day > 2) {
        SetEnabled(false);
        return;
    }
    // A clock set back before the install counts no start (the clock is the player's business).
    if (day < 0) return;
    // At most one of these three holds, while the two totals below count on each of the days 0, 1
    // and 2.
    if (day == 0) ManagerConversion::TrackAppOpenTimesD1();
    if (day == 1) ManagerConversion::TrackAppOpenTimesD2();
    if (day == 2) ManagerConversion::TrackAppOpenTimesD3();
    ManagerConversion::TrackAppOpenTimesIn2D();
    ManagerConversion::TrackAppOpenTimesIn3D();
    ManagerConversion::Save();
}

void TrackAppOpen::Update() {
    _playTime += world().time().deltaTime;
    for (std::size_t i = 0; i < kPlayMinutes.size(); ++i) {
        // Strictly greater: the 10 minute mark goes out on the first frame past 600 s.
        if (_playTime > kPlayMinutes[i] * 60.0 && !_reported[i]) {
            _reported[i] = true;
            ManagerFirebase::TrackConversion("conversion_play_" + std::to_string(kPlayMinutes[i]) +
                                             "_min");
            // Leaves further marks that are already due to later frames.
            return;
        }
    }
}

}  // namespace App
