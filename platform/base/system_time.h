#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A broken-down date and time in the layout the time-zone records and their
// callers exchange (year, month 1-12, weekday with Sunday 0, day 1-31 ...).
// In a zone's transition date a year of 0 marks a relative rule: `day` is then
// the occurrence 1-5 of `dayOfWeek` in the month, 5 meaning the last one.
struct SystemTime {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t dayOfWeek = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;

    friend bool operator==(const SystemTime&, const SystemTime&) = default;
};

// A time zone as a fixed yearly rule: UTC = local + bias minutes, with the
// standard or daylight bias added while that period is in force. A daylight
// date of month 0 means the zone keeps standard time all year.
struct TimeZoneInfo {
    int32_t bias = 0;
    std::string standardName;
    SystemTime standardDate;
    int32_t standardBias = 0;
    std::string daylightName;
    SystemTime daylightDate;
    int32_t daylightBias = 0;

    friend bool operator==(const TimeZoneInfo&, const TimeZoneInfo&) = default;
};

}  // namespace platform
