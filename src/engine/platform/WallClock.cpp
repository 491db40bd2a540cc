/*
 * Gives the calendar time in whole seconds: the system clock plus an offset or, when pinned, a
 * base second plus the whole seconds elapsed since an anchor. Setting, moving and reading share
 * one static state, in which base and anchor belong together: a new anchor needs a base read at
 * the same moment. Sums saturate instead of wrapping.
 */
#include "engine/platform/WallClock.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

namespace Engine {

namespace {

using Limits = std::numeric_limits<std::int64_t>;

struct ClockState {
    bool pinned = false;
    std::int64_t base = 0;    // the pinned reading at `anchor`
    double anchor = 0;        // elapsed seconds when the clock was pinned
    std::int64_t offset = 0;  // moves of the system clock
    WallClock::ElapsedSource source;
};

ClockState& S() {
    static ClockState state;
    return state;
}

double Elapsed() {
    if (S().source) return S().source();
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Overflow needs both operands to have the same sign, so the sign of b alone tells which end was
// passed.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? Limits::max() : Limits::min();
}

std::int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::int64_t WallClock::Now() {
    const ClockState& s = S();
    if (!s.pinned) return SaturatingAdd(SystemSeconds(), s.offset);
    // Whole seconds gone by; a source that stepped back does not take the clock with it.
    const double gone = std::floor(Elapsed() - s.anchor);
    if (!(gone > 0)) return s.base;
    // Just under the 64-bit maximum of about 9.22e18, so the cast below stays within range.
    if (gone >= 9.2e18) return Limits::max();
    return SaturatingAdd(s.base, static_cast<std::int64_t>(gone));
}

void WallClock::Set(std::int64_t seconds) {
    ClockState& s = S();
    s.pinned = true;
    s.base = seconds;
    s.anchor = Elapsed();
    s.offset = 0;
}

void WallClock::Add(std::int64_t seconds) {
    ClockState& s = S();
    if (s.pinned) {
        s.base = SaturatingAdd(s.base, seconds);
    } else {
        s.offset = SaturatingAdd(s.offset, seconds);
    }
}

void WallClock::UseSystemClock() {
    S().pinned = false;
    S().offset = 0;
}

bool WallClock::IsPinned() {
    return S().pinned;
}

WallClock::ElapsedSource WallClock::SetElapsedSource(ElapsedSource source) {
    ClockState& s = S();
    // Read through the old source before the swap; the new source may count from another start,
    // hence the new anchor.
    const std::int64_t reading = Now();
    ElapsedSource previous = std::exchange(s.source, std::move(source));
    if (s.pinned) {
        s.base = reading;
        s.anchor = Elapsed();
    }
    return previous;
}

std::int64_t WallClock::DayOf(std::int64_t seconds) {
    std::int64_t day = seconds / SecondsPerDay;
    // Division rounds toward zero: -1 gives day 0, remainder -1, so the day becomes -1.
    if (seconds % SecondsPerDay < 0) --day;
    return day;
}

}  // namespace Engine
