/*
 * Checks the views that compute each value on demand from other series instead of storing it.
 * Small VectorView sources, with missing values placed at chosen indices, are passed by pointer to
 * a view, and ExpectValues compares the whole result. A missing input makes the result missing,
 * except for the previous close in the true range, which is then left out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "plotmere/core/series/const_minus_view.h"
#include "plotmere/core/series/log10_view.h"
#include "plotmere/core/series/ratio_view.h"
#include "plotmere/core/series/spread_view.h"
#include "plotmere/core/series/true_range_view.h"
#include "plotmere/core/series/typical_price_view.h"
#include "plotmere/core/tests/vector_view.h"

namespace {

constexpr double M = kNoValue;

// Also probes one index past each end, so every view checked here must give the marker there. A
// wrong count returns before the loop, which would otherwise index past the expected values.
void ExpectValues(const CSeriesView& view, const std::vector<double>& expected) {
    ASSERT_EQ(view.GetCount(), static_cast<int32_t>(expected.size()));
    for (int32_t i = 0; i < view.GetCount(); ++i) {
        if (IsNoValue(expected[i])) {
            EXPECT_TRUE(IsNoValue(view.GetValue(i))) << "index " << i;
        } else {
            EXPECT_DOUBLE_EQ(view.GetValue(i), expected[i]) << "index " << i;
        }
    }
    EXPECT_EQ(view.GetValue(-1), kNoValue);
    EXPECT_EQ(view.GetValue(view.GetCount()), kNoValue);
}

TEST(ComputedViews, TypicalPriceMultipliesTheSumByAThird) {
    // The close source has five values and the others four, so index 4 has a close but no high or
    // low and must read as missing.
    const VectorView high({12, M, 12, 9}), low({9, 9, M, 3}), close({10, 10, 10, 6, 8});
    const CTypicalPriceView tp(&high, &low, &close);
    EXPECT_EQ(tp.GetCount(), 5) << "as long as the close source";
    ExpectValues(
        tp, {(10.0 + 9 + 12) * 0.3333333333333333, M, M, (6.0 + 3 + 9) * 0.3333333333333333, M});
    // Floating-point addition depends on order, so exact equality holds the view to close + low +
    // high followed by the multiplication.
    EXPECT_EQ(tp.GetValue(0), (10.0 + 9 + 12) * 0.3333333333333333) << "bit-exact";

    const VectorView h2({3}), l2({1}), c2({2});
    CTypicalPriceView moved(&high, &low, &close);
    moved.SetSources(&h2, &l2, &c2);
    ExpectValues(moved, {6 * 0.3333333333333333});
}

TEST(ComputedViews, TrueRangeWidensToThePreviousClose) {
    const VectorView high({10, 12, 11, M, 15, 14}), low({8, 11, 7, 5, 13, M});
    const VectorView close({9, 11.5, 8, 6, M, 13});
    const CTrueRangeView tr(&high, &low, &close);
    // The range runs from the larger of high and previous close to the smaller of low and previous
    // close. Index 2 gives 11.5 - 7 = 4.5, and index 4 gives 15 - 6 = 9.
    ExpectValues(tr, {
                         2,    // index 0: high - low, no previous close
                         3,    // previous close 9 below the low
                         4.5,  // previous close 11.5 above the high
                         M,    // high missing
                         9,    // previous close 6 below the low 13
                         M,    // low missing
                     });
    const VectorView h1({15}), l1({13}), gap({M, 1});
    EXPECT_EQ(CTrueRangeView(&h1, &l1, &gap).GetValue(0), 2) << "missing previous close";
}

TEST(ComputedViews, RatioGivesTheMarkerForEveryZeroDivisor) {
    const VectorView a({10, M, 10, 10, 0}), b({4, 2, M, 0, 5});
    // Index 0 is (10 * 2) / (4 * 0.5) = 10. A zero numerator, as at index 4, is an ordinary 0.
    ExpectValues(CRatioView(&a, 2.0, &b, 0.5), {10.0, M, M, M, 0.0});
    // A zero multiplier makes every divisor 0: the marker, never an infinity.
    ExpectValues(CRatioView(&a, 1.0, &b, 0.0), {M, M, M, M, M});
    // Neither factor is 0 here, so a check on the factors alone would miss it: the product 1e-600
    // is below the smallest double.
    const VectorView tiny({1e-300}), one({1});
    EXPECT_EQ(CRatioView(&one, 1.0, &tiny, 1e-300).GetValue(0), kNoValue)
        << "a product that underflows to 0";
    const VectorView shortB({1});
    EXPECT_EQ(CRatioView(&a, 1.0, &shortB, 1.0).GetCount(), 5) << "as long as a";
}

TEST(ComputedViews, SpreadConstMinusAndLog) {
    const VectorView a({10, M, 100, 0, -5}), b({2, 1, M, 1, 1});
    // Index 0 is 10 * 1.5 - 2 * 2 = 11, and index 4 is -5 * 1.5 - 1 * 2 = -9.5.
    ExpectValues(CSpreadView(&a, 1.5, &b, 2.0), {11, M, M, -2, -9.5});
    ExpectValues(CConstMinusView(&a, 100), {90, M, 0, 100, 105});
    // Zero and negative inputs have no finite real logarithm, so they give the logarithm of the
    // smallest normal double instead.
    const double floor = std::log10(std::numeric_limits<double>::min());
    ExpectValues(CLog10View(&a), {1, M, 2, floor, floor});
    EXPECT_NEAR(floor, -307.65, 0.01);
}

}  // namespace
