/*
 * Checks how a wanted number of bars turns into the date range of a history request, for the
 * negative interval codes and for intervals in minutes. The first kind needs only a fixed current
 * time. The second runs in a fixture that pins New York time, because its start and end are
 * compared as UTC seconds.
 */
#include <gtest/gtest.h>

#include "platform/base/local_time.h"
#include "zeb/bars/history_request.h"
#include "zeb/tests/test_zone.h"
#include "zeb/time/time_value.h"

namespace zeb {
namespace {

// At interval -1 the expected days are bars * 7 / 5 + 5, so 300 bars give 420 + 5 = 425. Interval
// -2 takes 7 days a bar (52 give 364) and -3 takes 31 (24 give 744). A bar count of zero or less
// leaves just the 5 days.
TEST(HistoryRequest, DailyLookBackTable) {
    struct Case {
        int interval;
        std::int32_t bars;
        std::int64_t days;
        std::int32_t periodicity;
        const char* start;
    };
    // As of 2026-12-11 14:00.
    const Case cases[] = {
        {-1, 300, 425, 1, "20251012"},
        {-2, 52, 364, 6, "20251212"},
        {-3, 24, 744, 7, "20241127"},
        {-4, 300, 425, 1, "20251012"},
        {-5, 300, 425, 1, "20251012"},
        {-1, 0, 5, 1, "20261206"},
        {-1, -7, 5, 1, "20261206"},
        // Never before the time base's first day.
        {-3, 2000000, 62000000, 7, "19700101"},
    };
    const std::int32_t now = MakeTimeValue(2026, 12, 11, 14, 0, 0);
    for (const Case& c : cases) {
        const DailyHistoryRequest request = MakeDailyHistoryRequest(c.interval, c.bars, now);
        EXPECT_EQ(request.lookBackDays, c.days) << c.interval << " " << c.bars;
        EXPECT_EQ(request.periodicity, c.periodicity);
        EXPECT_EQ(request.startDate, c.start);
        EXPECT_EQ(request.endDate, "20261211");
    }
}

// The session's local times become true times in the zone the test pins.
class IntradayRequest : public ::testing::Test {
protected:
    // Sets the date alone, so the weekday counts expected below must come out right without the
    // weekday field being filled in.
    static platform::SystemTime Day(int year, int month, int day) {
        platform::SystemTime today;
        today.year = static_cast<std::uint16_t>(year);
        today.month = static_cast<std::uint16_t>(month);
        today.day = static_cast<std::uint16_t>(day);
        return today;
    }

private:
    // As a fixture member the zone is in place before a test body runs and lasts until it ends.
    testing::TestZone m_zone{"America/New_York"};
};

TEST_F(IntradayRequest, FiveMinutesOfARegularSessionCountBackEightWeekdays) {
    // Friday 2026-12-11; eight weekdays back from Thursday is Tuesday 2026-12-01.
    const auto request =
        MakeIntradayHistoryRequest(5, SessionWindow{34200, 57600}, 500, Day(2026, 12, 11));
    ASSERT_TRUE(request.has_value());
    // The session's 23400 seconds are 390 minutes, or 78 bars of five. 500 / 78 rounds up to 7
    // days, and one extra weekday makes 8.
    EXPECT_EQ(request->barsPerDay, 78);
    EXPECT_EQ(request->daysNeeded, 7);
    EXPECT_EQ(request->weekdaysBack, 8);
    // 09:30 and 16:00 EST are 14:30 and 21:00 UTC.
    EXPECT_EQ(request->start, 1796135400);
    EXPECT_EQ(request->end, 1797022800);
}

// Both divisions round up: 390 minutes in bars of 60 give 7 a day. 497 bars are then exactly 71
// days, and the extra weekday makes 72. Zero bars still go back one weekday.
TEST_F(IntradayRequest, BarsPerDayTable) {
    struct Case {
        int minutes;
        SessionWindow session;
        std::int32_t bars;
        std::int32_t perDay;
        std::int32_t weekdaysBack;
    };
    const Case cases[] = {
        {5, SessionWindow::Of(0, 0), 500, 288, 3},
        // 18:00 to 02:00: 72 bars before midnight and 24 after.
        {5, SessionWindow{64800, 7200}, 500, 96, 7},
        {60, SessionWindow{34200, 57600}, 497, 7, 72},
        // Under a minute: still one bar a day, never a division by zero.
        {5, SessionWindow{34200, 34230}, 3, 1, 4},
        {1, SessionWindow{34200, 57600}, 0, 390, 1},
    };
    for (const Case& c : cases) {
        const auto request =
            MakeIntradayHistoryRequest(c.minutes, c.session, c.bars, Day(2026, 12, 11));
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->barsPerDay, c.perDay) << c.minutes << " " << c.session.start;
        EXPECT_EQ(request->weekdaysBack, c.weekdaysBack) << c.minutes << " " << c.session.start;
    }
}

TEST_F(IntradayRequest, TheWholeDayEndsAtTheNextMidnightAndOneWeekdayBackFromMonday) {
    // Monday 2026-12-07: one weekday back is Friday 2026-12-04.
    const auto request =
        MakeIntradayHistoryRequest(5, SessionWindow::Of(0, 0), 0, Day(2026, 12, 7));
    ASSERT_TRUE(request.has_value());
    // Converting back to local time lets the midnights be checked as day and hour.
    const auto start = platform::ToLocalTime(request->start);
    const auto end = platform::ToLocalTime(request->end);
    ASSERT_TRUE(start && end);
    EXPECT_EQ(start->day, 4);
    EXPECT_EQ(start->hour, 0);
    EXPECT_EQ(end->day, 8);
    EXPECT_EQ(end->hour, 0);
}

}  // namespace
}  // namespace zeb
