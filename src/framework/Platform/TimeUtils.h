#pragma once

#include <chrono>
#include <cstdint>

namespace Halvorin {

// Conversions between date-times and Unix epoch values. An instant is a system_clock time
// point (UTC); a local date-time is a wall-clock reading in the device's time zone. Values are
// truncated toward zero, so -1.5 s gives -1 s.
class TimeUtils {
public:
    static std::int64_t ConvertDateTimeToEpochSeconds(std::chrono::system_clock::time_point time);
    static std::int64_t ConvertDateTimeToEpochSeconds(
        std::chrono::local_time<std::chrono::milliseconds> time);
    static std::int64_t ConvertDateTimeToEpochMilliSeconds(
        std::chrono::system_clock::time_point time);
    static std::int64_t ConvertDateTimeToEpochMilliSeconds(
        std::chrono::local_time<std::chrono::milliseconds> time);

    // The local wall-clock reading of the instant. Throws std::out_of_range past what the C
    // library's calendar can represent.
    static std::chrono::local_seconds ConvertEpochSecondsToLocalDateTime(std::int64_t seconds);
};

}  // namespace Halvorin
