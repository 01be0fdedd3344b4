/*
 * Works out the time span to ask for so that a history reply can fill a wanted number of bars.
 * Daily and longer intervals turn the bar count into calendar days back from now and send dates as
 * text. Minute intervals turn it into trading days by way of the bars one session holds, step back
 * over weekends from today, and send the session's start and end as UTC seconds.
 */
#include "zeb/bars/history_request.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/local_time.h"
#include "zeb/text/interval_text.h"
#include "zeb/time/time_value.h"

namespace zeb {
namespace {

// Clamping makes a look-back that reaches past the time base start at its first date instead of at
// a negative time.
std::string DateText(std::int64_t time) {
    const auto parts =
        SplitTimeValue(static_cast<std::int32_t>(std::clamp<std::int64_t>(time, 0, INT32_MAX)));
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", parts->year, parts->month, parts->day);
    return text;
}

// Bars of `minutes` in `seconds`, rounded up: (x + k - 1) / k of whole minutes.
std::int64_t BarsIn(std::int64_t seconds, std::int64_t minutes) {
    return (seconds / 60 + minutes - 1) / minutes;
}

// Seconds within the minute are dropped: 34230 gives 9:30.
std::optional<std::int64_t> UtcOf(std::int64_t day, std::int32_t secondOfDay) {
    const auto date = SplitTimeValue(static_cast<std::int32_t>(day));
    if (!date) return std::nullopt;
    platform::LocalTime local;
    local.year = date->year;
    local.month = date->month;
    local.day = date->day;
    local.hour = secondOfDay / 3600;
    local.minute = secondOfDay % 3600 / 60;
    return platform::LocalToUtcSeconds(local);
}

}  // namespace

DailyHistoryRequest MakeDailyHistoryRequest(int interval, std::int32_t barCount, std::int32_t now) {
    DailyHistoryRequest request;
    // A negative count asks for no bars, and 64 bits keep the products below from overflowing.
    const std::int64_t n = std::max<std::int64_t>(barCount, 0);
    if (interval == kMonthly) {
        request.lookBackDays = n * 31;
        request.periodicity = 7;
    } else if (interval == kWeekly) {
        request.lookBackDays = n * 7;
        request.periodicity = 6;
    } else {
        // Five bars take seven calendar days, and 5 more days make up for the remainder the
        // division drops: 12 bars give 12 / 5 * 7 + 5 = 19 days.
        request.lookBackDays = n / 5 * 7 + 5;
        request.periodicity = 1;
    }
    request.startDate = DateText(now - request.lookBackDays * kSecondsPerDay);
    request.endDate = DateText(now);
    return request;
}

std::optional<IntradayHistoryRequest> MakeIntradayHistoryRequest(
    int minutes, SessionWindow session, std::int32_t barCount, const platform::SystemTime& today) {
    IntradayHistoryRequest request;
    const std::int64_t k = std::max(minutes, 1);
    // A session whose start isn't before its end runs over midnight and is counted in two parts:
    // 18:00 to 17:00 in 60-minute bars is 6 + 17 = 23. Equal start and end count as a whole day.
    const std::int64_t perDay =
        session.start < session.end
            ? BarsIn(session.end - session.start, k)
            : BarsIn(kSecondsPerDay - session.start, k) + BarsIn(session.end, k);
    // A session shorter than a minute still holds a bar: D = 0 would divide by zero.
    request.barsPerDay = static_cast<std::int32_t>(std::clamp<std::int64_t>(perDay, 1, INT32_MAX));
    const std::int64_t n = std::max<std::int64_t>(barCount, 0);
    const std::int64_t days = (n + request.barsPerDay - 1) / request.barsPerDay;
    // One below INT32_MAX leaves room for the extra weekday added next.
    request.daysNeeded = static_cast<std::int32_t>(std::min<std::int64_t>(days, INT32_MAX - 1));
    request.weekdaysBack = request.daysNeeded + 1;

    const std::int64_t todayStart = MakeTimeValue(today.year, today.month, today.day, 0, 0, 0);
    if (todayStart == kBadTime) return std::nullopt;
    std::int64_t day = todayStart;
    // Never before the time base's first day.
    for (std::int32_t counted = 0; counted < request.weekdaysBack && day >= kSecondsPerDay;) {
        // Stepping back before counting leaves today out. With 4 weekdays to go from a Wednesday,
        // the walk counts Tuesday, Monday, Friday and Thursday, and starts there.
        day -= kSecondsPerDay;
        const int weekday = Weekday(day);
        if (weekday >= 1 && weekday <= 5) ++counted;
    }
    const auto start = UtcOf(day, session.start);
    const auto end = UtcOf(todayStart, session.end);
    if (!start || !end) return std::nullopt;
    request.start = *start;
    request.end = *end;
    return request;
}

}  // namespace zeb
