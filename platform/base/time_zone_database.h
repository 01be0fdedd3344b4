#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/system_time.h"

namespace platform {

// The rule of a zone of the system's time-zone database in force during the
// given year, as a yearly record: its two transitions expressed as "occurrence
// n of a weekday in a month" at a local time. An empty zone name means the
// process's local zone. A zone without daylight time that year, or with a
// transition pattern no yearly rule can express, gets its year-end offset and
// no daylight dates. A name the database doesn't know reads as UTC, as the C
// library takes it.
TimeZoneInfo ZoneRuleForYear(const std::string& zone, int year);

// The offsets (seconds east of UTC) of a named zone at the given UTC instants,
// as the system's C library computes them from the database. Switches the
// process's zone while it runs: meant for diagnostics and tests, not for use
// beside other threads reading local time.
std::vector<int32_t> UtcOffsetsInZone(const std::string& zone, std::span<const int64_t> utc);

// The local zone: the rule of the current year (today's year, see wall_clock.h).
TimeZoneInfo LocalTimeZone();

// Tests pin the local zone to a record; nullopt returns to the system's zone.
void SetLocalTimeZoneForTesting(std::optional<TimeZoneInfo> zone);

}  // namespace platform
