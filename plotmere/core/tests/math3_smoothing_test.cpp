#include <gtest/gtest.h>

#include <cmath>

#include "plotmere/core/format/log10_safe.h"
#include "plotmere/core/math/chained_smoothing.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;
using Values = std::vector<double>;

// 1, 2, ... 10: with n = 2 the stages are seeded at bars 1, 2 and 3 (e1 1.5;
// e2 the mean of 1.5 and 2.5; e3 the mean of 2 and 3), and every later e
// moves up by exactly 1, so TRIX is 100 / e3 of the bar before.
Values Rising() {
    Values v;
    for (int32_t i = 1; i <= 10; ++i) v.push_back(i);
    return v;
}

TEST(TRIX, FirstValueOneBarAfterTheSeedsAndSignalFromItsOwnSeed) {
    auto src = Stored(Rising());
    auto trix = Output(10), signal = Output(10), difference = Output(10);
    double state[4] = {};
    CalcTRIXSeries(*src, *trix, *signal, *difference, 0, 2, 2, false, state);
    const double t4 = 40, t5 = 100 / 3.5, t6 = 100 / 4.5;
    const double s5 = (t4 + t5) / 2, s6 = s5 + (t6 - s5) * 2 / 3;
    ExpectSlotsNear(*trix, {M, M, M, M, t4, t5, t6, 100 / 5.5, 100 / 6.5, 100 / 7.5});
    EXPECT_TRUE(IsNoValue(signal->GetValue(4)));
    EXPECT_NEAR(signal->GetValue(5), s5, 1e-12);
    EXPECT_NEAR(signal->GetValue(6), s6, 1e-12);
    EXPECT_NEAR(difference->GetValue(6), t6 - s6, 1e-12);
    // The averages before the last bar: e1 9.5 - 1, e2 and e3 0.5 and 1 below.
    EXPECT_DOUBLE_EQ(state[0], 8.5);
    EXPECT_DOUBLE_EQ(state[2], 7.5);
}

TEST(TRIX, AlternativeWritesNothingWhileSeedingSkipsGapsAndLagsByBars) {
    Values v = Rising();
    v[6] = M;
    Values closed = v;
    closed.erase(closed.begin() + 6);
    auto trix = Output(10), lagged = Output(10), difference = Output(10);
    auto plain = Output(9), plainLagged = Output(9), plainDifference = Output(9);
    double state[3] = {};
    CalcTRIXSeriesAlt(*Stored(v), *trix, *lagged, *difference, 0, 2, 2, false, state);
    CalcTRIXSeriesAlt(*Stored(closed), *plain, *plainLagged, *plainDifference, 0, 2, 2, false,
                      state);
    // The gap is skipped: the values are those of the series without it.
    const double t7 = plain->GetValue(6), t9 = plain->GetValue(8);
    ExpectSlotsNear(*trix, {M, M, M, M, 40, 100 / 3.5, M, t7, plain->GetValue(7), t9});
    // Two bars back, not two values: bar 8 looks at the gap and gets nothing.
    ExpectSlotsNear(*lagged, {M, M, M, M, M, M, M, 100 / 3.5, M, t7});
    EXPECT_NEAR(difference->GetValue(9), t9 - t7, 1e-12);
}

TEST(TRIX, LogarithmsOfTheInputWithoutNanOrInfinity) {
    const Values v = {5, 0, -3, 8, 1, 1, 1, 12, 7, 1, 30, 2, 9, 4};
    Values logs;
    for (double x : v) logs.push_back(Log10Safe(x));
    auto trix = Output(14), signal = Output(14), difference = Output(14);
    auto want = Output(14), wantSignal = Output(14), wantDifference = Output(14);
    double state[4] = {}, wantState[4] = {};
    CalcTRIXSeries(*Stored(v), *trix, *signal, *difference, 0, 2, 2, true, state);
    CalcTRIXSeries(*Stored(logs), *want, *wantSignal, *wantDifference, 0, 2, 2, false, wantState);
    for (const auto& [got, expected] :
         {std::pair{&trix, &want}, {&signal, &wantSignal}, {&difference, &wantDifference}}) {
        for (int32_t i = 0; i < 14; ++i) {
            const double x = (*got)->GetValue(i);
            EXPECT_TRUE(SameBits(x, (*expected)->GetValue(i))) << i;
            EXPECT_TRUE(std::isfinite(x)) << i;
        }
    }
}

// With nA = nB = 1 every average is the last change itself, so TSI is +100
// or -100; the signal (3) is seeded at bar 6 and then moves half way.
TEST(TSI, TrendColoursAtAndBelowTheThreshold) {
    const Values v = {10, 11, 12, M, 13, 14, 15, 14, 15, 16, 17, 16, 15};
    auto tsi = Output(13), signal = Output(13), histogram = Output(13), colour = Output(13);
    double state[4] = {};
    CalcTSISeries(*Stored(v), *tsi, *signal, *histogram, *colour, 0, 1, 1, 3, 1, 2, 3, 4, 20,
                  state);
    ExpectSlotsNear(*tsi, {M, M, M, M, 100, 100, 100, -100, 100, 100, 100, -100, -100});
    // Histograms 0, -100, 50, 25, 12.5, -93.75, -46.875: none chosen at 0;
    // falling from the start value 0 gives c4, rising from below c3, on up
    // c1, 12.5 repeats it, falling from 25 c4, on down c2.
    ExpectSlotsNear(*histogram, {M, M, M, M, M, M, 0, -100, 50, 25, 12.5, -93.75, -46.875});
    ExpectSlotsNear(*colour, {M, M, M, M, M, M, M, 4, 3, 1, 1, 4, 2});
}

TEST(TSI, NoMovementWritesNothing) {
    auto tsi = Output(40), signal = Output(40), histogram = Output(40);
    double state[4] = {};
    CalcTSIBasicSeries(*Stored(Values(40, 7.0)), *tsi, *signal, *histogram, 0, 3, 2, 2, state);
    for (const auto* s : {tsi.get(), signal.get(), histogram.get()}) {
        EXPECT_EQ(s->GetCount(), 40);
        for (int32_t i = 0; i < 40; ++i) EXPECT_TRUE(IsNoValue(s->GetValue(i))) << i;
    }
}

TEST(Ergodic, BodyOverRangeOfCompleteBars) {
    // nA = nB = 1: EO = (C - O) / (H - L) * 100 from the third complete bar.
    auto open = Stored({10, 10, M, 11, 12, 12, 12});
    auto high = Stored({12, 12, 13, 13, 14, 14, 12});
    auto low = Stored({9, 9, 9, 10, 10, 11, 12});
    auto close = Stored({11, 9, 12, 12, 11, 13, 12});
    auto eo = Output(7), signal = Output(7), histogram = Output(7);
    double state[4] = {};
    CalcErgodicSeries(*open, *high, *low, *close, *eo, *signal, *histogram, 0, 1, 1, 1, state);
    // The flat last bar has no range: nothing.
    ExpectSlotsNear(*eo, {M, M, M, 100.0 / 3, -25, 100.0 / 3, M});
    ExpectSlotsNear(*histogram, {M, M, M, 0, 0, 0, M});
}

// With nA = nB = nC = 1 DTI is 100 at the seed (the bar's range over its
// size) and then the sign of x times 100.
TEST(DTI, SignOfTheMoveAndNothingWithoutMovement) {
    auto high = Stored({10, 11, 12, 11, 11, M, 13});
    auto low = Stored({8, 9, 10, 8, 8, 7, 9});
    auto dti = Output(7);
    double state[6] = {};
    CalcDTISeries(*high, *low, *dti, 0, 1, 1, 1, state);
    ExpectSlotsNear(*dti, {M, 100, 100, -100, M, M, 100});
}

TEST(DTI, FlatBarsWriteNothing) {
    auto flat = Stored(Values(30, 50.0));
    auto dti = Output(30);
    double state[6] = {};
    CalcDTISeries(*flat, *flat, *dti, 0, 3, 2, 2, state);
    for (int32_t i = 0; i < 30; ++i) EXPECT_TRUE(IsNoValue(dti->GetValue(i))) << i;
    EXPECT_EQ(dti->GetCount(), 30);
}

TEST(DTI, StagedSeedsOfTheThreeAverages) {
    // nA 2: seeds of x and |x| are the mean range 2 over bars 1, 2; nB 2:
    // bar 3 (x = 1) moves them to 2 + (1 - 2) * 2/3 and the second stage
    // is the mean of 2 and that; nC 1: the third stage is that mean, so
    // DTI is 100 at bar 3, the last seeding bar.
    auto high = Stored({10, 11, 12, 13, 12});
    auto low = Stored({8, 9, 10, 11, 11});
    auto dti = Output(5);
    double state[6] = {};
    CalcDTISeries(*high, *low, *dti, 0, 2, 2, 1, state);
    const double x1 = 2 + (1 - 2) * 2.0 / 3, x2 = (2 + x1) / 2;
    // Bar 4 (x = 0) moves x and |x| alike.
    ExpectSlotsNear(*dti, {M, M, M, 100, 100});
    for (int32_t s : {0, 3}) {
        EXPECT_NEAR(state[s], x1, 1e-12);
        EXPECT_NEAR(state[s + 1], x2, 1e-12);
        EXPECT_NEAR(state[s + 2], x2, 1e-12);
    }
}

}  // namespace
