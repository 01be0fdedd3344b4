// Edge cases of the oscillators on small hand-made series.
#include <gtest/gtest.h>

#include "plotmere/core/math/aroon.h"
#include "plotmere/core/math/commodity_channel.h"
#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/core/math/relative_strength.h"
#include "plotmere/core/math/volume_oscillators.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;
using Values = std::vector<double>;

// One expected slot per bar, with M where the function must give no value.
struct RsiCase {
    const char* name;
    Values close;
    int32_t n;
    Values want;
};

// In the first case the seed is a gain of 2 / 3 and no loss. Bar 3 smooths these to (2 / 3 * 2 +
// 0) / 3 = 4 / 9 and (0 * 2 + 3) / 3 = 1. In the gap case bar 2 has a gain of 1 / 2 and no loss,
// so 100; bar 4 falls by 1, giving 1 / 4 over 1 / 2, the ratio 0.5 behind 100 / 1.5.
TEST(RSI, SeedAndZeroDenominators) {
    const RsiCase cases[] = {
        // Bars 1..2 give changes +1, +1: gains 2 / 3; bar 3 falls by 3.
        {"n-1 changes over n",
         {10, 11, 12, 9, 9},
         3,
         {M, M, M, 100 - 100 / ((4.0 / 9) / 1 + 1), 100 - 100 / ((8.0 / 27) / (2.0 / 3) + 1)}},
        {"gains only", {1, 2, 3, 4, 5}, 2, {M, M, 100, 100, 100}},
        {"losses only", {5, 4, 3, 2}, 2, {M, M, 0, 0}},
        {"flat gives no value", {7, 7, 7, 7}, 2, {M, M, M, M}},
        {"gap skipped, change from last present",
         {10, M, 11, M, 10},
         2,
         {M, M, 100, M, 100 - 100 / 1.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto src = Stored(c.close);
        auto out = Output(static_cast<int32_t>(c.close.size()));
        // The averages are carried between calls through these two, so a new case must start them
        // at zero.
        double gain = 0, loss = 0;
        CalcRSISeries(*src, *out, 0, c.n, gain, loss);
        ExpectSlotsNear(*out, c.want);
    }
}

// The first run gives bar 3 a gain of 1 / 2 and no loss, hence 100. The second run must start from
// the averages before bar 3, both zero; building on its earlier gain would leave 1 / 4 and give
// 100 again.
TEST(RSI, ATickThatFlattensTheLastBarClearsItsValue) {
    auto src = Stored({5, 5, 5, 6});
    auto out = Output(4);
    double gain = 0, loss = 0;
    CalcRSISeries(*src, *out, 0, 2, gain, loss);
    EXPECT_EQ(out->GetValue(3), 100);
    // Changes the stored last bar in place, as a tick does, without adding a bar.
    src->GetBuffer()[3] = 5;
    CalcRSISeries(*src, *out, 3, 2, gain, loss);
    EXPECT_TRUE(IsNoValue(out->GetValue(3)));
}

// Bar 4 looks two bars back to the gap and falls back further, to the 4 at bar 1: 10 - 4 = 6, and
// 6 / 4 is 150 percent.
TEST(RateOfChange, PercentAndDifferenceAgainstTheLastPresentValueNBarsBack) {
    auto src = Stored({0, 4, M, 5, 10});
    auto roc = Output(5), mom = Output(5);
    CalcROCSeries(*src, *roc, 0, 2);
    CalcMomentumSeries(*src, *mom, 0, 2);
    // Bar 2 is missing; bar 3 compares with bar 1, bar 4 with bar 1 (2 missing).
    ExpectSlotsNear(*roc, {M, M, M, 25, 150});
    ExpectSlotsNear(*mom, {M, M, M, 1, 6});
    auto fromZero = Stored({0, 3, 5});
    auto out = Output(3);
    CalcROCSeries(*fromZero, *out, 0, 2);
    ExpectSlotsNear(*out, {M, M, 0});  // old value 0: 0, not a division error
}

// Slot 3 already holds a value from the first run, so the resumed run has to clear it. Merely
// skipping the missing bar would leave the old result standing.
TEST(RateOfChange, ALastBarWhoseInputGoesMissingLosesItsValue) {
    auto src = Stored({2, 4, 5, 10});
    auto roc = Output(4), mom = Output(4);
    CalcROCSeries(*src, *roc, 0, 2);
    CalcMomentumSeries(*src, *mom, 0, 2);
    EXPECT_EQ(mom->GetValue(3), 6);
    src->GetBuffer()[3] = M;
    CalcROCSeries(*src, *roc, 3, 2);
    CalcMomentumSeries(*src, *mom, 3, 2);
    EXPECT_TRUE(IsNoValue(roc->GetValue(3)));
    EXPECT_TRUE(IsNoValue(mom->GetValue(3)));
}

// %K needs no full window: bar 0 has a value, and bar 4 uses its own range alone, (7 - 6) / (8 -
// 6) = 50. Bar 5 spans 6 to 9, so (8 - 6) / 3 gives 200 / 3.
TEST(Stochastic, FlatWindowIsAHundredAndAveragesNeedFullWindows) {
    auto high = Stored({5, 5, 6, M, 8, 9, 9});
    auto low = Stored({5, 5, 4, M, 6, 7, 7});
    auto close = Stored({5, 5, 5, M, 7, 8, 8});
    auto k = Output(7), d = Output(7), slow = Output(7);
    CalcStochasticSeries(*high, *low, *close, *k, *d, *slow, 0, 2, 2, 2);
    // %K over 2 bars; bar 3 is missing, so %D waits for two present %K again.
    ExpectSlotsNear(*k, {100, 100, 50, M, 50, 200.0 / 3, 50});
    ExpectSlotsNear(*d, {M, 100, 75, M, M, (50 + 200.0 / 3) / 2, (200.0 / 3 + 50) / 2});
    // The slow line averages two %D: (100 + 75) / 2 = 87.5 at bar 2. After the gap %D returns at
    // bar 5, so the slow line returns at bar 6, where both %D are equal.
    ExpectSlotsNear(*slow, {M, M, 87.5, M, M, M, (50 + 200.0 / 3) / 2});
}

// The flag selects 0 to 100 instead of -100 to 0.
struct WilliamsCase {
    bool positive;
    Values want;
};

// Bar 2 sees highs to 12 and lows to 8, so a close of 9 lies (12 - 9) / 4 = 75 percent below the
// top: -75, or 25 on the positive scale. Bar 3 closes at the window's high, giving 0 or 100.
TEST(WilliamsR, RangeOfValuesAndFlatWindow) {
    auto high = Stored({10, 10, 12, 10, 10});
    auto low = Stored({10, 10, 8, 10, 10});
    auto close = Stored({10, 10, 9, 12, 10});
    // Bar 1's window (bars 0..1) is flat: no value rather than a division by 0.
    const WilliamsCase cases[] = {{false, {M, M, -75, 0, M}}, {true, {M, M, 25, 100, M}}};
    for (const auto& c : cases) {
        auto out = Output(5);
        CalcWilliamsRSeries(*high, *low, *close, *out, 0, 2, c.positive);
        ExpectSlotsNear(*out, c.want);
    }
}

// Bars 0 to 2 are equal, so the mean deviation is zero and no value is written. Bar 3 works out to
// 100 and bar 4, one below the same mean of 5, to -50.
TEST(CCI, WindowWithoutDeviationGetsNothing) {
    auto src = Stored({4, 4, 4, 7, 4});
    auto avg = Output(5), out = Output(5);
    CalcCCISeries(*src, *avg, *out, 0, 3);
    // Bar 3: mean 5, deviation (1 + 1 + 2) / 3.
    ExpectSlotsNear(*out, {M, M, M, 2 / (4.0 / 3 * 0.015), (4 - 5) / (4.0 / 3 * 0.015)});
}

// Volume counts in thousands: bar 1 rises and adds 1.5, bar 2 is unchanged and adds nothing, bar 3
// falls and takes off 0.3.
TEST(OBV, ThousandsFromZeroAndTheStartBarIsRecomputed) {
    auto volume = Stored({1000, 1500, 700, 300});
    auto close = Stored({10, 11, 11, 10});
    auto out = Output(4);
    CalcOBVSeries(*volume, *close, *out, 0, false);
    ExpectSlotsNear(*out, {M, 1.5, 1.5, 1.2});

    // A tick on the last bar is taken at once, not one bar late.
    close->GetBuffer()[3] = 12;
    // Restarting at bar 3 builds on bar 2's 1.5, giving 1.8. Adding to the old bar 3 total of 1.2
    // would give 1.5.
    CalcOBVSeries(*volume, *close, *out, 3, false);
    ExpectSlotsNear(*out, {M, 1.5, 1.5, 1.8});

    // Bar 3 now closes higher, but its volume drops from 700 to 300, so it does not count.
    CalcOBVSeries(*volume, *close, *out, 0, true);  // counts only rising volume
    ExpectSlotsNear(*out, {M, 1.5, 1.5, 1.5});
}

// Bar 1 moves the midpoint from 9 to 11. Its volume of 2 million over a range of 2 is 1, so the
// result is 2 / 1. With a length of 1 the averaged output equals the raw one.
TEST(EOM, MidpointMovePerVolumeOverRange) {
    auto high = Stored({10, 12, 12, 13});
    auto low = Stored({8, 10, 12, 11});
    auto volume = Stored({1e6, 2e6, 1e6, 0});
    auto raw = Output(4), out = Output(4);
    CalcEOMSeries(*high, *low, *volume, *raw, *out, 0, 1, 0);
    // Bar 2 has no range and bar 3 no volume: 0.
    ExpectSlotsNear(*raw, {0, 2 / (2.0 / 2), 0, 0});
    ExpectSlotsNear(*out, {0, 2, 0, 0});
}

// Bar 4 is missing yet gets values from the bars left in its window: the high is at bar 2, (2 - 4
// + 3) / 3, and the low at bar 3, (3 - 4 + 3) / 3.
TEST(Aroon, NBarWindowAndTheEarliestOfEqualExtremes) {
    auto high = Stored({5, 9, 9, 3, M});
    auto low = Stored({5, 1, 2, 1, M});
    auto up = Output(5), down = Output(5);
    CalcAroonSeries(*high, *low, *up, *down, 0, 3);
    // Bar 2: highs 5, 9, 9 at bars 0..2: the earlier 9 wins, (1 - 2 + 3) / 3.
    ExpectSlotsNear(*up, {M, M, 200.0 / 3, 100.0 / 3, 100.0 / 3});
    ExpectSlotsNear(*down, {M, M, 200.0 / 3, 100.0 / 3, 200.0 / 3});
}

TEST(QNS, DifferenceOfTwoRangePositions) {
    auto h1 = Stored({10, 12, 14}), l1 = Stored({8, 8, 10}), c1 = Stored({9, 12, 11});
    auto h2 = Stored({5, 5, 5}), l2 = Stored({5, 5, 5}), c2 = Stored({5, 5, 5});
    auto out = Output(3);
    // Second leg flat: 0, inverted 100.
    CalcQNSSeries(*h1, *l1, *c1, *h2, *l2, *c2, *out, 0, 2, false, 2, true);
    ExpectSlotsNear(*out, {M, 100 - 100, (11.0 - 8) / (14 - 8) * 100 - 100});
    // Now the first leg is inverted and the second is not. At bar 2 the first leg stands at 50,
    // inverted 50, less 0 for the flat leg.
    CalcQNSSeries(*h1, *l1, *c1, *h2, *l2, *c2, *out, 0, 2, true, 1, false);
    ExpectSlotsNear(*out, {M, 0, 50});
}

// Both legs use the same series, so bar 2 gives 50 - 50 = 0. That zero is a real value, which is
// why the checks ask for presence and not for a number.
TEST(QNS, ALastBarWhoseCloseGoesMissingLosesItsValue) {
    auto h = Stored({10, 12, 14}), l = Stored({8, 8, 10}), c = Stored({9, 12, 11});
    auto out = Output(3);
    CalcQNSSeries(*h, *l, *c, *h, *l, *c, *out, 0, 2, false, 2, true);
    EXPECT_FALSE(IsNoValue(out->GetValue(2)));
    c->GetBuffer()[2] = M;
    CalcQNSSeries(*h, *l, *c, *h, *l, *c, *out, 2, 2, false, 2, true);
    EXPECT_TRUE(IsNoValue(out->GetValue(2)));
}

}  // namespace
