// The chained-smoothing, trend-direction, volume-flow, pivot and divergence
// functions pass the resume property of math_resume_support.h over bars with
// gaps and a flat stretch (on which every change, range and flow is zero).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "plotmere/core/math/chained_smoothing.h"
#include "plotmere/core/math/divergences.h"
#include "plotmere/core/math/pivots.h"
#include "plotmere/core/math/trend_direction.h"
#include "plotmere/core/math/volume_flow.h"
#include "plotmere/core/math/volume_swing_pivots.h"
#include "plotmere/core/tests/math2_bars.h"
#include "plotmere/core/tests/math_resume_support.h"

namespace {

using namespace math_test;
using namespace math2_test;

// Leaves room for the latest first-run end: the longest seeding written out below is 25 + 13 + 5 =
// 43 bars, whose 2 * n + 3 is 89, and half the series is 120.
constexpr int32_t kMath3ResumeBars = 240;
// The second close walk stands in for the open.
constexpr Array kOpen = kClose2;

using In = ResumeInputs;
using Math3ResumeCompute = std::function<void(const In& in, ResumeRun& run, int32_t start)>;

// One function with one set of parameters. The counts must cover the highest OUT index and the
// state slots that compute uses, since Math3ResumeNewRun allocates just that many. n is not handed
// to compute; it only decides where the test cuts the first run.
struct Math3ResumeCase {
    std::string name;
    // The order matters: IN(0) in compute is the first array listed here.
    std::vector<Array> inputs;
    int32_t outputs;
    int32_t states;
    int32_t n;  // the bars that seeding takes
    Math3ResumeCompute compute;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const Math3ResumeCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives a run its own outputs, zeroed state and newly constructed divergence trail, so nothing
// carries over from another run.
ResumeRun Math3ResumeNewRun(const Math3ResumeCase& c) {
    ResumeRun r;
    for (int32_t i = 0; i < c.outputs; ++i) r.out.push_back(Output(kMath3ResumeBars));
    // With states 0 the vector stays empty, so such a case must not pass r.state.data() to a
    // function that reads it.
    r.state.assign(c.states, 0.0);
    return r;
}

// Both macros rely on the lambda's parameters being called r and in; renaming one breaks the
// expansion.
#define OUT(i) (*r.out[i])
#define IN(i) (*in[i])

std::vector<Math3ResumeCase> ChainedSmoothing() {
    std::vector<Math3ResumeCase> c;
    // The last triple is the shortest chain, seeded after 3 * 1 + 1 = 4 bars, against 30 for the
    // first.
    for (auto [n, signal, log] : {std::tuple{9, 3, false}, {4, 5, true}, {1, 1, false}}) {
        c.push_back({"TRIX_n" + std::to_string(n) + (log ? "_log" : ""),
                     {kClose},
                     3,
                     4,
                     3 * n + signal,
                     [n, signal, log](const In& in, ResumeRun& r, int32_t s) {
                         CalcTRIXSeries(IN(0), OUT(0), OUT(1), OUT(2), s, n, signal, log,
                                        r.state.data());
                     }});
    }
    for (auto [n, lag] : {std::pair{9, 3}, {2, 0}, {3, -1}}) {
        // The name shows lag + 1 because gtest names allow only letters, digits and underscores:
        // lag -1 becomes lag0, and lag 3 becomes lag4.
        c.push_back({"TRIXAlt_n" + std::to_string(n) + "_lag" + std::to_string(lag + 1),
                     {kClose},
                     3,
                     3,
                     3 * n,
                     [n, lag](const In& in, ResumeRun& r, int32_t s) {
                         // The flag is true only for n 2, so both settings run without another
                         // loop variable.
                         CalcTRIXSeriesAlt(IN(0), OUT(0), OUT(1), OUT(2), s, n, lag, n % 2 == 0,
                                           r.state.data());
                     }});
    }
    for (auto [a, b, signal, threshold] :
         {std::tuple{25, 13, 5, 0.2}, {3, 2, 1, 0.0}, {5, 1, 3, 4.0}}) {
        // Signal and threshold are left out of the name, as the pairs 25_13, 3_2 and 5_1 already
        // differ.
        c.push_back({"TSI_" + std::to_string(a) + "_" + std::to_string(b),
                     {kClose},
                     4,
                     4,
                     a + b + signal,
                     [a, b, signal, threshold](const In& in, ResumeRun& r, int32_t s) {
                         // The four constants are distinct, so if a resumed run chose another one
                         // for a bar, an output carrying it would differ from the full run.
                         CalcTSISeries(IN(0), OUT(0), OUT(1), OUT(2), OUT(3), s, a, b, signal,
                                       0x00FF00, -0x00FFFF, 0x800000, -0x0000FF, threshold,
                                       r.state.data());
                     }});
    }
    // The 12 is the sum of the lengths 6, 4 and 2 passed below and has to change with them.
    c.push_back({"TSIBasic", {kClose}, 3, 4, 12, [](const In& in, ResumeRun& r, int32_t s) {
                     CalcTSIBasicSeries(IN(0), OUT(0), OUT(1), OUT(2), s, 6, 4, 2, r.state.data());
                 }});
    for (auto [a, b, signal] : {std::tuple{32, 5, 5}, {2, 1, 1}}) {
        c.push_back({"Ergodic_" + std::to_string(a) + "_" + std::to_string(b),
                     {kOpen, kHigh, kLow, kClose},
                     3,
                     4,
                     a + b + signal,
                     [a, b, signal](const In& in, ResumeRun& r, int32_t s) {
                         CalcErgodicSeries(IN(0), IN(1), IN(2), IN(3), OUT(0), OUT(1), OUT(2), s, a,
                                           b, signal, r.state.data());
                     }});
    }
    // The third length is called cc because c is the vector being filled. With 1, 1, 1 the seeding
    // is 3 bars, so the cut at n - 2 falls on 1.
    for (auto [a, b, cc] : {std::tuple{14, 10, 5}, {1, 1, 1}, {3, 1, 4}}) {
        c.push_back(
            {"DTI_" + std::to_string(a) + "_" + std::to_string(b) + "_" + std::to_string(cc),
             {kHigh, kLow},
             1,
             6,
             a + b + cc,
             [a, b, cc](const In& in, ResumeRun& r, int32_t s) {
                 CalcDTISeries(IN(0), IN(1), OUT(0), s, a, b, cc, r.state.data());
             }});
    }
    return c;
}

std::vector<Math3ResumeCase> TrendAndVolume() {
    std::vector<Math3ResumeCase> c;
    for (double threshold : {0.0, 3.0}) {
        // The cast drops the decimals, since std::to_string(3.0) gives 3.000000 and a dot is not
        // allowed in a gtest name.
        c.push_back({"QTD_threshold" + std::to_string(static_cast<int>(threshold)),
                     {kHigh, kLow},
                     2,
                     6,
                     24,
                     [threshold](const In& in, ResumeRun& r, int32_t s) {
                         CalcQTDSeries(IN(0), IN(1), OUT(0), OUT(1), s, 12, 8, 4, 1, 2, -3, -4,
                                       threshold, r.state.data());
                     }});
    }
    for (int32_t n : {14, 1}) {
        c.push_back({"QVS_n" + std::to_string(n),
                     {kHigh, kLow, kClose, kVolume},
                     2,
                     3,
                     n,
                     [n](const In& in, ResumeRun& r, int32_t s) {
                         CalcQVSSeries(IN(0), IN(1), IN(2), IN(3), OUT(0), OUT(1), s, n,
                                       r.state.data());
                     }});
    }
    // No state array is passed, so a resumed call has only the inputs and what the earlier call
    // left in the five outputs to go on.
    for (auto [n, signal, window] : {std::tuple{20, 3, 10}, {5, 1, 2}}) {
        c.push_back({"VFI_n" + std::to_string(n),
                     {kHigh, kClose, kVolume},
                     5,
                     0,
                     n + window,
                     [n, signal, window](const In& in, ResumeRun& r, int32_t s) {
                         CalcVFISeries(IN(0), IN(1), IN(2), OUT(0), OUT(1), OUT(2), OUT(3), OUT(4),
                                       s, 0.2, 2.5, n, signal, window);
                     }});
    }
    for (int32_t signal : {3, 1}) {
        c.push_back({"VFIAlt_signal" + std::to_string(signal),
                     {kClose, kVolume},
                     2,
                     0,
                     signal,
                     [signal](const In& in, ResumeRun& r, int32_t s) {
                         CalcVFISeriesAlt(IN(0), IN(1), OUT(0), OUT(1), s, signal);
                     }});
    }
    // Each turn adds both variants, making four cases; n 1 is the window of a single bar.
    for (int32_t n : {14, 1}) {
        c.push_back({"QMF_n" + std::to_string(n),
                     {kHigh, kLow, kClose, kVolume},
                     4,
                     0,
                     n,
                     [n](const In& in, ResumeRun& r, int32_t s) {
                         CalcQMFSeries(IN(0), IN(1), IN(2), IN(3), OUT(0), OUT(1), OUT(2), OUT(3),
                                       s, n);
                     }});
        c.push_back({"QMFAlt_n" + std::to_string(n),
                     {kHigh, kLow, kClose, kVolume},
                     4,
                     0,
                     n,
                     [n](const In& in, ResumeRun& r, int32_t s) {
                         CalcQMFSeriesAlt(IN(0), IN(1), IN(2), IN(3), OUT(0), OUT(1), OUT(2),
                                          OUT(3), s, n);
                     }});
    }
    return c;
}

std::vector<Math3ResumeCase> PivotsAndDivergences() {
    std::vector<Math3ResumeCase> c;
    // Strength 0 is the lower edge, with a seeding of one bar.
    for (int32_t strength : {3, 1, 0}) {
        c.push_back({"Pivots_strength" + std::to_string(strength),
                     {kHigh, kLow},
                     2,
                     0,
                     strength + 1,
                     [strength](const In& in, ResumeRun& r, int32_t s) {
                         FindPivots(IN(0), IN(1), OUT(0), OUT(1), s, strength);
                     }});
    }
    // As the studies run them: pivots from start, then divergences over
    // every bar into a cleared flags series. The second close stands in for
    // an oscillator.
    for (int32_t strength : {4, 2}) {
        // Outputs 0 and 1 hold the pivots that the divergence search reads, 2 the flags, 3 and 4
        // the oscillator's peaks and troughs.
        c.push_back({"Divergences_strength" + std::to_string(strength),
                     {kHigh, kLow, kClose2},
                     5,
                     0,
                     strength + 1,
                     [strength](const In& in, ResumeRun& r, int32_t s) {
                         FindPivots(IN(0), IN(1), OUT(0), OUT(1), s, strength);
                         // FindDivergences ORs its bits into what the flags already hold. New bars
                         // can undo a recent pivot, so without the clearing a resumed run would
                         // keep bits that a full run never sets.
                         OUT(2).SetCount(0);
                         OUT(2).ClearTail();
                         FindDivergences(OUT(0), OUT(1), IN(2), OUT(2), OUT(3), OUT(4), strength);
                     }});
        // The same, carried on by a trail that pairs again only the latest
        // pivots.
        c.push_back({"DivergenceTrail_strength" + std::to_string(strength),
                     {kHigh, kLow, kClose2},
                     5,
                     0,
                     strength + 1,
                     [strength](const In& in, ResumeRun& r, int32_t s) {
                         FindPivots(IN(0), IN(1), OUT(0), OUT(1), s, strength);
                         // Ask before Update, with the same start and strength. If the trail
                         // cannot resume, the flags are emptied for a fresh walk; if it can, they
                         // must stay, because only the latest pivots are paired again and the
                         // earlier bits would be lost.
                         if (!r.divergences.Resumes(s, strength)) {
                             OUT(2).SetCount(0);
                             OUT(2).ClearTail();
                         }
                         r.divergences.Update(OUT(0), OUT(1), IN(2), OUT(2), OUT(3), OUT(4), s,
                                              strength);
                     }});
    }
    // The seven outputs go in as one braced list, so their order is part of the call. The trail
    // comes from the run and thus lasts from one resumed call to the next.
    c.push_back({"QVSPivots",
                 {kHigh, kLow, kClose, kVolume},
                 7,
                 3,
                 14 + kQVSPivotStrength,
                 [](const In& in, ResumeRun& r, int32_t s) {
                     CalcQVSPivotSeries(IN(0), IN(1), IN(2), IN(3),
                                        {OUT(0), OUT(1), OUT(2), OUT(3), OUT(4), OUT(5), OUT(6)}, s,
                                        14, kQVSPivotStrength, r.state.data(), r.divergences);
                 }});
    return c;
}

#undef OUT
#undef IN

// Has no members of its own; it only ties the single test body to the three instantiations below.
class Math3ResumeTest : public testing::TestWithParam<Math3ResumeCase> {};

TEST_P(Math3ResumeTest, ResumedRunsGiveTheOutputsOfOneFullRun) {
    // For TRIX_n9, n is 30 and the ends asked for are 0, 28, 30, 31, 63 and 120. For n 1, c.n - 2
    // is -1, so FirstRunEnds is also handed a value below the first bar.
    const Math3ResumeCase& c = GetParam();
    // The start, inside and just past the seeding, and well into the series.
    const auto ends = FirstRunEnds({0, c.n - 2, c.n, c.n + 1, 2 * c.n + 3, kMath3ResumeBars / 2},
                                   kMath3ResumeBars);
    for (uint32_t seed : {7u, 31u}) {
        // Adds the seed to any failure message, so the failing bars can be generated again.
        SCOPED_TRACE("seed " + std::to_string(seed));
        // One generator makes the bars and then goes on into the comparison, so an extra draw in
        // between changes everything drawn after it.
        std::mt19937 rng(seed);
        const auto bars = RandomBars(rng, kMath3ResumeBars);
        std::vector<std::vector<double>> data;
        for (Array a : c.inputs) data.push_back(bars[a]);
        // The factory lambda makes new runs on demand. It holds c by reference, which is fine
        // because the parameter outlives the test body.
        ExpectResumedRunsMatchFullRun<ResumeRun>(
            data, ends, rng, [&c] { return Math3ResumeNewRun(c); }, c.compute, ExpectSameOutputs);
    }
}

// Names must be unique within an instantiation, or gtest refuses to register the tests; a new case
// has to differ in the part its name shows.
std::string Math3ResumeCaseName(const testing::TestParamInfo<Math3ResumeCase>& info) {
    return info.param.name;
}

// ValuesIn copies the cases, so the temporary vector need not outlive this statement.
INSTANTIATE_TEST_SUITE_P(ChainedSmoothing, Math3ResumeTest, testing::ValuesIn(ChainedSmoothing()),
                         Math3ResumeCaseName);
INSTANTIATE_TEST_SUITE_P(TrendAndVolume, Math3ResumeTest, testing::ValuesIn(TrendAndVolume()),
                         Math3ResumeCaseName);
INSTANTIATE_TEST_SUITE_P(PivotsAndDivergences, Math3ResumeTest,
                         testing::ValuesIn(PivotsAndDivergences()), Math3ResumeCaseName);

}  // namespace
