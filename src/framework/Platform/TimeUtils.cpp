/*
 * Converts between date-times and Unix epoch numbers. Instants need just a change of unit, since
 * system_clock already counts from the epoch, while local readings go through the C library's
 * calendar, which applies the device's time zone. Both local overloads share one helper that works
 * in milliseconds.
 */
#include "framework/Platform/TimeUtils.h"

#include <ctime>
#include <stdexcept>
#include <string>

namespace Halvorin {

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The instant a local wall-clock reading stands for, in milliseconds since the epoch. An hour
// that occurs twice when clocks go back is read as the C library chooses.
std::int64_t LocalToEpochMilliseconds(std::chrono::local_time<milliseconds> time) {
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date{day};
    // The day is a floor, so the remainder is not negative even before 1970.
    const std::chrono::hh_mm_ss<milliseconds> clock{time - day};
    std::tm fields{};
    // tm counts years from 1900 and months from 0: March 2024 goes in as 124 and 2.
    fields.tm_year = static_cast<int>(date.year()) - 1900;
    fields.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    fields.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    fields.tm_hour = static_cast<int>(clock.hours().count());
    fields.tm_min = static_cast<int>(clock.minutes().count());
    fields.tm_sec = static_cast<int>(clock.seconds().count());
    // Negative makes mktime work out whether daylight saving applies on that date; 0 would declare
    // the reading to be standard time.
    fields.tm_isdst = -1;
    const std::time_t whole = std::mktime(&fields);
    // tm holds no fractions, so they are added back here: 1.5 s before the epoch is whole = -2
    // plus 500 ms, giving -1500.
    return static_cast<std::int64_t>(whole) * 1000 + clock.subseconds().count();
}

}  // namespace

std::int64_t TimeUtils::ConvertDateTimeToEpochSeconds(std::chrono::system_clock::time_point time) {
    return duration_cast<seconds>(time.time_since_epoch()).count();
}

std::int64_t TimeUtils::ConvertDateTimeToEpochSeconds(std::chrono::local_time<milliseconds> time) {
    return LocalToEpochMilliseconds(time) / 1000;
}

std::int64_t TimeUtils::ConvertDateTimeToEpochMilliSeconds(
    std::chrono::system_clock::time_point time) {
    return duration_cast<milliseconds>(time.time_since_epoch()).count();
}

std::int64_t TimeUtils::ConvertDateTimeToEpochMilliSeconds(
    std::chrono::local_time<milliseconds> time) {
    return LocalToEpochMilliseconds(time);
}

std::chrono::local_seconds TimeUtils::ConvertEpochSecondsToLocalDateTime(std::int64_t seconds) {
    const auto whole = static_cast<std::time_t>(seconds);
    std::tm fields{};
    // The comparison catches values that a time_t narrower than 64 bits would cut; localtime_r
    // answers null when the year does not fit in tm.
    if (static_cast<std::int64_t>(whole) != seconds || localtime_r(&whole, &fields) == nullptr) {
        throw std::out_of_range("Cannot convert " + std::to_string(seconds) +
                                " epoch seconds to a local date-time");
    }
    const std::chrono::local_days day{std::chrono::year{fields.tm_year + 1900} /
                                      std::chrono::month{static_cast<unsigned>(fields.tm_mon + 1)} /
                                      std::chrono::day{static_cast<unsigned>(fields.tm_mday)}};
    return day + std::chrono::hours{fields.tm_hour} + std::chrono::minutes{fields.tm_min} +
           std::chrono::seconds{fields.tm_sec};
}

}  // namespace Halvorin
