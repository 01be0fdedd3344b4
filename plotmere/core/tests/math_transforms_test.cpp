#include <gtest/gtest.h>

#include <cmath>

#include "plotmere/core/math/heikin_ashi.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;

void MathTransformsExpectSlots(const CSeries& out, const std::vector<double>& want) {
    const auto got = Slots(out);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        if (IsNoValue(want[i])) {
            EXPECT_TRUE(IsNoValue(got[i])) << "slot " << i << " holds " << got[i];
        } else {
            EXPECT_DOUBLE_EQ(got[i], want[i]) << "slot " << i;
        }
    }
}

TEST(CombinedSeries, SubtractAndZeroLagWhereBothArePresent) {
    auto a = Stored({5, M, 7, 9});
    auto b = Stored({1, 2, M});
    auto out = Output(4);
    EXPECT_EQ(SubtractSeries(*a, *b, *out, 0), 3);
    MathTransformsExpectSlots(*out, {4, M, M, M});
    EXPECT_EQ(out->GetCount(), 3);

    auto lag = Output(2);
    CalcZeroLagSeries(*Stored({5, 6}), *Stored({4, 4}), *lag, 1);
    MathTransformsExpectSlots(*lag, {M, 8});  // bar 0 lies before start
}

// A resumed run empties a bar whose input went missing since the last run
// (a tick gave it a value the bar's own data doesn't have).
TEST(CombinedSeries, AResumedRunEmptiesABarWhoseInputWentMissing) {
    auto out = Output(3);
    SubtractSeries(*Stored({5, 6, 7}), *Stored({1, 1, 1}), *out, 0);
    SubtractSeries(*Stored({5, 6, M}), *Stored({1, 1, 1}), *out, 2);
    MathTransformsExpectSlots(*out, {4, 5, M});
    CalcZeroLagSeries(*Stored({5, 6, 7}), *Stored({4, M, 4}), *out, 1);
    MathTransformsExpectSlots(*out, {4, M, 10});
}

TEST(ScaledAndSummedSeries, HandTable) {
    auto src = Stored({1, M, 2, 3});
    auto scaled = Output(4);
    ScaleSeries(*src, 2, *scaled);
    MathTransformsExpectSlots(*scaled, {2, M, 4, 6});
    EXPECT_EQ(scaled->GetCount(), 4);

    auto sums = Output(4);
    CalcSumSeries(*src, 2, *sums);
    MathTransformsExpectSlots(*sums, {M, M, 3, 5});
}

TEST(Rescale, MapsMinAndMaxOntoTheRange) {
    auto out = Output(4);
    RescaleSeries(*Stored({2, M, 4, 6}), *out, 0, 10);
    MathTransformsExpectSlots(*out, {0, M, 5, 10});

    // All equal: no range to map, the marker rather than a division by 0.
    auto flat = Output(2);
    RescaleSeries(*Stored({3, 3}), *flat, 0, 1);
    MathTransformsExpectSlots(*flat, {M, M});

    auto none = Output(2);
    RescaleSeries(*Stored({M, M}), *none, 0, 1);
    EXPECT_EQ(none->GetCount(), 0);
}

TEST(PairValue, RatioAndSpreadOfTheLegs) {
    auto a = Stored({10, 20, 100});
    auto b = Stored({2, 0, 10});
    auto ratio = Output(3);
    EXPECT_EQ(CalcPairValueSeries(*a, *b, *ratio, 0, 1, 2, false, false, 0), 3);
    MathTransformsExpectSlots(*ratio, {2.5, M, 5});  // a zero divisor gives no value

    auto spread = Output(3);
    CalcPairValueSeries(*a, *b, *spread, 0, 1, 2, true, false, 1);
    MathTransformsExpectSlots(*spread, {1 - 4, std::log10(20.0) - 0, 2 - 20});
}

TEST(HeikinAshi, FirstBarAndRecurrence) {
    auto o = Stored({10, M, 11});
    auto h = Stored({12, 20, 13});
    auto l = Stored({9, 5, 10});
    auto c = Stored({11, 15, 12});
    auto haO = Output(3), haH = Output(3), haL = Output(3), haP = Output(3);
    EXPECT_EQ(CalcHeikinAshiSeries(*o, *h, *l, *c, *haO, *haH, *haL, *haP, 0), 3);
    // Bar 0: HA close 10.5, price (10 + 12 + 9 + 10.5) / 4. Bar 1 lacks its open.
    // Bar 2: HA open (10 + 10.5) / 2, HA close 11.5, high 13, low 10.
    MathTransformsExpectSlots(*haO, {10, M, 10.25});
    MathTransformsExpectSlots(*haH, {12, M, 13});
    MathTransformsExpectSlots(*haL, {9, M, 10});
    MathTransformsExpectSlots(*haP, {10.375, M, 11.1875});

    auto price = Output(3);
    double state = 0;
    CalcHeikinAshiCloseSeries(*o, *h, *l, *c, *price, state, 0);
    MathTransformsExpectSlots(*price, {10.375, M, 11.1875});
    EXPECT_EQ(state, 10);  // the HA open before the last bar's update
    CalcHeikinAshiCloseSeries(*o, *h, *l, *c, *price, state, 2);
    MathTransformsExpectSlots(*price, {10.375, M, 11.1875});
}

}  // namespace
