#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/time_zone_database.h"
#include "platform/base/wall_clock.h"
#include "plotmere/core/sessions/trading_session.h"

inline CTradingSession Session(const char* name, const char* symbol, int32_t type, int32_t start,
                               int32_t end) {
    CTradingSession s;
    s.name = name;
    s.autoSymbol = symbol;
    s.autoType = type;
    s.start = start;
    s.end = end;
    return s;
}

// The local zone as the zone's rule of that year, and "now" that moment:
// session conversions go through today's rules of both zones.
inline void PinLocalClock(const char* zone, const platform::SystemTime& now) {
    platform::SetLocalTimeZoneForTesting(platform::ZoneRuleForYear(zone, now.year));
    platform::SetLocalNowForTesting(now);
}

inline void UnpinLocalClock() {
    platform::SetLocalNowForTesting(std::nullopt);
    platform::SetLocalTimeZoneForTesting(std::nullopt);
}
