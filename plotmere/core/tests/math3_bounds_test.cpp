// Outputs reserved too small or borrowing a buffer they cannot write: the
// chained-smoothing, trend, volume-flow, pivot and divergence functions skip
// what does not fit. The sanitizers catch any write past an exactly sized
// buffer.
#include <gtest/gtest.h>

#include "plotmere/core/math/chained_smoothing.h"
#include "plotmere/core/math/divergences.h"
#include "plotmere/core/math/pivots.h"
#include "plotmere/core/math/trend_direction.h"
#include "plotmere/core/math/volume_flow.h"
#include "plotmere/core/tests/math_bounds_support.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;

// Every entry passes the one input s for all price and volume arguments and the one output d for
// all outputs, so the helpers can drive functions of any signature with a series, an output and a
// bar t. Outputs sharing d overwrite one another, so the values mean nothing here. FindDivergences
// takes no start bar, so its entry leaves the argument unnamed.
Fills Math3BoundsFunctions() {
    // Static storage lets the lambdas use st without a capture and keeps it alive after the
    // return. The entries share it, and nothing here resets it between calls.
    static double st[6];
    return {
        {"TRIX",
         [](auto& s, auto& d, int32_t t) { CalcTRIXSeries(s, d, d, d, t, 2, 2, true, st); }},
        {"TRIXAlt",
         [](auto& s, auto& d, int32_t t) { CalcTRIXSeriesAlt(s, d, d, d, t, 2, 1, false, st); }},
        {"TSI", [](auto& s, auto& d,
                   int32_t t) { CalcTSISeries(s, d, d, d, d, t, 2, 2, 2, 1, 2, 3, 4, 0.2, st); }},
        {"TSIBasic",
         [](auto& s, auto& d, int32_t t) { CalcTSIBasicSeries(s, d, d, d, t, 2, 2, 2, st); }},
        {"Ergodic", [](auto& s, auto& d,
                       int32_t t) { CalcErgodicSeries(s, s, s, s, d, d, d, t, 2, 2, 2, st); }},
        {"DTI", [](auto& s, auto& d, int32_t t) { CalcDTISeries(s, s, d, t, 2, 2, 2, st); }},
        {"QTD", [](auto& s, auto& d,
                   int32_t t) { CalcQTDSeries(s, s, d, d, t, 2, 2, 2, 1, 2, 3, 4, 0, st); }},
        {"QVS", [](auto& s, auto& d, int32_t t) { CalcQVSSeries(s, s, s, s, d, d, t, 3, st); }},
        {"VFI", [](auto& s, auto& d,
                   int32_t t) { CalcVFISeries(s, s, s, d, d, d, d, d, t, 0.2, 2.5, 3, 2, 2); }},
        {"VFIAlt", [](auto& s, auto& d, int32_t t) { CalcVFISeriesAlt(s, s, d, d, t, 2); }},
        {"QMF", [](auto& s, auto& d, int32_t t) { CalcQMFSeries(s, s, s, s, d, d, d, d, t, 2); }},
        {"QMFAlt",
         [](auto& s, auto& d, int32_t t) { CalcQMFSeriesAlt(s, s, s, s, d, d, d, d, t, 2); }},
        {"Pivots", [](auto& s, auto& d, int32_t t) { FindPivots(s, s, d, d, t, 2); }},
        {"Divergences", [](auto& s, auto& d, int32_t) { FindDivergences(s, s, s, d, d, d, 2); }},
    };
}

// Bar 2's 8 and bar 9's 12 lie below the two bars on either side, giving the strength 2 pivot
// search troughs to write.
std::vector<double> Math3BoundsPrices() {
    return {10, 9, 8, 9, 11, 12, 11, 13, 14, 12, 15, 16};
}

// Both tests take the same table, so a function added there gets both checks.
TEST(Math3BoundedOutput, ASmallOutputKeepsWhatFitsAndNothingElse) {
    ExpectSmallOutputKeepsWhatFits(*Stored(Math3BoundsPrices()), Math3BoundsFunctions());
}

// 0 and 11 are the first and last index of the twelve prices; changing their number moves the 11.
TEST(Math3BoundedOutput, ABorrowedBufferIsNeverWritten) {
    ExpectBorrowedBufferUntouched(*Stored(Math3BoundsPrices()), Math3BoundsFunctions(), {0, 11});
}

}  // namespace
