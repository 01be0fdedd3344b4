// Outputs reserved too small, written with a negative offset or borrowing a
// buffer they cannot write: the oscillator, band and trend functions skip
// what does not fit. The sanitizers catch any write past an exactly sized
// buffer.
#include <gtest/gtest.h>

#include "plotmere/core/math/aroon.h"
#include "plotmere/core/math/choppiness.h"
#include "plotmere/core/math/commodity_channel.h"
#include "plotmere/core/math/directional_movement.h"
#include "plotmere/core/math/macd.h"
#include "plotmere/core/math/parabolic_sar.h"
#include "plotmere/core/math/price_bands.h"
#include "plotmere/core/math/price_channels.h"
#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/core/math/relative_strength.h"
#include "plotmere/core/math/volatility_bands.h"
#include "plotmere/core/math/volume_oscillators.h"
#include "plotmere/core/tests/math_bounds_support.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;

// Binds one source s to the inputs and one buffer d to the outputs, so a call with several outputs
// writes them over one another. The entries therefore exercise where writes land, not the worth of
// the values. Lengths of 1 to 3 bars let windows fill well within the twelve prices, and offsets
// of 5 and -3 push writes past either end.
Fills Functions() {
    // Static because the lambdas capture nothing and run after this function has returned. RSI and
    // ADX share st[0] and st[1], so what one call leaves there is what the next receives.
    static double st[3];
    static PSARState psar;
    return {
        {"RSI", [](auto& s, auto& d, int32_t t) { CalcRSISeries(s, d, t, 3, st[0], st[1]); }},
        {"ROC", [](auto& s, auto& d, int32_t t) { CalcROCSeries(s, d, t, 2); }},
        {"Momentum", [](auto& s, auto& d, int32_t t) { CalcMomentumSeries(s, d, t, 2); }},
        {"Stochastic",
         [](auto& s, auto& d, int32_t t) { CalcStochasticSeries(s, s, s, d, d, d, t, 3, 2, 2); }},
        {"WilliamsR",
         [](auto& s, auto& d, int32_t t) { CalcWilliamsRSeries(s, s, s, d, t, 3, 1); }},
        {"CCI", [](auto& s, auto& d, int32_t t) { CalcCCISeries(s, d, d, t, 3); }},
        {"MACD",
         [](auto& s, auto& d, int32_t t) { CalcMACDSeries(s, d, &d, &d, d, d, t, 2, 3, 2); }},
        {"OBV", [](auto& s, auto& d, int32_t t) { CalcOBVSeries(s, s, d, t, false); }},
        {"EOM", [](auto& s, auto& d, int32_t t) { CalcEOMSeries(s, s, s, d, d, t, 2, 1); }},
        {"Aroon", [](auto& s, auto& d, int32_t t) { CalcAroonSeries(s, s, d, d, t, 3); }},
        {"QNS", [](auto& s, auto& d,
                   int32_t t) { CalcQNSSeries(s, s, s, s, s, s, d, t, 2, true, 3, false); }},
        {"Bollinger",
         [](auto& s, auto& d, int32_t t) { CalcBollingerSeries(s, d, d, d, t, 3, 2); }},
        {"Envelope+5",
         [](auto& s, auto& d, int32_t t) { CalcEnvelopeSeries(s, d, d, d, t, 2, 5, 0, 1, 1); }},
        {"Envelope-3",
         [](auto& s, auto& d, int32_t t) { CalcEnvelopeSeries(s, d, d, d, t, 2, -3, 1, 1, 1); }},
        {"TypicalPriceMove",
         [](auto& s, auto& d, int32_t) { CalcTypicalPriceMoveSeries(s, s, s, d, d); }},
        {"VolatilityBands",
         [](auto& s, auto& d, int32_t) {
             // Ten outputs, one buffer. The function takes no start bar, so the lambda ignores its
             // third argument, as TypicalPriceMove does.
             CalcVolatilityBandsSeries(s, s, s, d, d, d, d, d, d, d, d, d, d, 1, 1, 1.0, 0.5);
         }},
        {"Donchian+5",
         [](auto& s, auto& d, int32_t t) { CalcDonchianSeries(s, s, d, d, d, t, 2, 5); }},
        {"Donchian-3",
         [](auto& s, auto& d, int32_t t) { CalcDonchianSeries(s, s, d, d, d, t, 2, -3); }},
        {"AccBands",
         [](auto& s, auto& d, int32_t t) { CalcAccBandsSeries(s, s, s, d, d, d, t, 3); }},
        {"LinRegChannel",
         [](auto& s, auto& d, int32_t t) { CalcLinRegChannelSeries(s, d, d, d, t, 3, 1, -1); }},
        {"PSAR",
         [](auto& s, auto& d, int32_t t) { CalcPSARSeries(s, s, d, t, 0.02, 0.2, 0.02, psar); }},
        {"ADX", [](auto& s, auto& d,
                   int32_t t) { CalcADXSeries(s, s, s, d, d, d, t, 2, 2, st[0], st[1], st[2]); }},
        {"Chop", [](auto& s, auto& d, int32_t t) { CalcChopSeries(s, s, s, d, d, d, t, 2); }},
    };
}

// Rising with a dip, so that every function (the SAR too) produces values.
std::vector<double> Prices() {
    // Twelve bars, so the last index is 11, the number used with 0 in the borrowed buffer test. A
    // change of length has to be carried over there.
    return {10, 9, 8, 9, 11, 12, 11, 13, 14, 12, 15, 16};
}

// The series made by Stored is a temporary that lives until the end of the full expression, so the
// reference stays valid for the whole helper call.
TEST(Math2BoundedOutput, ASmallOutputKeepsWhatFitsAndNothingElse) {
    ExpectSmallOutputKeepsWhatFits(*Stored(Prices()), Functions());
}

// The indexes 0 and 11 are the first and last of the twelve prices.
TEST(Math2BoundedOutput, ABorrowedBufferIsNeverWritten) {
    ExpectBorrowedBufferUntouched(*Stored(Prices()), Functions(), {0, 11});
}

// With a length of 2 and an offset of -2, bar i lands in slot i - 2. Bar 1 is the first full
// window and its high of 6 would go to slot -1, so it is dropped; bars 2 to 4 put 7, 8 and 9 in
// slots 0 to 2.
TEST(Math2BoundedOutput, ANegativeOffsetDropsTheFirstBars) {
    auto high = Stored({5, 6, 7, 8, 9}), low = Stored({1, 2, 3, 4, 5});
    auto up = Output(5), down = Output(5), mid = Output(5);
    CalcDonchianSeries(*high, *low, *up, *down, *mid, 0, 2, -2);
    EXPECT_EQ(Slots(*up), (std::vector<double>{7, 8, 9, M, M}));
    // The count ends after the last slot written, not at the five reserved.
    EXPECT_EQ(up->GetCount(), 3);
}

}  // namespace
