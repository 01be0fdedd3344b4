#include <gtest/gtest.h>

#include "plotmere/core/math/divergences.h"
#include "plotmere/core/math/pivots.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;

TEST(FindPivots, EqualNeighboursGapsAndTheLastBar) {
    // Bars 1 and 2 hold equal highs: the earlier stands, the later is none;
    // bar 7 equals bar 5's high; bar 8, the highest, is the last bar.
    auto high = Stored({1, 3, 3, 2, 5, 4, M, 4, 6});
    // Bars 3 and 4 hold equal lows; bar 6, the lowest, is the last bar.
    auto low = Stored({5, 2, 4, 1, 1, 3, 0.5});
    auto upper = Output(9), lower = Output(9);
    FindPivots(*high, *low, *upper, *lower, 0, 2);
    ExpectSlotsNear(*upper, {M, 3, M, M, 5, M, M, M, M});
    EXPECT_EQ(upper->GetCount(), 9);
    EXPECT_EQ(lower->GetCount(), 7);
    FindPivots(*high, *low, *upper, *lower, 0, 1);
    ExpectSlotsNear(*lower, {M, 2, M, 1, M, M, M, M, M});
}

TEST(FindPivots, ANewBarUndoesARecentPivot) {
    auto upper = Output(6), lower = Output(6);
    FindPivots(*Stored({1, 2, 5, 3}), *Stored({1, 1, 1, 1}), *upper, *lower, 0, 3);
    EXPECT_EQ(upper->GetValue(2), 5);
    FindPivots(*Stored({1, 2, 5, 3, 4, 7}), *Stored({1, 1, 1, 1, 1, 1}), *upper, *lower, 4, 3);
    EXPECT_TRUE(IsNoValue(upper->GetValue(2)));
}

TEST(FindPivotHigh, HighestOscillatorValueAroundThePricePivot) {
    auto price = Stored({M, M, 10, M, M, M, 12, M});
    auto osc = Stored({1, 5, 3, 5, M, 2, 4, 0});
    auto peaks = Output(8);
    int32_t bar = -1, oscBar = -1;
    EXPECT_EQ(FindPivotHigh(*price, *osc, *peaks, 7, 2, bar, oscBar), 1);
    EXPECT_EQ(bar, 6);
    EXPECT_EQ(oscBar, 6);
    // The earliest of equal highs wins.
    EXPECT_EQ(FindPivotHigh(*price, *osc, *peaks, 5, 2, bar, oscBar), 1);
    EXPECT_EQ(bar, 2);
    EXPECT_EQ(oscBar, 1);
    ExpectSlotsNear(*peaks, {M, 5, M, M, M, M, 4, M});
    EXPECT_EQ(FindPivotHigh(*price, *osc, *peaks, 1, 2, bar, oscBar), 0);

    auto troughs = Output(8);
    EXPECT_EQ(FindPivotLow(*price, *osc, *troughs, 7, 2, bar, oscBar), 1);
    EXPECT_EQ(oscBar, 7);
    EXPECT_EQ(troughs->GetBuffer()[7], 0);
}

TEST(FindPivotHigh, AWindowWithoutOscillatorValuesIsPassedOver) {
    auto price = Stored({7, M, M, M, 9});
    auto osc = Stored({2, M, M, M, M});
    auto peaks = Output(5);
    int32_t bar = -1, oscBar = -1;
    EXPECT_EQ(FindPivotHigh(*price, *osc, *peaks, 4, 1, bar, oscBar), 1);
    EXPECT_EQ(bar, 0);
    EXPECT_EQ(oscBar, 0);
}

struct DivergenceFixture : testing::Test {
    // Price peaks rise from bar 1 to bar 4 while the oscillator's fall (5 to
    // 3); price troughs fall from bar 2 to bar 7 while the oscillator's rise
    // (-4 to -2 at bar 6). Strength 2: bar 7 lies within the last 2 bars.
    std::unique_ptr<CSeries> upper = Stored({M, 10, M, M, 12, M, M, M});
    std::unique_ptr<CSeries> lower = Stored({M, M, 8, M, M, M, M, 7});
    std::vector<double> osc = {0, 5, -4, 1, 3, 1, -2, 2};
    std::unique_ptr<CSeries> flags = Output(10), peaks = Output(8), troughs = Output(8);

    void Find() { FindDivergences(*upper, *lower, *Stored(osc), *flags, *peaks, *troughs, 2); }
};

TEST_F(DivergenceFixture, EveryFlagBit) {
    flags->GetBuffer()[4] = 64;  // OR-ed into
    flags->GetBuffer()[9] = 5;   // past the oscillator: emptied
    peaks->GetBuffer()[3] = 99;  // left by an earlier run: emptied
    Find();
    ExpectSlotsNear(*flags, {M, kBearishEarlierPeak, kBullishEarlierTrough, M,
                             64 | kBearishDivergence | kBearishLaterPeak, M, kBullishLaterTrough,
                             kBullishDivergence | kRecentDivergence, M, M});
    EXPECT_EQ(flags->GetCount(), 8);
    ExpectSlotsNear(*peaks, {M, 5, M, M, 3, M, M, M});
    ExpectSlotsNear(*troughs, {M, M, -4, M, M, M, -2, M});
}

TEST_F(DivergenceFixture, NoFlagWhereTheOscillatorConfirms) {
    osc[4] = 6;   // a higher peak with the higher price
    osc[6] = -5;  // a lower trough with the lower price
    Find();
    for (int32_t i = 0; i < 10; ++i) EXPECT_TRUE(IsNoValue(flags->GetValue(i))) << i;
}

TEST_F(DivergenceFixture, TheLastBarsBitsWithoutTheWholeWalk) {
    auto scratchUpper = Output(8), scratchLower = Output(8);
    EXPECT_EQ(DivergenceAtLastBar(*upper, *lower, *Stored(osc), *scratchUpper, *scratchLower, 2),
              kBullishDivergence | kRecentDivergence);
}

// Over random walks of every length, the last bar's divergence bits are
// those the whole walk marks there.
TEST(DivergenceAtLastBar, AgreesWithTheWholeWalk) {
    std::mt19937 rng(11);
    for (int32_t n = 1; n < 160; ++n) {
        const std::vector<double> close = math_test::RandomSeriesWithGaps(rng, std::max(n, 13));
        const std::vector<double> swing = math_test::RandomSeriesWithGaps(rng, std::max(n, 13));
        const auto price = Stored(close), osc = Stored(swing);
        const auto count = static_cast<int32_t>(close.size());
        for (int32_t strength : {1, 2, 7}) {
            auto upper = Output(count), lower = Output(count), flags = Output(count);
            auto peaks = Output(count), troughs = Output(count);
            FindPivots(*price, *price, *upper, *lower, 0, strength);
            FindDivergences(*upper, *lower, *osc, *flags, *peaks, *troughs, strength);
            const double whole = flags->GetValue(count - 1);
            const int32_t expected =
                IsNoValue(whole)
                    ? 0
                    : static_cast<int32_t>(whole) &
                          (kBearishDivergence | kBullishDivergence | kRecentDivergence);
            EXPECT_EQ(DivergenceAtLastBar(*upper, *lower, *osc, *peaks, *troughs, strength),
                      expected)
                << n << " " << strength;
        }
    }
}

}  // namespace
