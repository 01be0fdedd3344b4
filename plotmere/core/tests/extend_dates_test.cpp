#include <gtest/gtest.h>

#include <vector>

#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/holidays.h"
#include "plotmere/core/time/time_value.h"

namespace {

int32_t T(int y, int mo, int d) {
    return ComposeTime(y, mo, d, 0, 0, 0);
}

class ExtendDates : public ::testing::Test {
protected:
    void TearDown() override { SetHolidays({}); }

    // A series whose bars end on the given dates, extended at the interval.
    static std::vector<int32_t> FutureDates(int32_t interval, std::vector<int32_t> bars) {
        CDataSeries s("IBM", interval, 0, 0);
        s.Reserve(static_cast<int32_t>(bars.size()));
        s.AddCloseArray();
        for (const int32_t d : bars) s.AppendValueBar(d, 1.0, 1);
        s.ExtendDates(s.GetBarCount(), interval);
        std::vector<int32_t> future;
        for (int32_t i = s.GetBarCount(); i < s.GetDateCount(); ++i) future.push_back(s.GetDate(i));
        return future;
    }
};

TEST_F(ExtendDates, DailySkipsWeekendsAndHolidays) {
    const struct {
        int32_t last;
        int32_t first;
    } cases[] = {
        {T(2026, 3, 6), T(2026, 3, 9)},    // Friday -> Monday
        {T(2026, 3, 7), T(2026, 3, 9)},    // Saturday -> Monday, not Tuesday
        {T(2026, 3, 8), T(2026, 3, 9)},    // Sunday -> Monday
        {T(2026, 3, 10), T(2026, 3, 11)},  // Tuesday -> Wednesday
        {T(2026, 1, 16), T(2026, 1, 20)},  // Friday before a holiday Monday -> Tuesday
    };
    SetHolidays({T(2026, 5, 25), T(2026, 1, 19)});  // out of order on purpose
    for (const auto& c : cases) {
        const std::vector<int32_t> future = FutureDates(-1, {T(2026, 3, 2), c.last});
        ASSERT_FALSE(future.empty());
        EXPECT_EQ(future[0], c.first) << c.last;
        for (const int32_t d : future) {
            const int weekday = (d / 86400 + 4) % 7;
            EXPECT_TRUE(weekday >= 1 && weekday <= 5) << d;
            EXPECT_NE(d, T(2026, 5, 25));
        }
    }
}

TEST_F(ExtendDates, DailyCountRunsToTheYearsEndOrAtLeast128) {
    // Early December: the year ends within 128 trading days, so exactly 128.
    EXPECT_EQ(FutureDates(-1, {T(2026, 12, 4)}).size(), 128u);

    // Mid-January: every weekday but the holidays to the year's last trading day.
    SetHolidays({T(2026, 12, 25), T(2026, 7, 3)});
    const std::vector<int32_t> future = FutureDates(-1, {T(2026, 1, 15)});
    size_t weekdays = 0;
    for (int32_t d = T(2026, 1, 16); d < T(2027, 1, 1); d += 86400) {
        const int weekday = (d / 86400 + 4) % 7;
        weekdays += weekday >= 1 && weekday <= 5;
    }
    EXPECT_EQ(future.size(), weekdays - 2);
    EXPECT_GT(future.size(), 240u);
    EXPECT_EQ(future.back(), T(2026, 12, 31));
}

TEST_F(ExtendDates, WeeklyMonthlyQuarterlyAndOthers) {
    const std::vector<int32_t> weekly = FutureDates(-2, {T(2026, 3, 6)});
    ASSERT_EQ(weekly.size(), 52u);
    EXPECT_EQ(weekly[0], T(2026, 3, 13));
    EXPECT_EQ(weekly[51], T(2027, 3, 5));

    const std::vector<int32_t> monthly = FutureDates(-3, {T(2026, 11, 15)});
    ASSERT_EQ(monthly.size(), 12u);
    EXPECT_EQ(monthly[0], T(2026, 12, 1));
    EXPECT_EQ(monthly[1], T(2027, 1, 1));
    EXPECT_EQ(monthly[11], T(2027, 11, 1));

    EXPECT_EQ(FutureDates(-4, {T(2026, 10, 1)}),
              (std::vector<int32_t>{T(2027, 1, 1), T(2027, 4, 1), T(2027, 7, 1), T(2027, 10, 1)}));
    // Past December the quarter restarts in January.
    EXPECT_EQ(FutureDates(-4, {T(2026, 11, 1)}),
              (std::vector<int32_t>{T(2027, 1, 1), T(2027, 4, 1), T(2027, 7, 1), T(2027, 10, 1)}));

    EXPECT_TRUE(FutureDates(5, {T(2026, 3, 6)}).empty());
    EXPECT_TRUE(FutureDates(-5, {T(2026, 3, 6)}).empty());
    EXPECT_TRUE(FutureDates(-1, {}).empty());
}

TEST_F(ExtendDates, KeepsTheFirstNDatesAndStopsAt32Bits) {
    CDataSeries s("IBM", 5, 0, 0);
    s.Reserve(3);
    s.AddCloseArray();
    for (int i = 0; i < 3; ++i) s.AppendValueBar(T(2026, 3, 2 + i), 1.0, 1);
    s.ExtendDates(2, 5);
    EXPECT_EQ(s.GetDateCount(), 2);

    // Near the end of 32-bit time the future stops short instead of wrapping.
    const std::vector<int32_t> late = FutureDates(-2, {T(2037, 12, 4)});
    EXPECT_EQ(late.size(), 6u);
    for (const int32_t d : late) EXPECT_GT(d, 0);
    EXPECT_FALSE(FutureDates(-1, {T(2038, 1, 1)}).empty());
}

}  // namespace
