// Every series function of the averages and transforms that takes a start bar
// passes the resume property of math_resume_support.h over random series with
// gaps.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "plotmere/core/math/adaptive_average.h"
#include "plotmere/core/math/heikin_ashi.h"
#include "plotmere/core/math/hull_average.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/regression.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core/math/triple_average.h"
#include "plotmere/core/math/window_functions.h"
#include "plotmere/core/tests/math_resume_support.h"

namespace {

using namespace math_test;

// Runs series functions through the resume check, each described by a table entry that says how
// many inputs, outputs and state values it needs and how to call it. For each entry and seed the
// test draws random inputs, and the shared check compares one full run with runs resumed bar by
// bar. Outputs and state live in a run object that is handed to every call of its sequence, so
// whatever a function carries from one call to the next must be kept there. A new function is
// covered by adding an entry to the table.
constexpr int32_t kMathResumeBars = 300;

using MathResumeOutputs = ResumeRun;
using Inputs = ResumeInputs;
using MathResumeCompute =
    std::function<void(const Inputs& in, MathResumeOutputs& run, int32_t start)>;

// Entries are filled by position, so the three counts must stay in this order. They have to cover
// every index the call uses on its inputs, outputs and state.
struct MathResumeCase {
    std::string name;
    int32_t inputs;
    int32_t outputs;
    int32_t states;
    int32_t n;       // the length that sets where seeding ends
    int32_t offset;  // room for outputs written ahead of their bar
    MathResumeCompute compute;
};

// Called for the full run and again for each resumed one, so no two share buffers or state. An
// offset of 3 gives outputs of 303 slots; one of -2 needs no extra room and leaves 300.
MathResumeOutputs MathResumeNewRun(const MathResumeCase& c) {
    MathResumeOutputs r;
    for (int32_t i = 0; i < c.outputs; ++i)
        r.out.push_back(Output(kMathResumeBars + std::max(c.offset, 0)));
    r.state.assign(c.states, 0.0);
    return r;
}

MathResumeCase Single(std::string name, int32_t n, int32_t offset,
                      std::function<void(const CSeriesView&, CSeries&, int32_t)> f) {
    // The function is captured by copy because the returned entry outlives this call.
    return {name, 1, 1, 0, n, offset, [f](const Inputs& in, MathResumeOutputs& r, int32_t start) {
                f(*in[0], *r.out[0], start);
            }};
}

std::vector<MathResumeCase> Cases() {
    std::vector<MathResumeCase> cases;
    // Only the first pair names its type; the braces after it are converted to the same one. The
    // offset isn't part of the test name, so the lengths within a group must differ.
    for (auto [n, offset] : {std::pair{3, 0}, {20, 3}, {1, -2}, {50, 0}}) {
        cases.push_back(Single("SMA_n" + std::to_string(n), n, offset,
                               [n, offset](const CSeriesView& s, CSeries& d, int32_t start) {
                                   CalcSMASeries(s, d, start, n, offset);
                               }));
    }
    // The same lengths and offsets through the form that keeps its window in the run between
    // calls. The comparison looks at the outputs, not at the kept window itself.
    for (auto [n, offset] : {std::pair{3, 0}, {20, 3}, {1, -2}, {50, 0}}) {
        cases.push_back({"SMAWindow_n" + std::to_string(n), 1, 1, 0, n, offset,
                         [n, offset](const Inputs& in, MathResumeOutputs& r, int32_t start) {
                             CalcSMASeries(*in[0], *r.out[0], start, n, offset, r.sma);
                         }});
    }
    for (auto [n, offset] : {std::pair{10, 0}, {1, 0}, {5, -2}, {40, 2}}) {
        cases.push_back(Single("EMA_n" + std::to_string(n), n, offset,
                               [n, offset](const CSeriesView& s, CSeries& d, int32_t start) {
                                   CalcEMASeries(s, d, start, n, offset);
                               }));
    }
    for (auto [n, offset] : {std::pair{10, 0}, {1, 0}, {5, -2}, {40, 2}}) {
        cases.push_back({"EMAWindow_n" + std::to_string(n), 1, 1, 0, n, offset,
                         [n, offset](const Inputs& in, MathResumeOutputs& r, int32_t start) {
                             CalcEMASeries(*in[0], *r.out[0], start, n, offset, r.ema);
                         }});
    }
    // Length and offset are given twice, to the entry and to the call, and have to agree: the
    // entry's 1 makes the output 301 slots long.
    cases.push_back(Single("WMA_n7", 7, 1, [](const CSeriesView& s, CSeries& d, int32_t start) {
        CalcMASeriesByType(s, d, start, 7, 1, 2);
    }));
    // The second output is the function's scratch series. As it sits among the outputs, it too
    // must match the full run bit for bit.
    for (int32_t n : {9, 1, 16}) {
        cases.push_back({"HMA_n" + std::to_string(n), 1, 2, 0, n, 0,
                         [n](const Inputs& in, MathResumeOutputs& r, int32_t start) {
                             CalcHMASeries(*in[0], *r.out[0], *r.out[1], start, n);
                         }});
    }
    // The three state values are carried from call to call and compared at the end along with the
    // output.
    for (int32_t n : {4, 1}) {
        cases.push_back({"TEMA_n" + std::to_string(n), 1, 1, 3, n, 0,
                         [n](const Inputs& in, MathResumeOutputs& r, int32_t start) {
                             CalcTEMASeries(*in[0], *r.out[0], start, n, r.state.data());
                         }});
    }
    for (int32_t n : {10, 1, 40}) {
        cases.push_back(Single("AMA_n" + std::to_string(n), n, 0,
                               [n](const CSeriesView& s, CSeries& d, int32_t start) {
                                   CalcAMASeries(s, d, start, n, 2, 30);
                               }));
    }
    for (int32_t n : {10, 1, 40}) {
        cases.push_back({"AMAWindow_n" + std::to_string(n), 1, 1, 0, n, 0,
                         [n](const Inputs& in, MathResumeOutputs& r, int32_t start) {
                             CalcAMASeries(*in[0], *r.out[0], start, n, 2, 30, r.ama);
                         }});
    }
    for (int32_t n : {2, 20}) {
        cases.push_back(Single("StdDev_n" + std::to_string(n), n, 0,
                               [n](const CSeriesView& s, CSeries& d, int32_t start) {
                                   CalcStdDevSeries(s, d, start, n);
                               }));
    }
    cases.push_back(Single("LinearRegression_n20", 20, 0,
                           [](const CSeriesView& s, CSeries& d, int32_t start) {
                               CalcLinearRegressionSeries(s, d, start, 20);
                           }));
    cases.push_back(
        {"Subtract", 2, 1, 0, 1, 0, [](const Inputs& in, MathResumeOutputs& r, int32_t start) {
             SubtractSeries(*in[0], *in[1], *r.out[0], start);
         }});
    cases.push_back(
        {"ZeroLag", 2, 1, 0, 1, 0, [](const Inputs& in, MathResumeOutputs& r, int32_t start) {
             CalcZeroLagSeries(*in[0], *in[1], *r.out[0], start);
         }});
    // Between this entry and the next, each leg has its log flag set once, and both the ratio
    // (last argument 0) and the spread (1) are run.
    cases.push_back(
        {"LogRatio", 2, 1, 0, 1, 0, [](const Inputs& in, MathResumeOutputs& r, int32_t start) {
             CalcPairValueSeries(*in[0], *in[1], *r.out[0], start, 2.0, 0.5, true, false, 0);
         }});
    cases.push_back(
        {"Spread", 2, 1, 0, 1, 0, [](const Inputs& in, MathResumeOutputs& r, int32_t start) {
             CalcPairValueSeries(*in[0], *in[1], *r.out[0], start, 1.0, 3.0, false, true, 1);
         }});
    // The four inputs are independent random walks, so a high may lie below its low. That doesn't
    // matter here, as runs are compared only with each other.
    cases.push_back({"HeikinAshi", 4, 4, 0, 1, 0,
                     [](const Inputs& in, MathResumeOutputs& r, int32_t start) {
                         CalcHeikinAshiSeries(*in[0], *in[1], *in[2], *in[3], *r.out[0], *r.out[1],
                                              *r.out[2], *r.out[3], start);
                     }});
    // The state is the open from before the last bar's update, which lets that bar be computed
    // again when its tick gives way to the final value.
    cases.push_back({"HeikinAshiClose", 4, 1, 1, 1, 0,
                     [](const Inputs& in, MathResumeOutputs& r, int32_t start) {
                         CalcHeikinAshiCloseSeries(*in[0], *in[1], *in[2], *in[3], *r.out[0],
                                                   r.state[0], start);
                     }});
    return cases;
}

class ResumeTest : public testing::TestWithParam<MathResumeCase> {};

// For n = 20 the first runs end at bars 0, 1, 18, 20, 60 and 150. For n = 1 the candidates are 0,
// 1, -1, 1, 3 and 150, and those not above the last one kept are dropped, leaving 0, 1, 3 and 150.
TEST_P(ResumeTest, ResumedRunsGiveTheOutputsOfOneFullRun) {
    const MathResumeCase& c = GetParam();
    // Bars to run to before resuming: the start, inside and just past the
    // seeding, and well into the series.
    const auto ends =
        FirstRunEnds({0, 1, c.n - 2, c.n, 3 * c.n, kMathResumeBars / 2}, kMathResumeBars);
    for (uint32_t seed : {11u, 29u, 47u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // One generator draws the data and then the start bars, so the seed in the trace is enough
        // to repeat a failure.
        std::mt19937 rng(seed);
        std::vector<std::vector<double>> data;
        for (int32_t i = 0; i < c.inputs; ++i)
            data.push_back(RandomSeriesWithGaps(rng, kMathResumeBars));
        ExpectResumedRunsMatchFullRun<MathResumeOutputs>(
            data, ends, rng, [&c] { return MathResumeNewRun(c); }, c.compute, ExpectSameOutputs);
    }
}

// The entry's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(SeriesMath, ResumeTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<MathResumeCase>& info) {
                             return info.param.name;
                         });

}  // namespace
