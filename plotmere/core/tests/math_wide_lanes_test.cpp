// Read from a stored series, the simple average runs its stretches between
// anchors side by side in lanes eight doubles wide, and the Bollinger bands,
// the standard deviation and the changes over n bars their bars; read through
// the virtual call they take one at a time. Over
// series long enough for many groups of stretches the two give the same bits,
// whatever the stretches hold, wherever the output begins and ends, and when a
// run resumes bar by bar from its saved window; so do the narrower lanes that
// run with the wide ones turned off. The same holds for the weighted windows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "plotmere/core/math/lane_sets.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/price_bands.h"
#include "plotmere/core/math/regression.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/core/math/window_functions.h"
#include "plotmere/core/series/true_range_view.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;

constexpr int32_t kAnchoredBars = 7000;

// Runs each test with the lanes eight wide, four wide and none.
class WideLanes : public testing::TestWithParam<math_detail::LaneSet> {
    const math_detail::LaneLimit limit_{GetParam()};
};

// Random gaps, a start without values for longer than a stretch (the first
// anchors have no full window before them), a gap longer than any window, a
// signed zero, and an infinity that spoils its stretch's sums until the next
// anchor rebuilds them.
std::vector<double> AnchoredValues() {
    std::mt19937 rng(11);
    auto values = RandomSeriesWithGaps(rng, kAnchoredBars);
    for (int32_t i = 0; i < 300; ++i) values[i] = kNoValue;
    for (int32_t i = 3100; i < 3400; ++i) values[i] = kNoValue;
    values[4096] = -0.0;
    values[5000] = std::numeric_limits<double>::infinity();
    return values;
}

struct AnchoredCase {
    int32_t n;
    int32_t offset;
    int32_t capacity;  // of the output
    int32_t start;     // of a second run over the first one's output
};

TEST_P(WideLanes, SimpleAverageGivesTheBitsOfOneStretchAtATime) {
    const auto values = AnchoredValues();
    const auto stored = Stored(values);
    const GrowingView view(values);
    // Windows of one and two values, stretches of the shortest spacing, of a
    // spacing that is no multiple of eight, and too long for lanes; outputs
    // shifted both ways, cut short, and a run resumed from the middle.
    const AnchoredCase cases[] = {
        {1, 0, kAnchoredBars, 0},         {2, 0, kAnchoredBars, 0},   {20, 0, kAnchoredBars, 0},
        {45, 0, kAnchoredBars, 0},        {300, 0, kAnchoredBars, 0}, {20, 3, kAnchoredBars + 3, 0},
        {20, -70, kAnchoredBars, 0},      {20, 0, 4500, 0},           {20, 0, kAnchoredBars, 2500},
        {45, 2, kAnchoredBars + 2, 4321},
    };
    for (const AnchoredCase& c : cases) {
        const std::string what = "n " + std::to_string(c.n) + " offset " +
                                 std::to_string(c.offset) + " capacity " +
                                 std::to_string(c.capacity) + " start " + std::to_string(c.start);
        const auto laned = Output(c.capacity);
        const auto alone = Output(c.capacity);
        CalcSMASeries(*stored, *laned, 0, c.n, c.offset);
        CalcSMASeries(view, *alone, 0, c.n, c.offset);
        if (c.start > 0) {
            CalcSMASeries(*stored, *laned, c.start, c.n, c.offset);
            CalcSMASeries(view, *alone, c.start, c.n, c.offset);
        }
        ExpectSameSlots(*laned, *alone, what);
    }
}

// The bands and the average of a true range read the average's stretches the
// same way.
TEST_P(WideLanes, BandsAndTrueRangeAverageKeepTheirBits) {
    const auto values = AnchoredValues();
    const auto stored = Stored(values);
    const GrowingView view(values);
    // Bands cut short, each at its own bar.
    const int32_t capacities[] = {kAnchoredBars, kAnchoredBars - 1003, kAnchoredBars - 517,
                                  kAnchoredBars};
    std::vector<std::unique_ptr<CSeries>> laned, alone;
    for (int32_t capacity : capacities) {
        laned.push_back(Output(capacity));
        alone.push_back(Output(capacity));
    }
    // A width whose product with the deviation rounds: a band added to the
    // mean in one fused step would differ in the last bit.
    CalcBollingerSeries(*stored, *laned[0], *laned[1], *laned[2], 0, 20, 2.1);
    CalcBollingerSeries(view, *alone[0], *alone[1], *alone[2], 0, 20, 2.1);
    CalcMASeriesByType(CTrueRangeView(stored.get(), stored.get(), stored.get()), *laned[3], 0, 14,
                       0, 0);
    CalcMASeriesByType(CTrueRangeView(&view, &view, &view), *alone[3], 0, 14, 0, 0);
    for (int32_t o = 0; o < 4; ++o)
        ExpectSameSlots(*laned[o], *alone[o], "output " + std::to_string(o));
}

// A stored series growing a bar at a time, its average resumed from the saved
// window at each new bar, ends with the bits of one run over all of it.
TEST_P(WideLanes, ResumedAverageEqualsOneRun) {
    const auto values = AnchoredValues();
    const auto full = Stored(values);
    const auto whole = Output(kAnchoredBars);
    CalcSMASeries(*full, *whole, 0, 20, 0);

    const auto growing = Stored(values);
    const auto resumed = Output(kAnchoredBars);
    SmaState state;
    const int32_t first = kAnchoredBars - 2100;
    growing->SetCount(first);
    CalcSMASeries(*growing, *resumed, 0, 20, 0, state);
    for (int32_t count = first + 1; count <= kAnchoredBars; ++count) {
        growing->SetCount(count);
        CalcSMASeries(*growing, *resumed, count - 1, 20, 0, state);
    }
    ExpectSameSlots(*resumed, *whole, "resumed");
}

struct WeightedWindowCase {
    int32_t n;
    int32_t capacity;  // of the output
    int32_t start;     // of a second run over the first one's output
};

// The weighted average and the line of a regression over windows of weights
// 1 .. n. Their lanes copy a stretch at a time with the missing values at
// zero and sum blocks of windows: windows longer than a block, shorter than
// a register, longer than the lanes take; runs of a few bars (a part block,
// less than one) and runs that end inside a block; stretches with gaps and
// one without.
TEST_P(WideLanes, WeightedWindowsGiveTheBitsOfOneWindowAtATime) {
    auto values = AnchoredValues();
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> step(-1.0, 1.0);
    double walk = 100.0;
    for (int32_t i = 1000; i < 2300; ++i) values[i] = walk += step(rng);
    const auto stored = Stored(values);
    const GrowingView view(values);
    const WeightedWindowCase cases[] = {
        {1, kAnchoredBars, 0},
        {2, kAnchoredBars, 0},
        {7, kAnchoredBars, 0},
        {20, kAnchoredBars, 0},
        {65, kAnchoredBars, 0},
        {300, kAnchoredBars, 0},
        {600, kAnchoredBars, 0},
        {20, 1250, 0},
        {20, 1053, 0},
        {20, 60, 0},
        {20, 45, 0},
        {20, kAnchoredBars, kAnchoredBars - 40},
        {7, kAnchoredBars, 3333},
        {20, kAnchoredBars - 1, 1500},
    };
    for (const WeightedWindowCase& c : cases) {
        const std::string what = "n " + std::to_string(c.n) + " capacity " +
                                 std::to_string(c.capacity) + " start " + std::to_string(c.start);
        const auto laned = Output(c.capacity), alone = Output(c.capacity);
        const auto lanedLine = Output(c.capacity), aloneLine = Output(c.capacity);
        for (int32_t start : {0, c.start}) {
            CalcWMASeries(*stored, *laned, start, c.n, 0);
            CalcWMASeries(view, *alone, start, c.n, 0);
            CalcLinearRegressionSeries(*stored, *lanedLine, start, c.n);
            CalcLinearRegressionSeries(view, *aloneLine, start, c.n);
        }
        ExpectSameSlots(*laned, *alone, "WMA " + what);
        ExpectSameSlots(*lanedLine, *aloneLine, "regression " + what);
    }
}

// The lanes divide a window's sum by multiplying and correcting, and start
// it from its oldest term: over sums of every magnitude (values of random
// digits from far below 1 to far above, averages that fall below the
// smallest normal number, sums that overflow), windows of -0 alone, and an
// infinity and a value that is not a number among them, the averages keep
// the bits of a division of a sum begun at +0.
TEST_P(WideLanes, WeightedAveragesRoundAsTheDivisionOfTheScalarSum) {
    std::mt19937_64 rng(5);
    std::vector<double> values;
    for (const int exponent : {-1074, -1060, -1000, -960, -899, -300, 0, 40, 700, 1016, 1023}) {
        for (int32_t i = 0; i < 700; ++i) {
            const double digits = std::ldexp(static_cast<double>(rng() >> 11), -53) + 0.5;
            const double value = std::ldexp(digits, exponent + static_cast<int>(rng() % 7) - 3);
            values.push_back(rng() % 3 == 0 ? -value : value);
        }
    }
    values.insert(values.begin() + 2000, 400, -0.0);
    values[5200] = std::numeric_limits<double>::infinity();
    values[6100] = std::numeric_limits<double>::quiet_NaN();
    const auto stored = Stored(values);
    const GrowingView view(values);
    const auto bars = static_cast<int32_t>(values.size());
    for (const int32_t n : {1, 2, 3, 20, 65, 300}) {
        const auto laned = Output(bars), alone = Output(bars);
        CalcWMASeries(*stored, *laned, 0, n, 0);
        CalcWMASeries(view, *alone, 0, n, 0);
        ExpectSameSlots(*laned, *alone, "n " + std::to_string(n));
    }
}

struct ResumedCase {
    const char* name;
    int32_t (*run)(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n);
    int32_t n;
    int32_t capacity;  // of the output
    int32_t start;     // of the second run, over the series grown from start bars to all
};

// The deviation presses chunks of bars into rows of their present values and
// spreads each window's result back over the bars; the changes carry the
// latest value back from one group of bars to the next. Both keep their bits
// across chunks and groups, over infinities and a value that is not a number,
// with the output cut inside a group or shorter than a window, and in a run
// resumed from a bar inside a group after the series grew.
TEST_P(WideLanes, DeviationAndChangesKeepTheirBitsAcrossChunksAndGroups) {
    auto values = AnchoredValues();
    values[5200] = -std::numeric_limits<double>::infinity();
    values[5300] = std::numeric_limits<double>::quiet_NaN();
    const ResumedCase cases[] = {
        {"StdDev", CalcStdDevSeries, 2, kAnchoredBars, 0},
        {"StdDev", CalcStdDevSeries, 20, kAnchoredBars - 517, 0},
        {"StdDev", CalcStdDevSeries, 45, kAnchoredBars, 2503},
        {"StdDev", CalcStdDevSeries, 20, kAnchoredBars + 5, 4401},
        {"StdDev", CalcStdDevSeries, 20, 13, 0},
        {"Momentum", CalcMomentumSeries, 1, kAnchoredBars, 0},
        {"Momentum", CalcMomentumSeries, 10, kAnchoredBars - 517, 2503},
        {"Momentum", CalcMomentumSeries, 10, 13, 0},
        {"ROC", CalcROCSeries, 10, kAnchoredBars + 5, 4401},
    };
    for (const ResumedCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " n " + std::to_string(c.n) + " capacity " +
                     std::to_string(c.capacity) + " start " + std::to_string(c.start));
        const auto stored = Stored(values);
        GrowingView view(values);
        const auto laned = Output(c.capacity);
        const auto alone = Output(c.capacity);
        if (c.start > 0) {
            stored->SetCount(c.start);
            view.ShowBars(c.start);
            c.run(*stored, *laned, 0, c.n);
            c.run(view, *alone, 0, c.n);
            stored->SetCount(kAnchoredBars);
            view.ShowBars(kAnchoredBars);
        }
        c.run(*stored, *laned, c.start, c.n);
        c.run(view, *alone, c.start, c.n);
        ExpectSameSlots(*laned, *alone, c.name);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLaneSet, WideLanes,
                         testing::Values(math_detail::LaneSet::kEight, math_detail::LaneSet::kFour,
                                         math_detail::LaneSet::kNone));

}  // namespace
