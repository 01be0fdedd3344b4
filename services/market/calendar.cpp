/*
 * Converts between YYYYMMDD dates, day numbers counted from 1970-01-01 and local wall-clock
 * moments. DaysFromCivil and DateOfDay both work in 400-year eras of 146097 days, with years
 * starting in March so that a leap day comes last. ToLocalMoment uses these conversions to work
 * out the date and the UTC offset.
 */
#include "services/market/calendar.h"

#include "platform/base/local_time.h"

namespace market {
namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

int64_t DayNumber(int32_t yyyymmdd) {
    return DaysFromCivil(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

int32_t DateOfDay(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    const int64_t y = yoe + era * 400 + (m <= 2);
    return static_cast<int32_t>(y * 10000 + m * 100 + d);
}

int Weekday(int64_t dayNumber) {
    // Day 0 was a Thursday: (0 + 11) % 7 = 4. Adding 11 instead of 4 keeps the sum positive for
    // days before 1970, whose remainder can be as low as -6.
    return static_cast<int>(((dayNumber % 7) + 11) % 7);
}

LocalMoment ToLocalMoment(int64_t utcSeconds) {
    LocalMoment moment;
    moment.utcSeconds = utcSeconds;
    const auto local = platform::ToLocalTime(utcSeconds);
    if (!local) {
        // Without a zone the wall clock is UTC.
        const int64_t day = (utcSeconds >= 0 ? utcSeconds : utcSeconds - 86399) / 86400;
        moment.date = DateOfDay(day);
        // The day was rounded down, so this stays within 0 to 86399: -1 gives day -1 and second
        // 86399.
        moment.secondsOfDay = static_cast<int32_t>(utcSeconds - day * 86400);
        return moment;
    }
    moment.date = local->year * 10000 + local->month * 100 + local->day;
    moment.secondsOfDay = local->hour * 3600 + local->minute * 60 + local->second;
    // The wall clock is read as if it were UTC, so the difference is the offset: 02:00 local at
    // 00:00 UTC gives 7200.
    const int64_t localSeconds = DayNumber(moment.date) * 86400 + moment.secondsOfDay;
    moment.utcOffset = static_cast<int32_t>(localSeconds - utcSeconds);
    return moment;
}

}  // namespace market
