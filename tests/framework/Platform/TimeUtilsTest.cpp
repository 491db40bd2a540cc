#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "framework/Platform/TimeUtils.h"

namespace {

using Halvorin::TimeUtils;
using namespace std::chrono;

// Runs the test in a fixed time zone, without depending on the machine's zone database: the
// POSIX string "XYZ-7" is seven hours east of UTC, all year.
class TimeUtilsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) _previousTz = tz;
        setenv("TZ", "XYZ-7", 1);
        tzset();
    }
    void TearDown() override {
        if (_previousTz) {
            setenv("TZ", _previousTz->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    std::optional<std::string> _previousTz;
};

TEST_F(TimeUtilsFixture, InstantsToEpochValues) {
    const sys_days day = 2024y / March / 10;
    const auto instant = day + 13h + 5min + 7s + 250ms;
    EXPECT_EQ(TimeUtils::ConvertDateTimeToEpochSeconds(instant), 1710075907);
    EXPECT_EQ(TimeUtils::ConvertDateTimeToEpochMilliSeconds(instant), 1710075907250);
    // Truncated toward zero on both sides of the epoch.
    EXPECT_EQ(TimeUtils::ConvertDateTimeToEpochSeconds(sys_time<milliseconds>{-1500ms}), -1);
    EXPECT_EQ(TimeUtils::ConvertDateTimeToEpochMilliSeconds(sys_time<microseconds>{-1500us}), -1);
}

TEST_F(TimeUtilsFixture, EpochToLocalAndBack) {
    EXPECT_EQ(TimeUtils::ConvertEpochSecondsToLocalDateTime(0),
              local_days{1970y / January / 1} + 7h);
    const local_seconds local = TimeUtils::ConvertEpochSecondsToLocalDateTime(1710075907);
    EXPECT_EQ(local, local_days{2024y / March / 10} + 20h + 5min + 7s);
    EXPECT_EQ(TimeUtils::ConvertDateTimeToEpochSeconds(local), 1710075907);
    EXPECT_EQ(TimeUtils::ConvertDateTimeToEpochMilliSeconds(local + 999ms), 1710075907999);
}

}  // namespace
