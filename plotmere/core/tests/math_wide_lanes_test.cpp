// Read from a stored series, the simple average runs its stretches between
// anchors side by side in lanes eight doubles wide and the Bollinger bands
// their bars; read through the virtual call both take one at a time. Over
// series long enough for many groups of stretches the two give the same bits,
// whatever the stretches hold, wherever the output begins and ends, and when a
// run resumes bar by bar from its saved window; so do the narrower lanes that
// run with the wide ones turned off.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/price_bands.h"
#include "plotmere/core/math/lane_sets.h"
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

INSTANTIATE_TEST_SUITE_P(EveryLaneSet, WideLanes,
                         testing::Values(math_detail::LaneSet::kEight, math_detail::LaneSet::kFour,
                                         math_detail::LaneSet::kNone));

}  // namespace
