// Edge cases of the band and channel functions on small hand-made series.
#include <gtest/gtest.h>

#include <cmath>

#include "plotmere/core/math/price_bands.h"
#include "plotmere/core/math/price_channels.h"
#include "plotmere/core/math/volatility_bands.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;
using Values = std::vector<double>;

struct BollingerCase {
    const char* name;
    Values src;
    int32_t n;
    double k;
    Values upper, lower;
};

TEST(Bollinger, SampleDeviationFromThisBarsAverage) {
    const BollingerCase cases[] = {
        // Mean 2, squares 1 + 0 + 1 over n - 1 = 2.
        {"sample deviation", {1, 2, 3}, 3, 2, {M, M, 4}, {M, M, 0}},
        {"k = 0 gives the average", {1, 2, 3, 7}, 3, 0, {M, M, 2, 4}, {M, M, 2, 4}},
        // Bar 3: the average of the present 1, 3, 5 is 3, but the deviation
        // takes bars 1..3 only: squares 4 + 0, still divided by n - 1.
        {"gap in the window",
         {1, 3, M, 5},
         3,
         1,
         {M, M, M, 3 + std::sqrt(2.0)},
         {M, M, M, 3 - std::sqrt(2.0)}},
        {"n = 1 has no deviation", {1, 2}, 1, 2, {M, M}, {M, M}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bars = static_cast<int32_t>(c.src.size());
        auto src = Stored(c.src);
        auto avg = Output(bars), up = Output(bars), down = Output(bars);
        CalcBollingerSeries(*src, *avg, *up, *down, 0, c.n, c.k);
        ExpectSlotsNear(*up, c.upper);
        ExpectSlotsNear(*down, c.lower);
    }
}

TEST(Envelope, PercentsAroundTheShiftedAverage) {
    auto src = Stored({10, 20, 30, 40});
    auto avg = Output(5), up = Output(5), down = Output(5);
    CalcEnvelopeSeries(*src, *avg, *up, *down, 0, 2, 1, 0, 10, 20);
    ExpectSlotsNear(*up, {M, M, 16.5, 27.5, 38.5});
    ExpectSlotsNear(*down, {M, M, 12, 20, 28});
    EXPECT_EQ(up->GetCount(), 5);
}

TEST(TypicalPriceMove, MoveAgainstTheOtherBarsLow) {
    auto high = Stored({12, 13, M, 12, 11});
    auto low = Stored({9, 10, 8, 9, 6});
    auto close = Stored({9, 13, 9, 9, 7});
    auto tp = Output(5), move = Output(5);
    CalcTypicalPriceMoveSeries(*high, *low, *close, *tp, *move);
    ExpectSlotsNear(*tp, {10, 12, M, 10, 8});
    // Rising: tp - the previous low; falling: the previous tp - this low.
    ExpectSlotsNear(*move, {M, 12 - 9, M, 12 - 9, 10 - 6});
}

TEST(VolatilityBands, NoBandsDuringTheWarmUp) {
    const int32_t bars = 40, nAvg = 3, nMove = 2;
    Values h(bars), l(bars), c(bars);
    for (int32_t i = 0; i < bars; ++i) {
        c[i] = 100 + (i % 5) - 0.3 * i;
        h[i] = c[i] + 1 + (i % 3);
        l[i] = c[i] - 1;
    }
    auto high = Stored(h), low = Stored(l), close = Stored(c);
    std::vector<std::unique_ptr<CSeries>> out;
    for (int32_t i = 0; i < 10; ++i) out.push_back(Output(bars));
    CalcVolatilityBandsSeries(*close, *high, *low, *out[0], *out[1], *out[2], *out[3], *out[4],
                              *out[5], *out[6], *out[7], *out[8], *out[9], nAvg, nMove, 1.5, 0.5);
    const CSeries &upper = *out[7], &lower = *out[8], &median = *out[9], &ema2 = *out[6];
    const int32_t first = 3 * nAvg + 2 * nMove + 1;
    for (int32_t i = 0; i < bars; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(IsNoValue(upper.GetValue(i)), i < first);
        EXPECT_EQ(IsNoValue(median.GetValue(i)), i < first);
        if (i < first) continue;
        EXPECT_DOUBLE_EQ(upper.GetValue(i), ema2.GetValue(i) + out[3]->GetValue(i));
        EXPECT_DOUBLE_EQ(lower.GetValue(i), ema2.GetValue(i) - out[3]->GetValue(i) * 0.5);
    }
}

TEST(Donchian, HighestAndLowestOfPresentBarsAtTheOffset) {
    auto high = Stored({5, 7, M, 6, 4});
    auto low = Stored({3, 2, 4, 5, 1});
    auto up = Output(6), down = Output(6), mid = Output(6);
    CalcDonchianSeries(*high, *low, *up, *down, *mid, 0, 2, 1);
    // Bar 2 lacks its high; bar 3's window is bars 2..3.
    ExpectSlotsNear(*up, {M, M, 7, M, 6, 6});
    ExpectSlotsNear(*down, {M, M, 2, M, 4, 1});
    ExpectSlotsNear(*mid, {M, M, 4.5, M, 5, 3.5});
    EXPECT_EQ(up->GetCount(), 6);
}

TEST(AccBands, MeansOfWidenedPricesAndBarsWithoutWidth) {
    auto high = Stored({12, 11, 1, 14});
    auto low = Stored({8, 9, -1, 6});
    auto close = Stored({10, 10, 0, 12});
    auto up = Output(4), down = Output(4), mid = Output(4);
    CalcAccBandsSeries(*high, *low, *close, *up, *down, *mid, 0, 2);
    // w = 0.4 and 0.2 and 0.8; bar 2 has H + L = 0 and stays out of the means.
    const double u0 = 12 * 1.8, u1 = 11 * 1.4, u3 = 14 * 2.6;
    const double l0 = 8 * 0.2, l1 = 9 * 0.6, l3 = 6 * -0.6;
    ExpectSlotsNear(*up, {M, (u0 + u1) / 2, M, (u1 + u3) / 2});
    ExpectSlotsNear(*down, {M, (l0 + l1) / 2, M, (l1 + l3) / 2});
    ExpectSlotsNear(*mid, {M, 10, M, 11});
}

TEST(LinRegChannel, LineErrorAndEmptyWindows) {
    auto line = Stored({1, 3, 5, M, M, M, 13});
    auto mid = Output(7), up = Output(7), down = Output(7);
    CalcLinRegChannelSeries(*line, *mid, *up, *down, 0, 3, 2, -2);
    // On a straight line the error is 0: all three meet.
    for (const CSeries* s : {mid.get(), up.get(), down.get()}) EXPECT_DOUBLE_EQ(s->GetValue(2), 5);
    // Bar 5's window holds no value: no line at 0.
    EXPECT_TRUE(IsNoValue(mid->GetValue(5)));
    EXPECT_TRUE(IsNoValue(up->GetValue(5)));
    // Windows with gaps fit the present values only: 3, 5 at bars 1, 2 end
    // at 5; a lone 13 is a flat line through it, not one pulled toward 0.
    EXPECT_DOUBLE_EQ(mid->GetValue(3), 5);
    EXPECT_DOUBLE_EQ(mid->GetValue(6), 13);
    EXPECT_DOUBLE_EQ(up->GetValue(6), 13);
}

}  // namespace
