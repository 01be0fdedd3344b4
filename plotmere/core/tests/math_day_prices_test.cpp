/*
 * Checks the lookups that work by calendar day (first value of a day, pivot points, prior high and
 * low) and the alignment of two series by time. The bars are built by hand, some with a missing
 * close, so that every expected number can be read off the table. Outputs are often preset to -1,
 * a value no bar holds, to show that a lookup which finds nothing leaves them alone.
 */
#include <gtest/gtest.h>

#include "plotmere/core/math/day_prices.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;

struct MathDayPricesBar {
    int32_t day, hour, minute;
    double open, high, low, close;
};

std::unique_ptr<CDataSeries> Hourly(const std::vector<MathDayPricesBar>& bars) {
    auto s = std::make_unique<CDataSeries>("IBM", 60, 0, 0);
    s->Reserve(static_cast<int32_t>(bars.size()));
    s->AddPriceArrays();
    for (const MathDayPricesBar& b : bars) {
        const double v[5] = {b.open, b.high, b.low, b.close, 100};
        // The bars take their times from the table, not from the 60 passed above, so a series may
        // have gaps or start at half past.
        s->AppendBar(2026, 3, b.day, b.hour, b.minute, v, 5);
    }
    return s;
}

// Two bars on March 2 and 3, one on March 4.
class DayPrices : public testing::Test {
protected:
    std::unique_ptr<CDataSeries> s = Hourly({
        {2, 10, 0, 10, 12, 9, 11},
        {2, 11, 0, 11, 13, 10, 12},
        {3, 10, 0, 12, 16, 11, 15},
        {3, 11, 0, 15, 17, 14, M},
        {4, 10, 0, 14, 15, 13, 14},
    });

    // Whole days: the division drops the time of day, so bars 2 and 3 give the same number.
    int32_t DayOf(int32_t bar) const { return s->GetDate(bar) / 86400; }
};

TEST_F(DayPrices, FirstValueOfDayIsTheEarliestBarOfThatDayOrLater) {
    ASSERT_EQ(s->GetBarCount(), 5);
    double out = -1;
    // The third argument counts bars back from the newest: 0 starts at bar 4, 2 at bar 2 and 3 at
    // bar 1.
    FirstValueOfDay(s.get(), CDataSeries::kOpen, 0, DayOf(2), out);
    EXPECT_EQ(out, 12);
    out = -1;
    FirstValueOfDay(s.get(), CDataSeries::kClose, 2, DayOf(2), out);  // from bar 2 down
    EXPECT_EQ(out, 15);
    out = -1;
    FirstValueOfDay(s.get(), CDataSeries::kOpen, 3, DayOf(2), out);  // bar 1 is the day before
    EXPECT_EQ(out, -1);
    // out still holds -1 here, and neither a negative day nor a null series may change it.
    FirstValueOfDay(s.get(), CDataSeries::kOpen, 0, -1, out);
    FirstValueOfDay(nullptr, CDataSeries::kOpen, 0, DayOf(2), out);
    EXPECT_EQ(out, -1);
}

TEST_F(DayPrices, PivotPointsOfTheLatestCompleteBarBeforeTheDay) {
    double p = 0, r1 = 0, s1 = 0;
    // Bar 3 lacks its close: bar 2 (16, 11, 15) counts.
    CalcPivotPoints(s.get(), DayOf(4), &p, &r1, &s1);
    // (16 + 11 + 15) / 3 = 14, which makes r1 17 and s1 12.
    EXPECT_DOUBLE_EQ(p, 14);
    EXPECT_DOUBLE_EQ(r1, 2 * p - 11);
    EXPECT_DOUBLE_EQ(s1, 2 * p - 16);
    p = -1;
    CalcPivotPoints(s.get(), DayOf(0), &p, nullptr, nullptr);  // nothing before the first day
    EXPECT_EQ(p, -1);
    CalcPivotPoints(s.get(), DayOf(4), nullptr, nullptr, nullptr);
}

TEST_F(DayPrices, PriorHighLowOverTwoBars) {
    double high = 0, low = 0;
    // Bar 3 counts here although its close is missing: the high 17 is its own, the low 11 is bar
    // 2's.
    CalcPriorHighLow(s.get(), DayOf(4), &high, &low);  // bars 3 and 2
    EXPECT_EQ(high, 17);
    EXPECT_EQ(low, 11);
    high = -1;
    CalcPriorHighLow(s.get(), DayOf(1), &high, &low);  // bar 0 has no bar before it
    EXPECT_EQ(high, -1);
}

TEST(AlignSeriesByTime, TakesTheOtherSeriesValueAtOrBeforeEachBar) {
    auto self = Hourly({{2, 10, 0, 1, 1, 1, 1},
                        {2, 11, 0, 1, 1, 1, 1},
                        {3, 10, 0, 1, 1, 1, 1},
                        {3, 11, 0, 1, 1, 1, 1},
                        {4, 10, 0, 1, 1, 1, 1}});
    auto other = Hourly({{2, 10, 30, 0, 0, 0, 1}, {3, 10, 0, 0, 0, 0, M}, {3, 12, 0, 0, 0, 0, 3}});
    auto dst = Output(5);
    EXPECT_EQ(AlignSeriesByTime(*self, *other, *dst, CDataSeries::kClose, 0), 5);
    // Bar 0 at 10:00 precedes the other's first bar at 10:30. Bar 2 meets a missing close at its
    // own time and takes the earlier 1.
    EXPECT_EQ(Slots(*dst), (std::vector<double>{M, 1, 1, 1, 3}));

    auto part = Output(5);
    AlignSeriesByTime(*self, *other, *part, CDataSeries::kClose, 3);
    // Starting at bar 3 leaves slots 0 to 2 unwritten, yet bar 3 still finds the 1 from the day
    // before.
    EXPECT_EQ(Slots(*part), (std::vector<double>{M, M, M, 1, 3}));
    EXPECT_EQ(part->GetCount(), 5);
}

}  // namespace
