/*
 * Steps a bar series from one bar's start to the next in 64-bit seconds. NextBarTime picks the
 * rule by interval code: months, weeks and days go to helpers built on Weekday and DayStart, while
 * minute bars are checked against the session window.
 */
#include "zeb/bars/bar_clock.h"

#include <algorithm>

#include "zeb/time/time_value.h"

namespace zeb {
namespace {

constexpr int kSunday = 0;
constexpr int kMonday = 1;
constexpr int kFriday = 5;
constexpr int kSaturday = 6;

// Rounds down where plain division rounds towards zero, so times before 1970 land in the right
// day: -1 by 86400 gives -1, not 0.
std::int64_t FloorDiv(std::int64_t value, std::int64_t by) {
    return value / by - (value % by < 0 ? 1 : 0);
}

// Days to the next trading day: Monday after a Friday or Saturday.
std::int64_t DaysToNextTradingDay(std::int64_t time) {
    switch (Weekday(time)) {
        case kFriday:
            return 3;
        case kSaturday:
            return 2;
        default:
            return 1;
    }
}

std::int64_t NextMonth(std::int64_t b) {
    const auto parts =
        b >= 0 && b <= INT32_MAX ? SplitTimeValue(static_cast<std::int32_t>(b)) : std::nullopt;
    // A time that can't be split moves on one day, so the result is still later than b.
    if (!parts) return b + kSecondsPerDay;
    const std::int32_t next = MakeTimeValue(parts->year, parts->month + 1, 1, 0, 0, 0);
    return next == kBadTime ? kNever : next;
}

std::int64_t NextWeek(std::int64_t b) {
    // Monday becomes 0 and Sunday 6: a Wednesday (3) gives 2, so the next Monday is 5 days on.
    const int sinceMonday = (Weekday(b) + 6) % 7;
    return DayStart(b) + (7 - sinceMonday) * kSecondsPerDay;
}

std::int64_t NextDay(std::int64_t b, std::int64_t t) {
    return std::max(b + DaysToNextTradingDay(b) * kSecondsPerDay, DayStart(t));
}

}  // namespace

int Weekday(std::int64_t time) {
    // The second + 7 lifts a negative remainder: day -5 gives -1, then 6, a Saturday.
    return static_cast<int>((FloorDiv(time, kSecondsPerDay) + 4) % 7 + 7) % 7;
}

std::int64_t DayStart(std::int64_t time) {
    return FloorDiv(time, kSecondsPerDay) * kSecondsPerDay;
}

SessionWindow SessionWindow::Of(std::int32_t start, std::int32_t end) {
    if (start == end) return {0, 86400};
    return {std::clamp(start, 0, 86400), std::clamp(end, 0, 86400)};
}

bool SessionWindow::Contains(std::int32_t secondOfDay) const {
    // The end is exclusive, so a bar starting there belongs to no session.
    if (start < end) return secondOfDay >= start && secondOfDay < end;
    return secondOfDay >= start || secondOfDay < end;
}

std::int64_t BarCalendar::NextBarTime(std::int64_t b, std::int64_t t) const {
    std::int64_t next;
    if (interval == -3) {
        next = NextMonth(b);
    } else if (interval == -2) {
        next = NextWeek(b);
    } else if (interval < 1) {
        next = NextDay(b, t);
    } else {
        const std::int64_t x = b + std::int64_t{interval} * 60;
        const std::int64_t d = x - DayStart(x);
        std::int64_t sessionStart = x;
        // Session 34200 to 57600, 5-minute bar at 57300: x falls on 57600, the end, so the next
        // bar opens a later session.
        if (!session.AcrossMidnight() && d >= session.end) {
            std::int64_t day = DayStart(t);
            if (day == DayStart(x)) day += DaysToNextTradingDay(day) * kSecondsPerDay;
            sessionStart = day + session.start;
        } else if (session.AcrossMidnight() && d >= session.end && d < session.start) {
            // A trade after midnight trades in the session begun the evening before.
            const std::int64_t tradeDay = DayStart(t);
            const bool afterMidnight = t - tradeDay < session.end;
            sessionStart = tradeDay - (afterMidnight ? kSecondsPerDay : 0) + session.start;
        }
        // A trade in b's own session, or one before it, gets no bar of an earlier session.
        next = sessionStart > b ? sessionStart : x;
    }
    return next > INT32_MAX ? kNever : next;
}

}  // namespace zeb
