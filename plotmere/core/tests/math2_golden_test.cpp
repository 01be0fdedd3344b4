// Reference values from pandas and numpy (see data/make_math2_golden.py) for
// the oscillators, bands and channels that follow a textbook definition, over
// bars without gaps; RSI and MACD, seeded differently there, after their
// warm-up.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "plotmere/core/math/choppiness.h"
#include "plotmere/core/math/commodity_channel.h"
#include "plotmere/core/math/macd.h"
#include "plotmere/core/math/price_bands.h"
#include "plotmere/core/math/price_channels.h"
#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/core/math/relative_strength.h"
#include "plotmere/core/tests/math_golden_support.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;
using namespace math_golden;

// The reference tables are loaded once and shared by the tests, while the input series are built
// afresh for each test.
class Math2GoldenTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Load("math2_golden.csv", tables_); }

    void SetUp() override {
        for (const char* name : {"high", "low", "close"}) {
            inputs_[name] = Stored(math_golden::Values(tables_[name]));
        }
        bars_ = inputs_["close"]->GetCount();
        // A fatal failure in SetUp keeps the test body from running, so no comparison can pass
        // over zero bars.
        ASSERT_GT(bars_, 0);
    }

    const CSeries& In(const std::string& name) { return *inputs_[name]; }
    // Reads bars_, so it is of use only after SetUp has run.
    std::unique_ptr<CSeries> Out() { return Output(bars_); }

    // Looks the name up with find, since the index operator would insert an empty table for a
    // misspelt name. The ASSERT leaves only this helper, so the calling test goes on to its next
    // comparison.
    static void Expect(const std::string& name, const CSeries& out) {
        const auto it = tables_.find(name);
        ASSERT_NE(it, tables_.end()) << name;
        ExpectReferenceBars(name, it->second, out);
    }

    // Not const, because SetUp reads it with the index operator, which may insert.
    static inline Tables tables_;
    std::map<std::string, std::unique_ptr<CSeries>> inputs_;
    int32_t bars_ = 0;
};

TEST_F(Math2GoldenTest, RateOfChangeAndMomentum) {
    auto roc = Out(), mom = Out();
    CalcROCSeries(In("close"), *roc, 0, 10);
    CalcMomentumSeries(In("close"), *mom, 0, 10);
    Expect("roc", *roc);
    Expect("momentum", *mom);
}

// The false asks for the scale from -100 to 0; true would shift it to 0 to 100. Stochastic takes
// its lengths in the order of its outputs: 5 for %K, 3 for %D, 3 for the slow line.
TEST_F(Math2GoldenTest, RangeOscillators) {
    auto wr = Out();
    CalcWilliamsRSeries(In("high"), In("low"), In("close"), *wr, 0, 14, false);
    Expect("williams", *wr);

    auto k = Out(), d = Out(), slow = Out();
    CalcStochasticSeries(In("high"), In("low"), In("close"), *k, *d, *slow, 0, 5, 3, 3);
    Expect("stoch_k", *k);
    Expect("stoch_d", *d);
    Expect("stoch_slow", *slow);
}

// The average is a required output but is not compared here.
TEST_F(Math2GoldenTest, CommodityChannelIndex) {
    auto avg = Out(), cci = Out();
    CalcCCISeries(In("close"), *avg, *cci, 0, 20);
    Expect("cci", *cci);
}

// RSI keeps its running averages in gain and loss, which start at zero for a run from bar 0. MACD
// takes signal and difference as pointers because they are optional; a and b are required but not
// compared.
TEST_F(Math2GoldenTest, AveragesOfChangeAfterTheWarmUp) {
    auto rsi = Out();
    double gain = 0, loss = 0;
    CalcRSISeries(In("close"), *rsi, 0, 14, gain, loss);
    Expect("rsi", *rsi);

    auto macd = Out(), signal = Out(), diff = Out(), a = Out(), b = Out();
    CalcMACDSeries(In("close"), *macd, signal.get(), diff.get(), *a, *b, 0, 12, 26, 9);
    Expect("macd", *macd);
    Expect("macd_signal", *signal);
    Expect("macd_difference", *diff);
}

// Mind the argument order: Donchian and AccBands take upper, lower, middle, while Envelope and
// Bollinger take the average first. Each call gets fresh buffers, so values left by one function
// cannot satisfy the check of the next.
TEST_F(Math2GoldenTest, BandsAndChannels) {
    auto up = Out(), down = Out(), mid = Out();
    CalcDonchianSeries(In("high"), In("low"), *up, *down, *mid, 0, 20, 0);
    Expect("donchian_upper", *up);
    Expect("donchian_lower", *down);
    Expect("donchian_middle", *mid);

    auto avg = Out();
    up = Out(), down = Out();
    // The two widths differ, so a swap of them would show in the comparison.
    CalcEnvelopeSeries(In("close"), *avg, *up, *down, 0, 10, 0, 0, 2.5, 1.5);
    Expect("envelope_upper", *up);
    Expect("envelope_lower", *down);

    up = Out(), down = Out(), mid = Out();
    CalcAccBandsSeries(In("high"), In("low"), In("close"), *up, *down, *mid, 0, 20);
    Expect("acc_upper", *up);
    Expect("acc_lower", *down);
    Expect("acc_middle", *mid);

    avg = Out(), up = Out(), down = Out();
    CalcBollingerSeries(In("close"), *avg, *up, *down, 0, 20, 2);
    Expect("bollinger_upper", *up);
    Expect("bollinger_lower", *down);
}

// Only the first output is compared; the other two are there because the call requires them.
TEST_F(Math2GoldenTest, Choppiness) {
    auto chop = Out(), th = Out(), tl = Out();
    CalcChopSeries(In("high"), In("low"), In("close"), *chop, *th, *tl, 0, 14);
    Expect("chop", *chop);
}

}  // namespace
