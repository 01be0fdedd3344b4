// Edge cases of the trend functions on small hand-made series.
#include <gtest/gtest.h>

#include <cmath>

#include "plotmere/core/math/choppiness.h"
#include "plotmere/core/math/directional_movement.h"
#include "plotmere/core/math/parabolic_sar.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;
using Values = std::vector<double>;

TEST(PSAR, FirstTrendStepTowardThePreviousBarAndReversal) {
    // Lows fall to 7 at bar 2 and rise at bar 3: a long trend opens there with
    // the SAR at 7 and the extreme point at bar 3's high.
    auto high = Stored({12, 11, 10, 12, 14, 13, 9});
    auto low = Stored({9, 8, 7, 9, 11, 10, 6});
    auto out = Output(7);
    PSARState state;
    CalcPSARSeries(*high, *low, *out, 0, 0.1, 0.3, 0.1, state);
    const double sar4 = 7 + 0.1 * (12 - 7);        // toward bar 3's high, not the extreme
    const double sar5 = sar4 + 0.2 * (14 - sar4);  // bar 4 made a new high: factor 0.2
    EXPECT_TRUE(IsNoValue(out->GetValue(2)));
    EXPECT_DOUBLE_EQ(out->GetValue(3), 7);
    EXPECT_DOUBLE_EQ(out->GetValue(4), sar4);
    EXPECT_DOUBLE_EQ(out->GetValue(5), sar5);
    // Bar 6's low breaks the SAR: the old extreme point is shown.
    EXPECT_DOUBLE_EQ(out->GetValue(6), 14);
    EXPECT_EQ(state.direction, 1);  // as it stood before bar 6
}

TEST(PSAR, NoTrendNoValueAndTheFactorStopsAtTheMaximum) {
    auto flat = Stored({5, 5, 5});
    auto out = Output(3);
    PSARState state;
    CalcPSARSeries(*flat, *flat, *out, 0, 0.02, 0.2, 0.02, state);
    EXPECT_EQ(Slots(*out), (Values{M, M, M}));
    EXPECT_EQ(state.direction, 0);

    Values h, l;
    for (int32_t i = 0; i < 40; ++i) {
        h.push_back(i < 2 ? 20 - i : 10 + i);
        l.push_back(h.back() - 2);
    }
    auto high = Stored(h), low = Stored(l);
    auto up = Output(40);
    CalcPSARSeries(*high, *low, *up, 0, 0.02, 0.2, 0.02, state);
    EXPECT_EQ(state.direction, 1);
    EXPECT_EQ(state.factor, 0.2);  // twelve steps of 0.02 end at 0.2, not 0.22
}

// A steady rise: every bar's high and low one above the last, so +DM = 1,
// -DM = 0 and DX = 100 on every bar.
TEST(ADX, SeedsTheAdxOnTheThirteenthBarAndWritesItOnTheFourteenth) {
    Values h, l, c;
    for (int32_t i = 0; i < 22; ++i) {
        h.push_back(11 + i);
        l.push_back(9 + i);
        c.push_back(10 + i);
    }
    auto high = Stored(h), low = Stored(l), close = Stored(c);
    auto plus = Output(22), minus = Output(22), adx = Output(22);
    double tr, pdm, mdm;
    CalcADXSeries(*high, *low, *close, *plus, *minus, *adx, 0, 3, 14, tr, pdm, mdm);
    // Bar 0 sets the previous values, bars 1..3 seed the DI, bars 4..15 add
    // twelve DX values, bar 16 seeds, bar 17 writes.
    EXPECT_TRUE(IsNoValue(plus->GetValue(3)));
    EXPECT_DOUBLE_EQ(plus->GetValue(4), 50);  // (3 * 2/3 + 1) / (6 * 2/3 + 2)
    EXPECT_DOUBLE_EQ(minus->GetValue(4), 0);
    for (int32_t i = 0; i <= 16; ++i) EXPECT_TRUE(IsNoValue(adx->GetValue(i))) << i;
    const double seed = 12 * 100.0 / 14;
    EXPECT_DOUBLE_EQ(adx->GetValue(17), seed * 13 / 14 + 100.0 / 14);
}

TEST(ADX, EqualMovesGoToPlusAndFlatBarsWriteNothing) {
    // Bars 1 and 2 widen both ways by 1; bar 3 is a point at the last close
    // (true range 0).
    auto high = Stored({11, 12, 13, 12, 15});
    auto low = Stored({9, 8, 7, 12, 12});
    auto close = Stored({10, 11, 12, 12, 14});
    auto plus = Output(5), minus = Output(5), adx = Output(5);
    double tr, pdm, mdm;
    CalcADXSeries(*high, *low, *close, *plus, *minus, *adx, 0, 1, 1, tr, pdm, mdm);
    // nDI = 1: bar 1 alone seeds; f = 0 from then on, so each DI is the bar's.
    EXPECT_DOUBLE_EQ(plus->GetValue(2), 1.0 / 6 * 100);
    EXPECT_DOUBLE_EQ(minus->GetValue(2), 0);
    EXPECT_TRUE(IsNoValue(plus->GetValue(3)));
    EXPECT_TRUE(IsNoValue(adx->GetValue(3)));
    EXPECT_DOUBLE_EQ(plus->GetValue(4), 100);
}

TEST(Chop, LogOfRangeSumOverSpanAndCollapsedWindows) {
    auto high = Stored({10, 12, 11, 11, 11, 11});
    auto low = Stored({10, 9, 10, 11, 11, 11});
    auto close = Stored({10, 11, 10, 11, 11, 11});
    auto chop = Output(6), th = Output(6), tl = Output(6);
    CalcChopSeries(*high, *low, *close, *chop, *th, *tl, 0, 2);
    EXPECT_EQ(Slots(*th), (Values{M, 12, 11, 11, 11, 11}));
    EXPECT_EQ(Slots(*tl), (Values{M, 9, 10, 10, 11, 11}));
    // Bar 2: ranges 3 + 1 over the span 12 - 9.
    EXPECT_TRUE(IsNoValue(chop->GetValue(1)));
    EXPECT_DOUBLE_EQ(chop->GetValue(2), std::log(4.0 / 3) / std::log(2.0) * 100);
    // Bar 5: both bars are points at 11: no range, no value.
    EXPECT_TRUE(IsNoValue(chop->GetValue(5)));
}

}  // namespace
