// The oscillator, band, channel and trend functions pass the resume property
// of math_resume_support.h over bars with gaps and a flat stretch; the
// parabolic SAR's state record must match too.
#include <gtest/gtest.h>

#include <functional>
#include <string>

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
#include "plotmere/core/tests/math2_bars.h"
#include "plotmere/core/tests/math_resume_support.h"

namespace {

using namespace math_test;
using namespace math2_test;

// Long enough for the furthest restart derived from a case's n, 2 * 35 + 3 = 73 for MACD, and for
// the one at 120. RandomBars needs more than 12 bars to place its gap.
constexpr int32_t kBars = 240;

// Adds the SAR record to the outputs and state numbers of a run, so that a resumed call finds it
// where the earlier call left it.
struct RunOutputs : ResumeRun {
    PSARState psar;
};

using In = ResumeInputs;
using Compute = std::function<void(const In& in, RunOutputs& run, int32_t start)>;

// Describes one function call to the shared test. The order of inputs decides what IN(0), IN(1)
// and so on mean; outputs and states say how many buffers and carried numbers NewRun makes. The
// field n only chooses restart bars and is not handed to compute, so the lambda's own lengths must
// be kept in step with it.
struct ResumeCase {
    std::string name;
    std::vector<Array> inputs;
    int32_t outputs;
    int32_t states;
    int32_t n;       // the length that sets where seeding ends
    int32_t offset;  // room for outputs written ahead of their bar
    Compute compute;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the bytes of the struct.
void PrintTo(const ResumeCase& c, std::ostream* os) {
    *os << c.name;
}

// Only a positive offset needs extra room: 2 gives 242 slots, while -2 writes earlier slots and
// stays within 240. State numbers start at zero.
RunOutputs NewRun(const ResumeCase& c) {
    RunOutputs r;
    for (int32_t i = 0; i < c.outputs; ++i) r.out.push_back(Output(kBars + std::max(c.offset, 0)));
    r.state.assign(c.states, 0.0);
    return r;
}

// These expand to the lambda parameters r and in, so the lambdas below must use those names. The
// index is a position in the case's own lists, not an Array value: IN(0) is the volume for OBV but
// the high for Aroon.
#define OUT(i) (*r.out[i])
#define IN(i) (*in[i])

// Each case gives its input list, output and state counts, n, offset and call, in the field order
// of ResumeCase.
std::vector<ResumeCase> Oscillators() {
    std::vector<ResumeCase> c;
    for (int32_t n : {14, 2, 1}) {
        // The lambda copies n because it runs long after the loop variable is gone. The other
        // loops capture by value for the same reason.
        c.push_back({"RSI_n" + std::to_string(n),
                     {kClose},
                     1,
                     2,
                     n,
                     0,
                     [n](const In& in, RunOutputs& r, int32_t s) {
                         CalcRSISeries(IN(0), OUT(0), s, n, r.state[0], r.state[1]);
                     }});
    }
    c.push_back({"ROC", {kClose}, 1, 0, 10, 0, [](const In& in, RunOutputs& r, int32_t s) {
                     CalcROCSeries(IN(0), OUT(0), s, 10);
                 }});
    c.push_back({"Momentum", {kClose}, 1, 0, 10, 0, [](const In& in, RunOutputs& r, int32_t s) {
                     CalcMomentumSeries(IN(0), OUT(0), s, 10);
                 }});
    // Naming the type of the first element fixes the type of the list, so the later braces need
    // none. The sum k + d + slow, 11 or 16, puts the restarts around the point where the three
    // windows have filled.
    for (auto [k, d, slow] : {std::tuple{5, 3, 3}, {14, 1, 1}}) {
        c.push_back({"Stochastic_k" + std::to_string(k),
                     {kHigh, kLow, kClose},
                     3,
                     0,
                     k + d + slow,
                     0,
                     [k, d, slow](const In& in, RunOutputs& r, int32_t s) {
                         CalcStochasticSeries(IN(0), IN(1), IN(2), OUT(0), OUT(1), OUT(2), s, k, d,
                                              slow);
                     }});
    }
    for (bool positive : {false, true}) {
        c.push_back({std::string("WilliamsR_") + (positive ? "positive" : "negative"),
                     {kHigh, kLow, kClose},
                     1,
                     0,
                     14,
                     0,
                     [positive](const In& in, RunOutputs& r, int32_t s) {
                         CalcWilliamsRSeries(IN(0), IN(1), IN(2), OUT(0), s, 14, positive);
                     }});
    }
    // Here the average is compared as well as the index, since both are outputs of the run.
    c.push_back({"CCI", {kClose}, 2, 0, 20, 0, [](const In& in, RunOutputs& r, int32_t s) {
                     CalcCCISeries(IN(0), OUT(0), OUT(1), s, 20);
                 }});
    // The 35 is 26 + 9, the slow length plus the signal length. The five outputs are compared,
    // including the two that follow the optional ones.
    c.push_back({"MACD", {kClose}, 5, 0, 35, 0, [](const In& in, RunOutputs& r, int32_t s) {
                     CalcMACDSeries(IN(0), OUT(0), &OUT(1), &OUT(2), OUT(3), OUT(4), s, 12, 26, 9);
                 }});
    c.push_back(
        {"MACD_without_signal", {kClose}, 3, 0, 26, 0, [](const In& in, RunOutputs& r, int32_t s) {
             // With null for signal and difference the run has three buffers, so the last two
             // arguments move up to OUT(1) and OUT(2).
             CalcMACDSeries(IN(0), OUT(0), nullptr, nullptr, OUT(1), OUT(2), s, 5, 8, 3);
         }});
    for (bool rising : {false, true}) {
        c.push_back({std::string("OBV_") + (rising ? "rising" : "plain"),
                     {kVolume, kClose},
                     1,
                     0,
                     1,
                     0,
                     [rising](const In& in, RunOutputs& r, int32_t s) {
                         CalcOBVSeries(IN(0), IN(1), OUT(0), s, rising);
                     }});
    }
    for (int32_t type : {0, 1, 2}) {
        c.push_back({"EOM_type" + std::to_string(type),
                     {kHigh, kLow, kVolume},
                     2,
                     0,
                     14,
                     0,
                     [type](const In& in, RunOutputs& r, int32_t s) {
                         CalcEOMSeries(IN(0), IN(1), IN(2), OUT(0), OUT(1), s, 14, type);
                     }});
    }
    c.push_back({"Aroon", {kHigh, kLow}, 2, 0, 25, 0, [](const In& in, RunOutputs& r, int32_t s) {
                     CalcAroonSeries(IN(0), IN(1), OUT(0), OUT(1), s, 25);
                 }});
    // The only case that reads the second set of bars. Its legs have lengths 10 and 5, and n takes
    // the longer.
    c.push_back({"QNS",
                 {kHigh, kLow, kClose, kHigh2, kLow2, kClose2},
                 1,
                 0,
                 10,
                 0,
                 [](const In& in, RunOutputs& r, int32_t s) {
                     CalcQNSSeries(IN(0), IN(1), IN(2), IN(3), IN(4), IN(5), OUT(0), s, 10, true, 5,
                                   false);
                 }});
    return c;
}

// The length-1 cases are the narrowest windows, where a single value has no spread around its own
// mean.
std::vector<ResumeCase> BandsAndChannels() {
    std::vector<ResumeCase> c;
    for (int32_t n : {20, 2, 1}) {
        c.push_back({"Bollinger_n" + std::to_string(n),
                     {kClose},
                     3,
                     0,
                     n,
                     0,
                     [n](const In& in, RunOutputs& r, int32_t s) {
                         CalcBollingerSeries(IN(0), OUT(0), OUT(1), OUT(2), s, n, 2.0);
                     }});
    }
    // Pairs the three types with a positive, a negative and a zero offset. The offset also goes
    // into the case, so that NewRun reserves the slots written ahead of their bar.
    for (auto [type, offset] : {std::pair{0, 2}, {1, -2}, {2, 0}}) {
        c.push_back({"Envelope_type" + std::to_string(type),
                     {kClose},
                     3,
                     0,
                     10,
                     offset,
                     [type, offset](const In& in, RunOutputs& r, int32_t s) {
                         CalcEnvelopeSeries(IN(0), OUT(0), OUT(1), OUT(2), s, 10, offset, type, 2.5,
                                            1.5);
                     }});
    }
    // There is no start bar to pass on, so the whole series is computed in each call. A resumed
    // run thus writes over outputs already filled and must arrive at the same values.
    c.push_back({"TypicalPriceMove",
                 {kHigh, kLow, kClose},
                 2,
                 0,
                 1,
                 0,
                 [](const In& in, RunOutputs& r, int32_t) {
                     CalcTypicalPriceMoveSeries(IN(0), IN(1), IN(2), OUT(0), OUT(1));
                 }});
    // Inputs run close, high, low here, unlike the high, low, close of the other price cases.
    c.push_back({"VolatilityBands",
                 {kClose, kHigh, kLow},
                 10,
                 0,
                 23,
                 0,
                 [](const In& in, RunOutputs& r, int32_t) {
                     CalcVolatilityBandsSeries(IN(0), IN(1), IN(2), OUT(0), OUT(1), OUT(2), OUT(3),
                                               OUT(4), OUT(5), OUT(6), OUT(7), OUT(8), OUT(9), 5, 4,
                                               1.5, 0.8);
                 }});
    // An offset of 1 writes one slot past the last bar and -3 drops the first bars, so restarts
    // are tried with shifts both ways.
    for (auto [n, offset] : {std::pair{20, 1}, {1, 0}, {5, -3}}) {
        c.push_back({"Donchian_n" + std::to_string(n),
                     {kHigh, kLow},
                     3,
                     0,
                     n,
                     offset,
                     [n, offset](const In& in, RunOutputs& r, int32_t s) {
                         CalcDonchianSeries(IN(0), IN(1), OUT(0), OUT(1), OUT(2), s, n, offset);
                     }});
    }
    for (int32_t n : {20, 1}) {
        c.push_back({"AccBands_n" + std::to_string(n),
                     {kHigh, kLow, kClose},
                     3,
                     0,
                     n,
                     0,
                     [n](const In& in, RunOutputs& r, int32_t s) {
                         CalcAccBandsSeries(IN(0), IN(1), IN(2), OUT(0), OUT(1), OUT(2), s, n);
                     }});
    }
    for (int32_t n : {20, 1}) {
        c.push_back({"LinRegChannel_n" + std::to_string(n),
                     {kClose},
                     3,
                     0,
                     n,
                     0,
                     [n](const In& in, RunOutputs& r, int32_t s) {
                         CalcLinRegChannelSeries(IN(0), OUT(0), OUT(1), OUT(2), s, n, 2.0, -1.5);
                     }});
    }
    return c;
}

// These cases carry the most between calls: PSAR resumes from r.psar and ADX from three state
// numbers.
std::vector<ResumeCase> Trend() {
    std::vector<ResumeCase> c;
    // The tuple is written start, step, maximum, but the call takes the maximum before the step.
    // The start is scaled by 100 for the name, 0.02 to 2 and 0.1 to 10, because a test name cannot
    // hold a decimal point.
    for (auto [first, step, max] : {std::tuple{0.02, 0.02, 0.2}, {0.1, 0.05, 0.3}}) {
        c.push_back({"PSAR_start" + std::to_string(static_cast<int>(first * 100)),
                     {kHigh, kLow},
                     1,
                     0,
                     5,
                     0,
                     [first, step, max](const In& in, RunOutputs& r, int32_t s) {
                         CalcPSARSeries(IN(0), IN(1), OUT(0), s, first, max, step, r.psar);
                     }});
    }
    // The 2 added to both lengths moves the restart at n just beyond them: 14 + 14 + 2 = 30, and 1
    // + 1 + 2 = 4 for the shortest.
    for (auto [nDI, nADX] : {std::pair{14, 14}, {5, 3}, {1, 1}}) {
        c.push_back({"ADX_" + std::to_string(nDI) + "_" + std::to_string(nADX),
                     {kHigh, kLow, kClose},
                     3,
                     3,
                     nDI + nADX + 2,
                     0,
                     [nDI, nADX](const In& in, RunOutputs& r, int32_t s) {
                         CalcADXSeries(IN(0), IN(1), IN(2), OUT(0), OUT(1), OUT(2), s, nDI, nADX,
                                       r.state[0], r.state[1], r.state[2]);
                     }});
    }
    for (int32_t n : {14, 2}) {
        c.push_back({"Chop_n" + std::to_string(n),
                     {kHigh, kLow, kClose},
                     3,
                     0,
                     n,
                     0,
                     [n](const In& in, RunOutputs& r, int32_t s) {
                         CalcChopSeries(IN(0), IN(1), IN(2), OUT(0), OUT(1), OUT(2), s, n);
                     }});
    }
    return c;
}

#undef OUT
#undef IN

// Compares the outputs first, then the SAR record field by field. Prices could agree while the
// record differs and spoils a later resume, so a field added to PSARState has to be listed here
// too.
void ExpectSameRun(const RunOutputs& full, const RunOutputs& resumed) {
    ExpectSameOutputs(full, resumed);
    const PSARState &a = full.psar, &b = resumed.psar;
    EXPECT_EQ(a.direction, b.direction);
    for (auto field : {&PSARState::factor, &PSARState::extreme, &PSARState::sar,
                       &PSARState::previousLow, &PSARState::previousHigh})
        EXPECT_TRUE(SameBits(a.*field, b.*field));
}

class Math2ResumeTest : public testing::TestWithParam<ResumeCase> {};

// For RSI with n = 14 the first runs are asked to end at 0, 12, 14, 31 and 120.
TEST_P(Math2ResumeTest, ResumedRunsGiveTheOutputsOfOneFullRun) {
    const ResumeCase& c = GetParam();
    // Bars to run to before resuming: the start, inside and just past the
    // seeding, and well into the series.
    const auto ends = FirstRunEnds({0, c.n - 2, c.n, 2 * c.n + 3, kBars / 2}, kBars);
    // Fixed seeds keep a failure repeatable, and the trace names the seed. The generator that made
    // the bars is then handed on, so a change in how many numbers RandomBars draws also changes
    // what the resume check draws.
    for (uint32_t seed : {5u, 23u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const auto bars = RandomBars(rng, kBars);
        std::vector<std::vector<double>> data;
        // Keeps the order of c.inputs, which is what IN(i) relies on.
        for (Array a : c.inputs) data.push_back(bars[a]);
        ExpectResumedRunsMatchFullRun<RunOutputs>(
            data, ends, rng, [&c] { return NewRun(c); }, c.compute, ExpectSameRun);
    }
}

// GoogleTest accepts only letters, digits and underscores here, and names must be unique within
// one instantiation.
std::string CaseName(const testing::TestParamInfo<ResumeCase>& info) {
    return info.param.name;
}

// The first argument becomes a prefix, as in Oscillators/Math2ResumeTest, so the three groups can
// be filtered apart.
INSTANTIATE_TEST_SUITE_P(Oscillators, Math2ResumeTest, testing::ValuesIn(Oscillators()), CaseName);
INSTANTIATE_TEST_SUITE_P(Trend, Math2ResumeTest, testing::ValuesIn(Trend()), CaseName);
INSTANTIATE_TEST_SUITE_P(BandsAndChannels, Math2ResumeTest, testing::ValuesIn(BandsAndChannels()),
                         CaseName);

}  // namespace
