/*
 * Checks the clock arithmetic of bar series: which seconds of a day a session takes in, and when
 * the bar after a given one begins. Both tests walk a table of cases, and each failure prints
 * values or a name that identify its row. Times are built from December 2026 dates unless a row
 * gives another month, so the weekday behind each expectation can be worked out from the 7th being
 * a Monday.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "zeb/bars/bar_clock.h"
#include "zeb/time/time_value.h"

namespace zeb {
namespace {

// 2026-12-07 is a Monday, 2026-12-11 a Friday.
std::int64_t At(int day, int hour = 0, int minute = 0, int month = 12, int year = 2026) {
    // The day leads and month and year trail with defaults: At(8, 15, 55) is Tuesday 15:55, At(30,
    // 0, 0, 1) is midnight on 30 January.
    return MakeTimeValue(year, month, day, hour, minute, 0);
}

constexpr SessionWindow kDay{34200, 57600};       // 09:30 to 16:00
// An end below the start makes the window run through midnight: 3600 (01:00) is inside, 30000
// (08:20) is not.
constexpr SessionWindow kOvernight{64800, 7200};  // 18:00 to 02:00
constexpr SessionWindow kWholeDay{0, 86400};

TEST(BarClock, SessionWindows) {
    // Equal bounds mean the whole day, not an empty session.
    EXPECT_EQ(SessionWindow::Of(0, 0).end, 86400);
    EXPECT_EQ(SessionWindow::Of(36000, 36000).start, 0);
    EXPECT_EQ(SessionWindow::Of(-60, 90000).start, 0);
    EXPECT_EQ(SessionWindow::Of(-60, 90000).end, 86400);
    struct Case {
        SessionWindow session;
        std::int32_t second;
        bool inside;
    };
    // The start belongs to the session and the end doesn't: 34200 is in, 57600 is out.
    const Case cases[] = {
        {kDay, 34140, false},      {kDay, 34200, true},        {kDay, 57540, true},
        {kDay, 57600, false},      {kOvernight, 64800, true},  {kOvernight, 3600, true},
        {kOvernight, 7200, false}, {kOvernight, 30000, false}, {kWholeDay, 86340, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.session.Contains(c.second), c.inside) << c.session.start << " " << c.second;
}

TEST(BarClock, NextBarTimeTable) {
    struct Case {
        const char* name;
        // Positive values are minutes; -1 to -5 are daily, weekly, monthly, quarterly and yearly.
        int interval;
        SessionWindow session;
        // The series' latest bar, then the trade that arrives after it, then the expected time of
        // the following bar.
        std::int64_t bar;
        std::int64_t trade;
        std::int64_t next;
    };
    // For a five-minute bar at 15:55, the next step is 16:00, already outside kDay, so the
    // following bar is the next weekday's 09:30. The last row starts just below INT_MAX and
    // expects kNever instead of a wrapped time.
    const Case cases[] = {
        {"daily: the next day", -1, kWholeDay, At(7), At(7, 12), At(8)},
        {"daily: Friday to Monday", -1, kWholeDay, At(11), At(11, 15), At(14)},
        // Written as three days on, which let Monday's trades update Saturday's bar.
        {"daily: Saturday to Monday", -1, kWholeDay, At(12), At(12, 10), At(14)},
        {"daily: days without trades leave no bars", -1, kWholeDay, At(7), At(10, 10), At(10)},
        {"quarterly as daily", -4, kWholeDay, At(11), At(11, 15), At(14)},
        {"yearly as daily", -5, kWholeDay, At(7), At(7, 15), At(8)},
        {"weekly: a week on from a Monday", -2, kWholeDay, At(7), At(8), At(14)},
        // Bars dated by their last trading day: the next week still starts on its Monday.
        {"weekly: from a Friday", -2, kWholeDay, At(11), At(12), At(14)},
        {"monthly: into the next year", -3, kWholeDay, At(31), At(31, 10), At(1, 0, 0, 1, 2027)},
        {"monthly: from a month's last trading day", -3, kWholeDay, At(30, 0, 0, 1),
         At(30, 10, 0, 1), At(1, 0, 0, 2)},
        {"minutes: the interval on", 5, kDay, At(8, 10), At(8, 10, 2), At(8, 10, 5)},
        {"minutes: past the close, the next day's open", 5, kDay, At(8, 15, 55), At(9, 10, 2),
         At(9, 9, 30)},
        {"minutes: the close's own day moves on", 5, kDay, At(8, 15, 55), At(8, 15, 58),
         At(9, 9, 30)},
        {"minutes: Friday's close to Monday", 5, kDay, At(11, 15, 55), At(11, 15, 58),
         At(14, 9, 30)},
        {"minutes: whole day past midnight", 5, kWholeDay, At(8, 23, 55), At(9, 0, 1), At(9)},
        {"overnight: past midnight", 5, kOvernight, At(8, 23, 55), At(9, 0, 1), At(9)},
        {"overnight: within the session", 5, kOvernight, At(8, 1, 55), At(8, 1, 57), At(8, 2)},
        {"overnight: the evening's open", 5, kOvernight, At(8, 1, 55), At(8, 18, 3), At(8, 18)},
        // Written as that day's evening open, which merged the trade into Tuesday's last bar.
        {"overnight: after midnight belongs to the evening before", 5, kOvernight, At(8, 1, 55),
         At(9, 0, 30), At(8, 18)},
        {"past the time base", 5, kWholeDay, INT_MAX - 100, INT_MAX - 50, kNever},
    };
    for (const Case& c : cases) {
        const BarCalendar calendar{c.interval, c.session};
        EXPECT_EQ(calendar.NextBarTime(c.bar, c.trade), c.next) << c.name;
    }
}

}  // namespace
}  // namespace zeb
