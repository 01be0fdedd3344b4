#include <gtest/gtest.h>

#include <cmath>

#include "plotmere/core/math/trend_direction.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;
using Values = std::vector<double>;

constexpr double kRisingPositive = 1, kFallingPositive = 2, kFallingNegative = -3,
                 kRisingNegative = -4;

// With nA = nB = nC = 1 QTD is 100 at the seed and then the sign of the
// move times 100: 100, 100, -100, 100, 100 on bars 1 to 5, so consecutive
// values differ by 0 or 200.
TEST(QTD, ColourSwitchesWhenTheChangeReachesTheThreshold) {
    auto high = Stored({10, 11, 12, 11, 12, 13});
    auto low = Stored({8, 9, 10, 8, 8, 8});
    struct Case {
        double threshold;
        Values colours;
    } cases[] = {
        // The first value has no previous one; 0 keeps no colour yet.
        {200, {M, M, M, kFallingNegative, kRisingPositive, kRisingPositive}},
        {200.5, {M, M, M, M, M, M}},
        {0, {M, M, kFallingPositive, kFallingNegative, kRisingPositive, kFallingPositive}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold);
        auto qtd = Output(6), colour = Output(6);
        double state[6] = {};
        CalcQTDSeries(*high, *low, *qtd, *colour, 0, 1, 1, 1, kRisingPositive, kFallingPositive,
                      kFallingNegative, kRisingNegative, c.threshold, state);
        ExpectSlotsNear(*qtd, {M, 100, 100, -100, 100, 100});
        ExpectSlotsNear(*colour, c.colours);
    }
}

TEST(QTD, RisingAndFallingBelowZero) {
    // nA = 2: a big fall, then a small rise that leaves QTD below 0, then no
    // move (the ratio stays, within the threshold 1).
    auto high = Stored({10, 10, 10, 10, 10.5, 10.5});
    auto low = Stored({8, 8, 8, 0, 0, 0});
    auto qtd = Output(6), colour = Output(6);
    double state[6] = {};
    CalcQTDSeries(*high, *low, *qtd, *colour, 0, 2, 1, 1, kRisingPositive, kFallingPositive,
                  kFallingNegative, kRisingNegative, 1, state);
    // Seeded at bar 2 with the ranges (2, 2): 100.
    const double f = 2.0 / 3;
    double x = 2 + (-8 - 2) * f, size = 2 + (8 - 2) * f;
    const double q3 = x / size * 100;
    x += (0.5 - x) * f;
    size += (0.5 - size) * f;
    const double q4 = x / size * 100;
    x -= x * f;
    size -= size * f;
    ExpectSlotsNear(*qtd, {M, M, 100, q3, q4, x / size * 100}, 1e-9);
    ASSERT_LT(q4, 0);
    ExpectSlotsNear(*colour, {M, M, M, kFallingNegative, kRisingNegative, kRisingNegative});
}

// n = 1: the average volume is the bar's volume, the up and down averages
// the bar's relative volume (1) and its damped part.
TEST(QVS, UpAndDownSwingsOfTheWeightedClose) {
    auto high = Stored({11, 12, 13, 12, 12, 12});
    auto low = Stored({9, 10, 11, 10, 12, 12});
    auto close = Stored({10, 11, 12, 11, 12, 12});
    auto volume = Stored({100, 100, 200, 50, M, 70});
    auto qvs = Output(6), range = Output(6);
    double state[3] = {};
    CalcQVSSeries(*high, *low, *close, *volume, *qvs, *range, 0, 1, state);
    // Bar 1 has no previous weighted close; bar 2 rises from 11 to 12 over a
    // range of 3; bar 3 falls back to 11; bar 4 lacks a volume and does not
    // count; bar 5 rises from bar 3's 11 to 12 over a range of 2.
    ExpectSlotsNear(*qvs, {M, M, 100 * (1 - std::exp(-12.0 / 11)), -100 * (1 - std::exp(-1.0)), M,
                           100 * (1 - std::exp(-18.0 / 11))});
    ExpectSlotsNear(*range, {M, 3, 3, 3, M, 2});
}

TEST(QVS, FlatBarsHaveNoSwing) {
    const Values flat(20, 100.0);
    auto qvs = Output(20), range = Output(20);
    double state[3] = {1, 2, 3};
    CalcQVSSeries(*Stored(flat), *Stored(flat), *Stored(flat), *Stored(Values(20, 500)), *qvs,
                  *range, 0, 5, state);
    for (int32_t i = 0; i < 20; ++i) EXPECT_TRUE(IsNoValue(qvs->GetValue(i))) << i;
    EXPECT_EQ(range->GetValue(4), 0);
    // The average volume goes on: 14 bars counted before the last.
    EXPECT_NEAR(state[0], 500 * (1 - std::pow(0.8, 14)), 1e-9);
}

}  // namespace
