#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/local_time.h"

// The adapter's time base: a signed 32-bit count of seconds since 1970-01-01 00:00 of a calendar
// date and time taken as they are, without zone or daylight saving (local wall-clock times are
// stored as if they were UTC). Every year divisible by 4 is a leap year, which holds for every
// year the base can reach.
namespace zeb {

// What MakeTimeValue gives for a date it can't represent.
inline constexpr std::int32_t kBadTime = -1;

// The time value of a date and time. The year must lie in 1969 to 2039; a month outside 1 to
// 12 rolls into the year (13 is January of the next year, 0 December of the previous one) and
// the rolled year must lie in that range too. Day, hour, minute and second are not
// range-checked (day 0 is the last day of the previous month). kBadTime for a year out of
// range or a result that doesn't fit in 32 bits; note that 1969-12-31 23:59:59 is -1 as well.
std::int32_t MakeTimeValue(std::int32_t year, std::int32_t month, std::int32_t day,
                           std::int32_t hour, std::int32_t minute, std::int32_t second);

struct TimeParts {
    std::int32_t year = 0;    // four digits
    std::int32_t month = 0;   // 1..12
    std::int32_t day = 0;     // 1..31
    std::int32_t hour = 0;    // 0..23
    std::int32_t minute = 0;  // 0..59
    std::int32_t second = 0;  // 0..59
};

// The date and time of a time value; nullopt for a negative one.
std::optional<TimeParts> SplitTimeValue(std::int32_t time);

// 00:00 of a date written as the number YYYYMMDD (month and day roll as MakeTimeValue's do).
std::int32_t TimeValueOfDate(std::int32_t yyyymmdd);

// A local wall-clock reading of the platform as a time value.
std::int32_t TimeValueOfLocal(const platform::LocalTime& local);

// The local wall-clock time now (platform::LocalNow, which tests pin).
std::int32_t TimeValueNow();

}  // namespace zeb
