#pragma once

#include <functional>
#include <string>

#include "game/screens/seams/Category.h"

namespace App::Seams {

// SEAM (event tracking): where screens report their clicks until the game's tracking object is
// on main; the later step points TrackClick at it. Reports nothing unless a tracker is set.
class ClickTracking {
public:
    using Tracker = std::function<void(Category category, int level, const std::string& button)>;

    static void TrackClick(Category category, int level, const std::string& buttonName);
    // Tests watch the clicks through this; answers the previous tracker.
    static Tracker SetTracker(Tracker tracker);
};

}  // namespace App::Seams
