// The seasonality computation: where the first year starts, how bars fold
// into month-aligned year rows, the averages and halves, normalising, the
// correlations, the zones, the automatic choice of years, and random bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "plotmere/core/math/season_data.h"
#include "plotmere/core/series/series.h"
#include "plotmere/core/tests/season_bars.h"
#include "plotmere/core/tests/vector_view.h"

namespace {

using season_test::DailyCloses;
using season_test::MakeSeasonalCloses;

int32_t Build(CSeasonData& data, const DailyCloses& bars, int32_t years, int32_t smoothing = 5) {
    return data.Build(bars.times, VectorView(bars.closes), years, smoothing);
}

bool AllMissing(const CSeries& row) {
    for (int32_t i = 0; i < row.GetCount(); ++i)
        if (!IsNoValue(row.GetValue(i))) return false;
    return true;
}

struct StartCase {
    const char* name;
    int32_t year, month, day;
    int32_t calendarDays;
    int32_t built;      // Build's result
    int32_t firstYear;  // when built
};

// The first bar opens the first year on the 2nd of January or a Monday
// before the 5th of January; otherwise the first year is the next calendar
// year, which must be followed by another.
TEST(SeasonData, FirstYearStartsWhereTheRulesSay) {
    const StartCase cases[] = {
        {"Friday 2 January starts at once", 2015, 1, 2, 800, 1, 2015},
        {"Tuesday 3 January waits for next year", 2017, 1, 3, 800, 1, 2018},
        {"Monday 4 January starts at once", 2016, 1, 4, 800, 1, 2016},
        {"Monday 1 January starts at once", 2018, 1, 1, 800, 1, 2018},
        {"Monday 2 March folds from the next January", 2015, 3, 2, 800, 1, 2016},
        {"Monday 1 June folds from the next January", 2015, 6, 1, 900, 1, 2016},
        {"Monday 1 February folds from the next January", 2016, 2, 1, 800, 1, 2017},
        {"Monday 1 May folds from the next January", 2017, 5, 1, 900, 1, 2018},
        {"mid-year start folds from the next January", 2015, 6, 10, 900, 1, 2016},
        {"no second calendar year", 2015, 3, 10, 200, 0, 0},
        {"only one year after the start", 2015, 6, 10, 400, 0, 0},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSeasonData data;
        const DailyCloses bars = MakeSeasonalCloses(c.year, c.month, c.day, c.calendarDays, 1);
        ASSERT_EQ(Build(data, bars, 15), c.built);
        if (c.built) {
            EXPECT_EQ(data.firstYear, c.firstYear);
        } else {
            EXPECT_EQ(data.rowCount, 0);
            EXPECT_TRUE(data.rows.empty());
        }
    }
}

// Every month starts at the same slot in every row; a month with fewer bars
// than its longest run repeats its last value, a month a year lacks repeats
// the year's last value, and a price of 0 leaves its slot empty.
TEST(SeasonData, BarsFoldIntoMonthAlignedRows) {
    DailyCloses bars = MakeSeasonalCloses(2015, 1, 2, 3 * 366, 2, 0.0);
    // Year 2016 lacks March altogether and its April 2nd bar is priced 0.
    DailyCloses thinned;
    for (int32_t i = 0; i < bars.Size(); ++i) {
        const int32_t t = bars.times[static_cast<size_t>(i)];
        int32_t y, m, d, h, mi, s;
        SplitTime(t, &y, &m, &d, &h, &mi, &s);
        if (y == 2016 && m == 3) continue;
        thinned.times.push_back(t);
        thinned.closes.push_back(y == 2016 && m == 4 && d == 1 ? 0.0
                                                                : bars.closes[static_cast<size_t>(i)]);
    }
    CSeasonData data;
    ASSERT_EQ(Build(data, thinned, 15, 1), 1);
    ASSERT_EQ(data.yearCount, 4);
    int32_t sum = 0;
    for (int32_t slots : data.monthSlots) sum += slots;
    EXPECT_EQ(sum, data.rowLength);
    EXPECT_EQ(data.monthSlots[2], 23);  // March 2017's weekdays, the most of any March

    // Normalising maps a row's equal values to equal values.
    const CSeries& y2016 = *data.Row(1);
    const int32_t marchStart = data.monthSlots[0] + data.monthSlots[1];
    const int32_t aprilStart = marchStart + data.monthSlots[2];
    // March 2016 repeats February's last value, slot for slot.
    const double lastFebruary = y2016.GetValue(marchStart - 1);
    for (int32_t i = marchStart; i < aprilStart; ++i) EXPECT_EQ(y2016.GetValue(i), lastFebruary);
    // April 1st 2016 (a Friday, its first bar) was priced 0.
    EXPECT_TRUE(IsNoValue(y2016.GetValue(aprilStart)));
    EXPECT_FALSE(IsNoValue(y2016.GetValue(aprilStart + 1)));
    // The current year's row ends where the data ends.
    const CSeries& current = *data.Row(data.yearCount - 1);
    EXPECT_TRUE(IsNoValue(current.GetValue(data.rowLength - 1)));
}

// Two years give Y = 1: the older half is the one complete year, the recent
// half is empty, so its rows hold no values and the cycle r is 0.
TEST(SeasonData, TwoYearsLeaveTheRecentHalfEmpty) {
    CSeasonData data;
    ASSERT_EQ(Build(data, MakeSeasonalCloses(2015, 1, 2, 500, 3), 15), 1);
    ASSERT_EQ(data.yearCount, 2);
    EXPECT_EQ(data.yearsUsedPlusOne, 2);
    EXPECT_EQ(data.rowCount, 8);
    EXPECT_TRUE(AllMissing(*data.ExtraRow(CSeasonData::kRecentHalf)));
    EXPECT_TRUE(AllMissing(*data.ExtraRow(CSeasonData::kSmoothed + 2)));
    EXPECT_FALSE(AllMissing(*data.ExtraRow(CSeasonData::kOlderHalf)));
    EXPECT_EQ(data.cycleR, 0.0);
}

// Normalised rows span 0-100; the year in progress is fitted into the range
// the smoothed average has over the slots it reached; the wave of the data
// shows as a strong agreement of both halves.
TEST(SeasonData, RowsAreNormalisedAndTheCurrentYearFitted) {
    CSeasonData data;
    ASSERT_EQ(Build(data, MakeSeasonalCloses(2010, 1, 4, 6 * 365 + 120, 4), 4), 1);
    EXPECT_EQ(data.yearCount, 7);
    EXPECT_EQ(data.yearsUsedPlusOne, 5);
    for (int32_t r = 0; r < data.yearCount - 1; ++r) {
        const CSeries& row = *data.Row(r);
        double low = 1e9, high = -1e9;
        for (int32_t i = 0; i < row.GetCount(); ++i) {
            if (IsNoValue(row.GetValue(i))) continue;
            low = std::min(low, row.GetValue(i));
            high = std::max(high, row.GetValue(i));
        }
        EXPECT_DOUBLE_EQ(low, 0.0) << "row " << r;
        EXPECT_DOUBLE_EQ(high, 100.0) << "row " << r;
    }
    const CSeries& current = *data.Row(data.yearCount - 1);
    const CSeries& smoothed = *data.ExtraRow(CSeasonData::kSmoothed);
    int32_t last = 0;
    while (last + 1 < current.GetCount() && !IsNoValue(current.GetValue(last + 1))) ++last;
    double c = 100.0, d = 0.0, low = 1e9, high = -1e9;
    for (int32_t i = 0; i <= last; ++i) {
        c = std::min(c, smoothed.GetValue(i));
        d = std::max(d, smoothed.GetValue(i));
        low = std::min(low, current.GetValue(i));
        high = std::max(high, current.GetValue(i));
    }
    EXPECT_NEAR(low, c, 1e-9);
    EXPECT_NEAR(high, d, 1e-9);
    EXPECT_GT(data.cycleR, 0.8);
    EXPECT_GT(data.currentYearR, 0.5);
}

// A flat price gives flat rows at 50, and no correlation.
TEST(SeasonData, FlatPricesNormaliseTo50) {
    DailyCloses bars = MakeSeasonalCloses(2015, 1, 2, 800, 5);
    std::fill(bars.closes.begin(), bars.closes.end(), 42.0);
    CSeasonData data;
    ASSERT_EQ(Build(data, bars, 15), 1);
    EXPECT_EQ(data.Row(0)->GetValue(10), 50.0);
    EXPECT_EQ(data.ExtraRow(CSeasonData::kSmoothed)->GetValue(100), 50.0);
    EXPECT_EQ(data.cycleR, 0.0);
    EXPECT_EQ(data.currentYearR, 0.0);
}

struct MovesCase {
    const char* name;
    std::vector<double> values;
    int32_t zones, minimum;
    std::vector<int32_t> rises, falls;
};

// Zones start at strict local lows (highs) and run to the steepest point of
// the rise (fall) at least the minimum length on; only the steepest `zones`
// of each kind count.
TEST(SeasonData, FindMovesMarksTheSteepestZones) {
    const double M = kNoValue;
    const MovesCase cases[] = {
        {"a valley then a rise", {5, 3, 1, 2, 4, 6, 5}, 2, 2, {0, 0, 1, 1, 1, 1, 0}, {1, 1, 1, 0, 0, 0, 0}},
        {"a plateau is neither low nor high", {5, 1, 1, 4, 6, 7}, 2, 2, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"minimum longer than the row finds nothing", {5, 1, 4, 6}, 2, 9, {0, 0, 0, 0}, {0, 0, 0, 0}},
        // Slot 0 sees no value beside it, so it counts as a low (with no
        // rise), never as a high.
        {"missing values are stepped over", {4, M, 1, M, 3, 5}, 1, 2, {0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}},
        {"the steeper of two rises takes the one zone",
         {3, 1, 2, 4, 5, 3, 0, 2, 8, 9, 7}, 1, 2,
         {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0},
         {0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0}},
        {"no zones asked for", {5, 1, 4, 6}, 0, 2, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const MovesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto n = static_cast<int32_t>(c.values.size());
        std::vector<int32_t> rises(c.values.size()), falls(c.values.size());
        CSeasonData::FindMoves(c.values.data(), rises.data(), falls.data(), n, c.zones, c.minimum);
        EXPECT_EQ(rises, c.rises);
        EXPECT_EQ(falls, c.falls);
    }
}

// The automatic choice never takes more years than the data holds complete,
// and Compute leaves zones and heat scaled to 0..100.
TEST(SeasonData, ComputeChoosesYearsWithinTheData) {
    const DailyCloses bars = MakeSeasonalCloses(2012, 1, 2, 8 * 365 + 30, 6);
    CSeasonData data;
    SeasonSettings settings;
    settings.automaticYears = true;
    ASSERT_EQ(data.Compute(bars.times, VectorView(bars.closes), settings), 1);
    EXPECT_EQ(data.yearCount, 9);
    EXPECT_GE(data.yearsUsedPlusOne - 1, 5);
    EXPECT_LE(data.yearsUsedPlusOne - 1, 8);
    // The choice is the best cycle r of the counts tried.
    for (int32_t years = 5; years <= 8; ++years) {
        CSeasonData other;
        ASSERT_EQ(other.Build(bars.times, VectorView(bars.closes), years, settings.smoothing), 1);
        EXPECT_LE(other.cycleR, data.cycleR + 1e-12) << years << " years";
    }
    ASSERT_EQ(static_cast<int32_t>(data.riseHeat.size()), data.rowLength);
    EXPECT_EQ(*std::max_element(data.riseHeat.begin(), data.riseHeat.end()), 100);
    EXPECT_EQ(*std::max_element(data.fallHeat.begin(), data.fallHeat.end()), 100);
    EXPECT_GT(*std::max_element(data.riseZones.begin(), data.riseZones.end()), 0);

    // Fewer complete years than five: all of them.
    const DailyCloses short_ = MakeSeasonalCloses(2012, 1, 2, 3 * 365 + 30, 6);
    ASSERT_EQ(data.Compute(short_.times, VectorView(short_.closes), settings), 1);
    EXPECT_EQ(data.yearsUsedPlusOne, data.yearCount);
}

// Random times, prices and gaps never crash or read out of bounds; what
// builds keeps its rows the length the months add up to.
TEST(SeasonData, RandomBarsBuildSafely) {
    std::mt19937 random(7);
    for (int32_t run = 0; run < 300; ++run) {
        DailyCloses bars;
        const int32_t count = std::uniform_int_distribution<int32_t>(0, 900)(random);
        int32_t t = ComposeTime(2000 + static_cast<int32_t>(random() % 20), 1 + random() % 12,
                                1 + random() % 28, 0, 0, 0);
        for (int32_t i = 0; i < count; ++i) {
            // Mostly forward by days, sometimes back, sometimes not a time.
            const uint32_t kind = random() % 50;
            t += kind == 0 ? -86400 * static_cast<int32_t>(random() % 400)
                           : 86400 * static_cast<int32_t>(1 + random() % 5);
            bars.times.push_back(kind == 1 ? -1 : t);
            const uint32_t price = random() % 20;
            bars.closes.push_back(price == 0 ? 0.0 : price == 1 ? kNoValue : 1.0 + random() % 500);
        }
        CSeasonData data;
        SeasonSettings settings;
        settings.automaticYears = (run % 2) == 0;
        settings.years = static_cast<int32_t>(random() % 20) - 2;
        settings.smoothing = static_cast<int32_t>(random() % 30) - 2;
        settings.minimumDays = static_cast<int32_t>(random() % 40) - 2;
        if (data.Compute(bars.times, VectorView(bars.closes), settings) == 0) continue;
        int32_t sum = 0;
        for (int32_t slots : data.monthSlots) sum += slots;
        EXPECT_EQ(sum, data.rowLength);
        EXPECT_EQ(static_cast<int32_t>(data.rows.size()), data.yearCount + CSeasonData::kExtraRows);
    }
}

}  // namespace
