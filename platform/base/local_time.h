#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A wall-clock reading in the local time zone, taken from the system's time-zone database.
struct LocalTime {
    int year = 0;
    int month = 0;    // 1..12
    int day = 0;      // 1..31
    int hour = 0;     // 0..23
    int minute = 0;   // 0..59
    int second = 0;   // 0..60
    int weekday = 0;  // 0 = Sunday
    int yearDay = 0;  // 0..365
    bool daylight = false;
};

// Seconds since 1970-01-01 UTC to local time; nullopt when the system can't convert it.
std::optional<LocalTime> ToLocalTime(std::int64_t utcSeconds);

// Seconds since 1970-01-01 UTC of a local wall-clock date and time (year, month, day, hour,
// minute, second; the rest is ignored). Fields past their range roll over (hour 24 is 00:00 of
// the next day); a time that a daylight-saving change skips or repeats gets one of the instants
// around it. nullopt when the system can't convert it. Safe beside other threads' conversions.
std::optional<std::int64_t> LocalToUtcSeconds(const LocalTime& local);

// strftime of the local time; an empty text when the time can't be converted or the result
// doesn't fit in 255 characters.
std::string FormatLocalTime(std::int64_t utcSeconds, const char* format);

// Seconds since 1970-01-01 UTC from the system clock.
std::int64_t UtcNowSeconds();

}  // namespace platform
