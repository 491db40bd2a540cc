/*
 * Checks a wall clock that either follows the system or is pinned to a set time and carried
 * forward by an elapsed-time source. The fixture supplies that source from a plain variable, so a
 * test moves time by assignment. Source and pin are both static and have to be undone after each
 * test.
 */
#include "engine/platform/WallClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

using Engine::WallClock;

namespace {

// The clock pinned over an elapsed time the test moves; the system clock again afterwards.
struct WallClockTest : ::testing::Test {
    // The source reads this member at each call, so assigning to it moves the clock at once.
    double elapsed = 0;
    void SetUp() override {
        WallClock::SetElapsedSource([this] { return elapsed; });
    }
    // The source captures this fixture and must be removed before the fixture is destroyed.
    void TearDown() override {
        WallClock::SetElapsedSource(nullptr);
        WallClock::UseSystemClock();
    }
};

std::int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

TEST_F(WallClockTest, APinnedClockAdvancesInWholeSecondsOfElapsedTimeAndMovesBothWays) {
    // A start of 10.75 shows that seconds are counted from the moment of Set, not from whole
    // values of the source: 11.7 - 10.75 = 0.95 adds 0, 11.75 - 10.75 = 1 adds 1.
    elapsed = 10.75;
    WallClock::Set(1700000000);
    EXPECT_TRUE(WallClock::IsPinned());
    EXPECT_EQ(WallClock::Now(), 1700000000);
    elapsed = 11.7;
    EXPECT_EQ(WallClock::Now(), 1700000000) << "0.95 s is not a whole second";
    elapsed = 11.75;
    EXPECT_EQ(WallClock::Now(), 1700000001);
    WallClock::Add(-3600);
    EXPECT_EQ(WallClock::Now(), 1699996401);
    // 5 lies before the 10.75 at which the clock was set. The negative difference counts as 0,
    // leaving 1700000000 - 3600.
    elapsed = 5;  // a source that steps back does not take the clock with it
    EXPECT_EQ(WallClock::Now(), 1699996400);

    // Past January 2038 and to the end of the range without wrapping.
    WallClock::Set(std::int64_t{1} << 31);
    EXPECT_EQ(WallClock::Now(), 2147483648);
    // The sum would overflow 64 bits, so it stops at the maximum.
    WallClock::Add(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(WallClock::Now(), std::numeric_limits<std::int64_t>::max());
}

TEST_F(WallClockTest, ANewElapsedSourceKeepsThePinnedReading) {
    WallClock::Set(500);
    elapsed = 3;
    double other = 1000;
    // The swap keeps the reading of 503 and counts on from the new source's 1000, so 1002 gives
    // 505.
    const auto previous = WallClock::SetElapsedSource([&other] { return other; });
    EXPECT_EQ(WallClock::Now(), 503);
    other = 1002;
    EXPECT_EQ(WallClock::Now(), 505);
    // Put back before `other` goes out of scope, since the lambda holds a reference to it.
    WallClock::SetElapsedSource(previous);
}

TEST_F(WallClockTest, UnpinnedItIsTheSystemClockPlusWhatWasAdded) {
    WallClock::UseSystemClock();
    EXPECT_FALSE(WallClock::IsPinned());
    // The two clocks are read one after the other and a second may turn in between, hence the
    // tolerance of 2.
    EXPECT_NEAR(static_cast<double>(WallClock::Now()), static_cast<double>(SystemNow()), 2);
    WallClock::Add(86400);
    EXPECT_NEAR(static_cast<double>(WallClock::Now()), static_cast<double>(SystemNow() + 86400), 2);
    WallClock::UseSystemClock();
    EXPECT_NEAR(static_cast<double>(WallClock::Now()), static_cast<double>(SystemNow()), 2);
}

TEST(WallClockDay, DaysChangeAtMidnightUtc) {
    struct Case {
        std::int64_t seconds, day;
    };
    // Days are rounded down, not towards zero: -1 / 86400 is 0 in C++, yet one second before the
    // epoch belongs to day -1. 19676 * 86400 = 1700006400, so that second opens a new day.
    const Case cases[] = {
        {0, 0},
        {86399, 0},
        {86400, 1},
        {1700006399, 19675},
        {1700006400, 19676},
        {-1, -1},
        {-86400, -1},
        {-86401, -2},
        {std::int64_t{1} << 40, (std::int64_t{1} << 40) / 86400},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WallClock::DayOf(c.seconds), c.day) << c.seconds;
}
