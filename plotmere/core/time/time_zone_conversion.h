#pragma once

#include <cstdint>

#include "platform/base/system_time.h"

// Conversions between UTC and a zone's local time by an explicit yearly rule,
// working in file-time units (100 ns since 1601-01-01).

inline constexpr int64_t kFileTimeUnitsPerMinute = 600000000;

enum DaylightState : int32_t {
    kDaylightInvalidZone = -1,  // the zone's dates can't be interpreted
    kDaylightNone = 0,          // the zone has no daylight time
    kDaylightStandard = 1,
    kDaylightDaylight = 2,
};

// Below 0, 0 or above 0 as the time is before, at or after the transition
// date of its own year (a relative date counted as occurrence n of a weekday,
// 5 for the month's last one).
int32_t CompareToTransition(const platform::SystemTime& time,
                            const platform::SystemTime& transition);

DaylightState GetDaylightState(const platform::TimeZoneInfo& zone, int64_t fileTime, bool isLocal);

// A null zone is the local one. Return false when the zone is invalid or the
// time isn't a valid date and time.
bool UtcToLocalTime(const platform::TimeZoneInfo* zone, const platform::SystemTime& utc,
                    platform::SystemTime* local);
bool LocalToUtcTime(const platform::TimeZoneInfo* zone, const platform::SystemTime& local,
                    platform::SystemTime* utc);

// File time of a calendar date and time; false for fields out of range.
bool SystemTimeToFileTime(const platform::SystemTime& st, int64_t* fileTime);
// Date, time and weekday of a file time; false before 1601 or after 30827.
bool FileTimeToSystemTime(int64_t fileTime, platform::SystemTime* st);
