/*
 * Shifts calendar times between UTC and a zone by way of a count of 100 ns units. Both public
 * conversions run through Convert, which turns the fields into a count, asks GetDaylightState
 * which bias applies at that moment, adds or subtracts it and splits the count into fields again.
 * The state comes from comparing the clock reading with the zone's two yearly transition dates.
 * Nothing is kept between calls.
 */
#include "plotmere/core/time/time_zone_conversion.h"

#include <chrono>

#include "platform/base/time_zone_database.h"

namespace {

using platform::SystemTime;
using platform::TimeZoneInfo;

constexpr int64_t kUnitsPerMs = 10000;
constexpr int64_t kUnitsPerSecond = 1000 * kUnitsPerMs;
constexpr int64_t kUnitsPerDay = 86400 * kUnitsPerSecond;

std::chrono::sys_days Epoch1601() {
    using namespace std::chrono;
    return sys_days{year_month_day{year{1601}, January, day{1}}};
}

uint32_t MonthLength(int32_t year, uint32_t month) {
    using namespace std::chrono;
    return static_cast<unsigned>(
        year_month_day_last{std::chrono::year{year}, month_day_last{std::chrono::month{month}}}
            .day());
}

int32_t Sign(int32_t a, int32_t b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// In a relative date the day field holds an occurrence number from 1 to 5, not a day of the month.
bool IsRelativeOccurrence(const SystemTime& date) {
    return date.day >= 1 && date.day <= 5;
}

}  // namespace

bool SystemTimeToFileTime(const SystemTime& st, int64_t* fileTime) {
    using namespace std::chrono;
    if (st.year < 1601 || st.year > 30827 || st.month < 1 || st.month > 12) return false;
    // Relies on the month check above, because the length of a month outside 1..12 is unspecified.
    // The weekday in the input is neither checked nor used.
    if (st.day < 1 || st.day > MonthLength(st.year, st.month)) return false;
    if (st.hour > 23 || st.minute > 59 || st.second > 59 || st.milliseconds > 999) return false;
    const sys_days date{year_month_day{year{st.year}, month{st.month}, day{st.day}}};
    const int64_t days = (date - Epoch1601()).count();
    *fileTime = days * kUnitsPerDay +
                ((st.hour * 60 + st.minute) * 60 + st.second) * kUnitsPerSecond +
                st.milliseconds * kUnitsPerMs;
    return true;
}

bool FileTimeToSystemTime(int64_t fileTime, SystemTime* st) {
    using namespace std::chrono;
    // Division truncates toward zero, so a negative count would give negative remainders for the
    // time of day. Both failure checks come before the first write, so a failed call leaves the
    // output as it was.
    if (fileTime < 0) return false;
    const int64_t days = fileTime / kUnitsPerDay;
    int64_t rest = fileTime % kUnitsPerDay;
    const sys_days date = Epoch1601() + std::chrono::days{days};
    const year_month_day ymd{date};
    if (static_cast<int>(ymd.year()) > 30827) return false;
    st->year = static_cast<uint16_t>(static_cast<int>(ymd.year()));
    st->month = static_cast<uint16_t>(static_cast<unsigned>(ymd.month()));
    st->day = static_cast<uint16_t>(static_cast<unsigned>(ymd.day()));
    st->dayOfWeek = static_cast<uint16_t>(weekday{date}.c_encoding());
    st->hour = static_cast<uint16_t>(rest / (3600 * kUnitsPerSecond));
    rest %= 3600 * kUnitsPerSecond;
    st->minute = static_cast<uint16_t>(rest / (60 * kUnitsPerSecond));
    rest %= 60 * kUnitsPerSecond;
    st->second = static_cast<uint16_t>(rest / kUnitsPerSecond);
    st->milliseconds = static_cast<uint16_t>(rest % kUnitsPerSecond / kUnitsPerMs);
    return true;
}

// The fields are compared from month down to second, and the first difference decides.
// Milliseconds are ignored, so any moment within the transition's second counts as being at it. A
// non-zero transition year only marks the day as a day of the month; the year itself isn't
// compared.
int32_t CompareToTransition(const SystemTime& time, const SystemTime& transition) {
    if (time.month != transition.month) return Sign(time.month, transition.month);
    int32_t day = transition.day;
    if (transition.year == 0) {
        // Finds the month's first day with the wanted weekday from the time's own date and
        // weekday; the 6 keeps the sum from going negative. For Friday 15 March 2024 and the
        // second Sunday, (15 + 0 - 5 + 6) % 7 + 1 = 3, and adding 7 gives the 10th.
        const int32_t first = (time.day + transition.dayOfWeek - time.dayOfWeek + 6) % 7 + 1;
        day = first + 7 * (transition.day - 1);
        // Occurrence 5 means the last one, wherever it falls.
        if (day > static_cast<int32_t>(MonthLength(time.year, time.month))) day -= 7;
    }
    if (time.day != day) return Sign(time.day, day);
    if (time.hour != transition.hour) return Sign(time.hour, transition.hour);
    if (time.minute != transition.minute) return Sign(time.minute, transition.minute);
    return Sign(time.second, transition.second);
}

// With isLocal the count already is the wall clock and serves both comparisons as it stands.
// Otherwise each transition needs its own clock: with bias 300, standard bias 0 and daylight bias
// -60, the count moves back 240 minutes for the standard date and 300 for the daylight date.
DaylightState GetDaylightState(const TimeZoneInfo& zone, int64_t fileTime, bool isLocal) {
    if (zone.daylightDate.month == 0) return kDaylightNone;
    const bool relative =
        IsRelativeOccurrence(zone.standardDate) && IsRelativeOccurrence(zone.daylightDate);
    if (zone.standardDate.month == 0 || (zone.standardDate.year == 0 && !relative))
        return kDaylightInvalidZone;
    int64_t forStandard = fileTime;
    int64_t forDaylight = fileTime;
    if (!isLocal) {
        // The standard transition is given in daylight time, the daylight one in standard time.
        forStandard -= (int64_t{zone.bias} + zone.daylightBias) * kFileTimeUnitsPerMinute;
        forDaylight -= (int64_t{zone.bias} + zone.standardBias) * kFileTimeUnitsPerMinute;
    }
    SystemTime standardClock, daylightClock;
    // A count less than the bias away from the start of 1601 can turn negative here, and is then
    // reported as an invalid zone.
    if (!FileTimeToSystemTime(forStandard, &standardClock) ||
        !FileTimeToSystemTime(forDaylight, &daylightClock))
        return kDaylightInvalidZone;
    // The transition moment itself already belongs to the new state, hence < here and >= below.
    // For a local time in a northern zone this puts both the skipped and the repeated hour in
    // daylight time.
    const bool beforeStandard = CompareToTransition(standardClock, zone.standardDate) < 0;
    const bool afterDaylight = CompareToTransition(daylightClock, zone.daylightDate) >= 0;
    // Northern zones keep daylight time inside the year, southern ones across its turn.
    const bool daylight = zone.daylightDate.month < zone.standardDate.month
                              ? beforeStandard && afterDaylight
                              : beforeStandard || afterDaylight;
    return daylight ? kDaylightDaylight : kDaylightStandard;
}

namespace {

// Minutes to add to local time for UTC in the given state.
int64_t BiasIn(const TimeZoneInfo& zone, DaylightState state) {
    if (state == kDaylightDaylight) return int64_t{zone.bias} + zone.daylightBias;
    if (state == kDaylightStandard) return int64_t{zone.bias} + zone.standardBias;
    // A zone without daylight time uses the bare bias; its standard bias is left out.
    return zone.bias;
}

bool Convert(const TimeZoneInfo* zone, const SystemTime& in, bool inIsLocal, SystemTime* out) {
    TimeZoneInfo local;
    // The copy lives until the function returns, so the pointer to it stays valid for both uses
    // below.
    if (!zone) {
        local = platform::LocalTimeZone();
        zone = &local;
    }
    int64_t fileTime;
    if (!SystemTimeToFileTime(in, &fileTime)) return false;
    const DaylightState state = GetDaylightState(*zone, fileTime, inIsLocal);
    if (state == kDaylightInvalidZone) return false;
    // The bias is what local time lacks to UTC, so it is added toward UTC and subtracted toward
    // local time: with 300 - 60 = 240 minutes, 12:00 UTC becomes 8:00. The input is no longer read
    // at this point, so in and out may be the same object.
    const int64_t shift = BiasIn(*zone, state) * kFileTimeUnitsPerMinute;
    return FileTimeToSystemTime(inIsLocal ? fileTime + shift : fileTime - shift, out);
}

}  // namespace

bool UtcToLocalTime(const TimeZoneInfo* zone, const SystemTime& utc, SystemTime* local) {
    return Convert(zone, utc, false, local);
}

bool LocalToUtcTime(const TimeZoneInfo* zone, const SystemTime& local, SystemTime* utc) {
    return Convert(zone, local, true, utc);
}
