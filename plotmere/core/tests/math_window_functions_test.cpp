#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "plotmere/core/math/crossings.h"
#include "plotmere/core/math/regression.h"
#include "plotmere/core/math/window_functions.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;

void ExpectValue(double got, double want) {
    if (IsNoValue(want)) {
        EXPECT_TRUE(IsNoValue(got)) << got;
    } else {
        EXPECT_DOUBLE_EQ(got, want);
    }
}

TEST(EmaLast, SeedsWithTheMeanAndGivesNoValueWhenShort) {
    ExpectValue(CalcEMALast(*Stored({2, 4, 6, 8, M, 10}), 3), 8);
    // The text divided the short sum 6 by 3 and returned 2.
    ExpectValue(CalcEMALast(*Stored({2, M, 4}), 3), M);
    ExpectValue(CalcEMALast(*Stored({2, 4}), 0), M);
}

TEST(SampleStdDev, HandTable) {
    struct Case {
        std::vector<double> in;
        int32_t end, n;
        double want;
    } cases[] = {
        {{2, M, 4, M, 6}, 4, 3, 2.0},  // mean 4, (4 + 0 + 4) / 2 over the whole range
        {{9, 2, M, 4, M, 6}, 5, 3, 2.0},
        {{2, M, 4}, 2, 3, M},  // fewer than n values
        {{2, 4, 6}, 2, 1, M},  // n = 1 has no degree of freedom
        {{5, 5, 5}, 2, 3, 0.0},
    };
    for (const auto& c : cases) ExpectValue(SampleStdDev(*Stored(c.in), c.end, c.n), c.want);
}

TEST(WindowSum, HandTable) {
    auto s = Stored({1, M, 2, 3});
    ExpectValue(CalcSum(*s, 3, 2), 5);
    ExpectValue(CalcSum(*s, 3, 3), 6);
    ExpectValue(CalcSum(*s, 3, 4), M);
    ExpectValue(CalcSum(*s, 1, 1), 1);
    ExpectValue(CalcSum(*s, -1, 1), M);
}

TEST(HighestAndLowest, FindTheExtremeWhateverItsSign) {
    struct Case {
        std::vector<double> in;
        int32_t end, n;
        double high, low;
    } cases[] = {
        {{-5, -2, M, -3}, 3, 3, -2, -5},  // negative values have a maximum
        {{-5, -2, M, -3}, 3, 1, -3, -3},
        {{0, 0}, 1, 2, 0, 0},        // so does zero
        {{3, 1, M, 2}, 3, 2, 2, 1},  // n counts present values only
        {{M, M}, 1, 2, M, M},
        {{1, 2}, -1, 2, M, M},
        {{1, 2}, 9, 5, 2, 1},  // an end past the last bar reads what there is
    };
    for (const auto& c : cases) {
        auto s = Stored(c.in);
        ExpectValue(CalcHighest(*s, c.end, c.n), c.high);
        ExpectValue(CalcLowest(*s, c.end, c.n), c.low);
    }
}

TEST(Correlation, HandTable) {
    ExpectValue(CalcCorrelation(*Stored({1, 2, 3, M}), *Stored({2, 4, 6, 8})), 1.0);
    ExpectValue(CalcCorrelation(*Stored({1, 2, 3}), *Stored({3, 2, 1})), -1.0);
    ExpectValue(CalcCorrelation(*Stored({1, M}), *Stored({M, 2})), 0.0);  // no common bar
    // A constant series has no correlation rather than NaN.
    ExpectValue(CalcCorrelation(*Stored({4, 4, 4}), *Stored({1, 2, 3})), M);
}

TEST(LinearRegression, LineEndAndStandardError) {
    double line = 0, err = 0;
    CalcLinearRegression(*Stored({1, 3, 5, 7}), 3, 4, &line, &err);
    EXPECT_DOUBLE_EQ(line, 7);
    EXPECT_DOUBLE_EQ(err, 0);
    // x 1..3, y 1, 2, 4: slope 1.5, line 5/6 + 1.5 (i - 1), residuals 1/36 + 1/9 + 1/36.
    CalcLinearRegression(*Stored({9, 1, 2, 4}), 3, 3, &line, &err);
    EXPECT_DOUBLE_EQ(line, 23.0 / 6);
    EXPECT_DOUBLE_EQ(err, std::sqrt(1.0 / 12));
    // A single position: slope 0, no division.
    CalcLinearRegression(*Stored({5}), 0, 4, &line, &err);
    EXPECT_DOUBLE_EQ(line, 5);
    EXPECT_DOUBLE_EQ(err, 0);
    CalcLinearRegression(*Stored({1, 2}), 1, 2, nullptr, nullptr);
}

// Missing values are left out of the fit: the old fit averaged over every
// position and pulled the line toward 0.
TEST(LinearRegression, GapsAreLeftOutOfTheFit) {
    struct Case {
        std::vector<double> values;
        int32_t n;
        double line, err;
    } cases[] = {
        {{M, M, 13}, 3, 13, 0},  // a lone value: a flat line through it
        {{13, M, M}, 3, 13, 0},  // ... also when it is the oldest
        {{2, M, 6}, 3, 6, 0},    // x 1 and 3: slope 2 through both
        {{2, 4, M}, 3, 4, 0},    // the line ends at the last present value
        {{M, 1, M, 2, M, 4, M}, 7, 23.0 / 6, std::sqrt(1.0 / 12)},  // 1, 2, 4 spread out
        {{M, M, M}, 3, 0, 0},                                       // nothing present
    };
    for (const auto& c : cases) {
        double line = -1, err = -1;
        CalcLinearRegression(*Stored(c.values), static_cast<int32_t>(c.values.size()) - 1, c.n,
                             &line, &err);
        EXPECT_NEAR(line, c.line, 1e-12) << testing::PrintToString(c.values);
        EXPECT_NEAR(err, c.err, 1e-12) << testing::PrintToString(c.values);
    }
}

TEST(Crossings, BarsSinceTheLastCross) {
    auto a = Stored({1, 1, 3, M, 4});
    auto b = Stored({2, 2, 2, 2, 2});
    EXPECT_EQ(BarsSinceCrossOver(*a, *b, 4, 10), 3);    // last below at bar 1
    EXPECT_EQ(BarsSinceCrossOver(*a, *b, 4, 2), -1);    // bar 1 out of reach
    EXPECT_EQ(BarsSinceCrossUnder(*a, *b, 4, 10), -1);  // a is above b at the latest bar
    EXPECT_EQ(BarsSinceCrossUnder(*b, *a, 4, 10), 3);
    EXPECT_EQ(BarsSinceCrossOver(*Stored({M, M}), *b, 1, 10), -1);
    EXPECT_EQ(BarsSinceCrossOver(*Stored({3, 3}), *b, 1, 10), -1);  // never below
}

// The running forms against a scan of the whole window at every call, over random series with
// gaps: bar by bar as data grows, a tick on the last bar and back, then from an earlier bar with
// every bar there, and again over data cut back to that bar. The bars before the last one don't
// change, as in a chart.
TEST(RunningWindows, GiveTheScansValuesAsBarsComeTicksAndRestarts) {
    constexpr int32_t kBars = 300;
    for (int32_t n : {1, 2, 7, 40, 400}) {
        for (int32_t offset : {0, 3, -2}) {
            for (uint32_t seed : {5u, 23u}) {
                SCOPED_TRACE("n " + std::to_string(n) + " offset " + std::to_string(offset) +
                             " seed " + std::to_string(seed));
                std::mt19937 rng(seed);
                GrowingView a(RandomSeriesWithGaps(rng, kBars));
                GrowingView b(RandomSeriesWithGaps(rng, kBars));
                RunningExtreme highest(true);
                RunningExtreme lowest(false);
                RunningCross over(true);
                RunningCross under(false);
                const auto matches = [&](int32_t bar) {
                    const int32_t end = bar - offset;
                    const double high = highest.At(a, end, n);
                    const double low = lowest.At(a, end, n);
                    const int32_t up = over.At(a, b, end, n);
                    const int32_t down = under.At(a, b, end, n);
                    if (SameBits(high, CalcHighest(a, end, n)) &&
                        SameBits(low, CalcLowest(a, end, n)) &&
                        up == BarsSinceCrossOver(a, b, end, n) &&
                        down == BarsSinceCrossUnder(a, b, end, n))
                        return true;
                    ADD_FAILURE() << "at bar " << bar << " (" << a.GetCount() << " shown)";
                    return false;
                };
                const auto walk = [&](int32_t from, bool grow) {
                    for (int32_t bar = from; bar < kBars; ++bar) {
                        if (grow) {
                            a.ShowBars(bar + 1);
                            b.ShowBars(bar + 1);
                        }
                        if (!matches(bar)) return false;
                        // Ticks come on the last bar there is.
                        const int32_t last = a.GetCount() - 1;
                        const double x = a.GetValue(last);
                        if (IsNoValue(x)) continue;
                        a.SetTick(last, x + 1.75);
                        const bool ticked = matches(bar);
                        a.ClearTick();
                        if (!ticked || !matches(bar)) return false;
                    }
                    return true;
                };
                const auto earlier = [&] { return static_cast<int32_t>(rng() % kBars); };
                if (walk(0, true) && walk(earlier(), false)) walk(earlier(), true);
            }
        }
    }
}

}  // namespace
