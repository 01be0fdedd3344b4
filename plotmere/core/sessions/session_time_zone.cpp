/*
 * Shifts a window's two ends separately between Eastern and local time, each by way of UTC.
 */
#include "plotmere/core/sessions/session_time_zone.h"

#include "platform/base/wall_clock.h"
#include "plotmere/core/time/eastern_time_zone.h"
#include "plotmere/core/time/time_zone_conversion.h"

namespace {

using platform::SystemTime;
using platform::TimeZoneInfo;

// `from` and `to` are zones, null for the local one.
void Convert(int32_t& value, const TimeZoneInfo* from, const TimeZoneInfo* to) {
    // Negative values mean automatic and are no time of day.
    if (value < 0) return;
    int64_t day;
    if (!SystemTimeToFileTime(platform::Today(), &day)) return;
    SystemTime clock, utc, converted;
    const int64_t minutes = value / 60;
    if (!FileTimeToSystemTime(day + minutes * kFileTimeUnitsPerMinute, &clock)) return;
    if (!LocalToUtcTime(from, clock, &utc) || !UtcToLocalTime(to, utc, &converted)) return;
    // The date is dropped, so results wrap at midnight. With local time an hour behind Eastern,
    // 34200 (9:30) becomes 30600 (8:30), and 1800 (0:30) becomes 84600 (23:30).
    value = (converted.hour * 60 + converted.minute) * 60;
}

}  // namespace

void ConvertSessionToLocal(int32_t& start, int32_t& end) {
    const TimeZoneInfo eastern = GetEasternTimeZone();
    Convert(start, &eastern, nullptr);
    Convert(end, &eastern, nullptr);
}

void ConvertSessionToEastern(int32_t& start, int32_t& end) {
    const TimeZoneInfo eastern = GetEasternTimeZone();
    Convert(start, nullptr, &eastern);
    Convert(end, nullptr, &eastern);
}
