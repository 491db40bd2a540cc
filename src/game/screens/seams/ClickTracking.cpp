/*
 * Hands each click to a single replaceable tracker shared by all callers.
 */
#include "game/screens/seams/ClickTracking.h"

#include <utility>

namespace App::Seams {

namespace {
// A function-local static is built on first use, whatever the order of static initialisation.
ClickTracking::Tracker& Current() {
    static ClickTracking::Tracker tracker;
    return tracker;
}
}  // namespace

void ClickTracking::TrackClick(Category category, int level, const std::string& buttonName) {
    if (Current()) Current()(category, level, buttonName);
}

ClickTracking::Tracker ClickTracking::SetTracker(Tracker tracker) {
    return std::exchange(Current(), std::move(tracker));
}

}  // namespace App::Seams
