// Outputs reserved too small, written with a negative offset or borrowing a
// buffer they cannot write: the functions skip what does not fit. The
// sanitizers catch any write past an exactly sized buffer.
#include <gtest/gtest.h>

#include "plotmere/core/math/adaptive_average.h"
#include "plotmere/core/math/heikin_ashi.h"
#include "plotmere/core/math/hull_average.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core/math/triple_average.h"
#include "plotmere/core/tests/math_bounds_support.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;

// Each entry fits one function to the Fill signature: the series under test takes an output's
// place and the source serves as every input. The state outlives a single call, so a tick on the
// last bar goes on from what the run from bar 0 left in it.
Fills MathBoundsFunctions() {
    // These are static because the returned lambdas run after this function has ended and name
    // them without a capture.
    static double state[3];
    static double haState;
    static CSeries scratch("scratch");
    return {
        {"SMA+5", [](auto& s, auto& d, int32_t st) { CalcSMASeries(s, d, st, 2, 5); }},
        {"SMA-3", [](auto& s, auto& d, int32_t st) { CalcSMASeries(s, d, st, 2, -3); }},
        {"EMA+5", [](auto& s, auto& d, int32_t st) { CalcEMASeries(s, d, st, 2, 5); }},
        {"EMA-3", [](auto& s, auto& d, int32_t st) { CalcEMASeries(s, d, st, 2, -3); }},
        {"WMA+5", [](auto& s, auto& d, int32_t st) { CalcWMASeries(s, d, st, 2, 5); }},
        {"WMA-3", [](auto& s, auto& d, int32_t st) { CalcWMASeries(s, d, st, 2, -3); }},
        {"HMA", [](auto& s, auto& d, int32_t st) { CalcHMASeries(s, d, scratch, st, 4); }},
        {"HMA scratch",
         [](auto& s, auto& d, int32_t st) {
             // The real output has 20 slots for 12 bars, so only the scratch series, here the one
             // under test, is too short.
             auto big = Output(20);
             CalcHMASeries(s, *big, d, st, 4);
         }},
        {"TEMA", [](auto& s, auto& d, int32_t st) { CalcTEMASeries(s, d, st, 2, state); }},
        {"AMA", [](auto& s, auto& d, int32_t st) { CalcAMASeries(s, d, st, 2, 2, 30); }},
        {"Subtract", [](auto& s, auto& d, int32_t st) { SubtractSeries(s, s, d, st); }},
        {"ZeroLag", [](auto& s, auto& d, int32_t st) { CalcZeroLagSeries(s, s, d, st); }},
        {"Scale", [](auto& s, auto& d, int32_t) { ScaleSeries(s, 2, d); }},
        {"Sum", [](auto& s, auto& d, int32_t) { CalcSumSeries(s, 2, d); }},
        {"Rescale", [](auto& s, auto& d, int32_t) { RescaleSeries(s, d, 0, 1); }},
        {"Pair", [](auto& s, auto& d,
                    int32_t st) { CalcPairValueSeries(s, s, d, st, 1, 1, false, false, 0); }},
        {"HeikinAshi",
         [](auto& s, auto& d, int32_t st) { CalcHeikinAshiSeries(s, s, s, s, d, d, d, d, st); }},
        {"HeikinAshiClose",
         [](auto& s, auto& d, int32_t st) {
             CalcHeikinAshiCloseSeries(s, s, s, s, d, haState, st);
         }},
    };
}

std::vector<double> Ramp(int32_t n) {
    std::vector<double> v(n);
    for (int32_t i = 0; i < n; ++i) v[i] = 10 + i;
    return v;
}

TEST(BoundedOutput, ASmallOutputKeepsWhatFitsAndNothingElse) {
    // The tick starts at bar 11, which falls on slot 11, on 16 with offset 5 or on 8 with offset
    // -3, all past the three slots reserved.
    ExpectSmallOutputKeepsWhatFits(*Stored(Ramp(12)), MathBoundsFunctions());
}

TEST(BoundedOutput, ABorrowedBufferIsNeverWritten) {
    // The borrowed buffer has 12 slots for 12 bars, so without an offset there would be room:
    // values must be held back because the buffer is borrowed.
    ExpectBorrowedBufferUntouched(*Stored(Ramp(12)), MathBoundsFunctions(), {0});
}

TEST(BoundedOutput, ANegativeOffsetDropsTheFirstBars) {
    auto src = Stored({1, 2, 3, 4, 5});
    auto dst = Output(5);
    // Bar 1's mean 1.5 would land on slot -1 and is dropped; bar 2's 2.5 moves to slot 0 and bar
    // 4's 4.5 to slot 2.
    CalcSMASeries(*src, *dst, 0, 2, -2);
    EXPECT_EQ(Slots(*dst), (std::vector<double>{2.5, 3.5, 4.5, M, M}));
    EXPECT_EQ(dst->GetCount(), 3);
}

}  // namespace
