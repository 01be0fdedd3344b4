#pragma once

#include <cstdint>

namespace kqoapi {

// A time of day 0..86399 moved by offset seconds around the clock; other values (the missing
// marker among them) are left alone.
inline std::int32_t ShiftTimeOfDay(std::int32_t seconds, std::int32_t offset) {
    constexpr std::int64_t kDaySeconds = 86400;
    if (offset == 0 || seconds < 0 || seconds >= kDaySeconds) return seconds;
    std::int64_t shifted = (static_cast<std::int64_t>(seconds) + offset) % kDaySeconds;
    if (shifted < 0) shifted += kDaySeconds;
    return static_cast<std::int32_t>(shifted);
}

// A (YYYYMMDD, seconds) pair moved by offset seconds across midnight and month ends. Nothing
// happens for a date of 0 or less. A date that isn't a calendar day makes both missing; a valid
// date beside a time outside 0..86399 is kept as it is, since a missing last-trade time must not
// erase the trade date.
void ShiftDateTime(std::int32_t& date, std::int32_t& seconds, std::int32_t offset);

}  // namespace kqoapi
