#pragma once

#include <cstdint>
#include <functional>

namespace Engine {

// The game's calendar clock: whole seconds since 1970-01-01 UTC, held in 64 bits so that it
// runs past January 2038. By default it is the system clock. A run may pin it to a chosen second
// (--now); it then advances with the run's elapsed unscaled time, so a headless run sees the
// same clock every time. Developer commands move it either way (Add).
class WallClock {
public:
    static std::int64_t Now();

    // Pins the clock: Now() answers `seconds` at once and then advances with the elapsed time.
    static void Set(std::int64_t seconds);
    // Moves the clock, pinned or not, by a number of seconds (negative goes back); the result
    // stops at the ends of the 64-bit range.
    static void Add(std::int64_t seconds);
    // Back to the system clock, unmoved.
    static void UseSystemClock();
    static bool IsPinned();

    // Where a pinned clock takes its elapsed time from: unscaled seconds since some start, never
    // decreasing. Null is the process's steady clock. A pinned clock keeps its reading across the
    // change. Answers the previous source.
    using ElapsedSource = std::function<double()>;
    static ElapsedSource SetElapsedSource(ElapsedSource source);

    static constexpr std::int64_t SecondsPerDay = 86400;
    // The UTC day number of a reading: days change at 00:00 UTC (rounded down before 1970 too).
    static std::int64_t DayOf(std::int64_t seconds);
};

}  // namespace Engine
