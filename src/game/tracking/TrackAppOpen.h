#pragma once

#include <array>

#include "engine/core/Component.h"

namespace App {

// Reports application starts in the first three days after install, and play time in the first
// half hour of each run started in those days. Lives on the persistent manager object.
//
// When it starts: the install time is set on the very first start; install day 0, 1 or 2 counts
// one start of that day and one of days 0..2 (ManagerConversion). From day 3 on it switches
// itself off. While on, unpaused play time is summed and "conversion_play_<m>_min" is sent once
// per run for m = 10, 15, 20, 25, 30, at most one a frame.
class TrackAppOpen : public Engine::Component {
public:
    // Minutes, tested from the largest down.
    static constexpr std::array<int, 5> kPlayMinutes = {30, 25, 20, 15, 10};

    void Start() override;
    void Update() override;

    // Days since install, rounded down (days of 86400 s from the install time).
    static long long InstallDay();

    double _playTime = 0;  // unpaused seconds of this run
    std::array<bool, 5> _reported = {};
};

}  // namespace App
