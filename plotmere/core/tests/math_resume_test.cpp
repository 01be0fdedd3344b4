// Every series function that takes a start bar, run as the studies run it:
// from scratch to some bar k, then once per new bar with start at the new bar
// or at the last computed one, each time first with a passing tick on the last
// bar and then with its final value. The outputs must be those of one run from
// scratch over the final data, bit for bit.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "plotmere/core/math/adaptive_average.h"
#include "plotmere/core/math/heikin_ashi.h"
#include "plotmere/core/math/hull_average.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core/math/triple_average.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;

constexpr int32_t kBars = 300;

struct Outputs {
    std::vector<std::unique_ptr<CSeries>> out;
    std::vector<double> state;
};

using Inputs = std::vector<const CSeriesView*>;
using Compute = std::function<void(const Inputs& in, Outputs& run, int32_t start)>;

struct ResumeCase {
    std::string name;
    int32_t inputs;
    int32_t outputs;
    int32_t states;
    int32_t n;       // the length that sets where seeding ends
    int32_t offset;  // room for outputs written ahead of their bar
    Compute compute;
};

Outputs NewRun(const ResumeCase& c) {
    Outputs r;
    for (int32_t i = 0; i < c.outputs; ++i) r.out.push_back(Output(kBars + std::max(c.offset, 0)));
    r.state.assign(c.states, 0.0);
    return r;
}

ResumeCase Single(std::string name, int32_t n, int32_t offset,
                  std::function<void(const CSeriesView&, CSeries&, int32_t)> f) {
    return {name, 1, 1, 0, n, offset, [f](const Inputs& in, Outputs& r, int32_t start) {
                f(*in[0], *r.out[0], start);
            }};
}

std::vector<ResumeCase> Cases() {
    std::vector<ResumeCase> cases;
    for (auto [n, offset] : {std::pair{3, 0}, {20, 3}, {1, -2}, {50, 0}}) {
        cases.push_back(Single("SMA_n" + std::to_string(n), n, offset,
                               [n, offset](const CSeriesView& s, CSeries& d, int32_t start) {
                                   CalcSMASeries(s, d, start, n, offset);
                               }));
    }
    for (auto [n, offset] : {std::pair{10, 0}, {1, 0}, {5, -2}, {40, 2}}) {
        cases.push_back(Single("EMA_n" + std::to_string(n), n, offset,
                               [n, offset](const CSeriesView& s, CSeries& d, int32_t start) {
                                   CalcEMASeries(s, d, start, n, offset);
                               }));
    }
    cases.push_back(Single("WMA_n7", 7, 1, [](const CSeriesView& s, CSeries& d, int32_t start) {
        CalcMASeriesByType(s, d, start, 7, 1, 2);
    }));
    for (int32_t n : {9, 1, 16}) {
        cases.push_back({"HMA_n" + std::to_string(n), 1, 2, 0, n, 0,
                         [n](const Inputs& in, Outputs& r, int32_t start) {
                             CalcHMASeries(*in[0], *r.out[0], *r.out[1], start, n);
                         }});
    }
    for (int32_t n : {4, 1}) {
        cases.push_back({"TEMA_n" + std::to_string(n), 1, 1, 3, n, 0,
                         [n](const Inputs& in, Outputs& r, int32_t start) {
                             CalcTEMASeries(*in[0], *r.out[0], start, n, r.state.data());
                         }});
    }
    for (int32_t n : {10, 1, 40}) {
        cases.push_back(Single("AMA_n" + std::to_string(n), n, 0,
                               [n](const CSeriesView& s, CSeries& d, int32_t start) {
                                   CalcAMASeries(s, d, start, n, 2, 30);
                               }));
    }
    cases.push_back({"Subtract", 2, 1, 0, 1, 0, [](const Inputs& in, Outputs& r, int32_t start) {
                         SubtractSeries(*in[0], *in[1], *r.out[0], start);
                     }});
    cases.push_back({"ZeroLag", 2, 1, 0, 1, 0, [](const Inputs& in, Outputs& r, int32_t start) {
                         CalcZeroLagSeries(*in[0], *in[1], *r.out[0], start);
                     }});
    cases.push_back({"LogRatio", 2, 1, 0, 1, 0, [](const Inputs& in, Outputs& r, int32_t start) {
                         CalcPairValueSeries(*in[0], *in[1], *r.out[0], start, 2.0, 0.5, true,
                                             false, 0);
                     }});
    cases.push_back({"Spread", 2, 1, 0, 1, 0, [](const Inputs& in, Outputs& r, int32_t start) {
                         CalcPairValueSeries(*in[0], *in[1], *r.out[0], start, 1.0, 3.0, false,
                                             true, 1);
                     }});
    cases.push_back({"HeikinAshi", 4, 4, 0, 1, 0, [](const Inputs& in, Outputs& r, int32_t start) {
                         CalcHeikinAshiSeries(*in[0], *in[1], *in[2], *in[3], *r.out[0], *r.out[1],
                                              *r.out[2], *r.out[3], start);
                     }});
    cases.push_back(
        {"HeikinAshiClose", 4, 1, 1, 1, 0, [](const Inputs& in, Outputs& r, int32_t start) {
             CalcHeikinAshiCloseSeries(*in[0], *in[1], *in[2], *in[3], *r.out[0], r.state[0],
                                       start);
         }});
    return cases;
}

// Bars to run to before resuming: the start, inside and just past the
// seeding, and well into the series.
std::vector<int32_t> FirstRunEnds(int32_t n) {
    std::vector<int32_t> ends;
    for (int32_t k : {0, 1, n - 2, n, 3 * n, kBars / 2})
        if (k >= 0 && k < kBars - 1 && (ends.empty() || ends.back() < k)) ends.push_back(k);
    return ends;
}

void ExpectSameOutputs(const Outputs& full, const Outputs& resumed) {
    for (size_t o = 0; o < full.out.size(); ++o) {
        EXPECT_EQ(resumed.out[o]->GetCount(), full.out[o]->GetCount()) << "output " << o;
        const auto want = Slots(*full.out[o]);
        const auto got = Slots(*resumed.out[o]);
        for (size_t i = 0; i < want.size(); ++i) {
            if (SameBits(want[i], got[i])) continue;
            ADD_FAILURE() << "output " << o << " slot " << i << ": " << got[i] << " instead of "
                          << want[i];
            return;
        }
    }
    for (size_t s = 0; s < full.state.size(); ++s)
        EXPECT_TRUE(SameBits(full.state[s], resumed.state[s])) << "state " << s;
}

class ResumeTest : public testing::TestWithParam<ResumeCase> {};

TEST_P(ResumeTest, ResumedRunsGiveTheOutputsOfOneFullRun) {
    const ResumeCase& c = GetParam();
    for (uint32_t seed : {11u, 29u, 47u}) {
        std::mt19937 rng(seed);
        std::vector<std::vector<double>> data;
        for (int32_t i = 0; i < c.inputs; ++i) data.push_back(RandomSeriesWithGaps(rng, kBars));

        // The full run reads stored series straight from their buffers; the
        // resumed runs read through the virtual call.
        std::vector<std::unique_ptr<CSeries>> stored;
        Inputs storedIn;
        for (const auto& d : data) storedIn.push_back(stored.emplace_back(Stored(d)).get());
        Outputs full = NewRun(c);
        c.compute(storedIn, full, 0);

        for (int32_t k : FirstRunEnds(c.n)) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", first run to bar " +
                         std::to_string(k));
            std::vector<GrowingView> views(data.begin(), data.end());
            Inputs in;
            for (auto& v : views) {
                v.ShowBars(k + 1);
                in.push_back(&v);
            }
            Outputs resumed = NewRun(c);
            c.compute(in, resumed, 0);
            for (int32_t j = k + 1; j < kBars; ++j) {
                const int32_t start = rng() % 2 ? j : j - 1;
                for (auto& v : views) {
                    v.ShowBars(j + 1);
                    const double x = v.Values()[j];
                    if (!IsNoValue(x)) v.SetTick(j, x * 1.003 + 0.25);
                }
                c.compute(in, resumed, start);
                for (auto& v : views) v.ClearTick();
                c.compute(in, resumed, start);
            }
            ExpectSameOutputs(full, resumed);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SeriesMath, ResumeTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<ResumeCase>& info) {
                             return info.param.name;
                         });

}  // namespace
