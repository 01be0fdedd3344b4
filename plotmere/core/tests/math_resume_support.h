#pragma once

// The resume property shared by the series math tests: a function run as the
// studies run it, from scratch to some bar k and then once per new bar with
// start at the new bar or at the last computed one, each time first with a
// passing tick on the last bar of every input and then with its final value,
// must leave the outputs and caller-held state of one run from scratch over
// the final data, bit for bit; and so must one more run from any earlier bar.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "plotmere/core/math/adaptive_average.h"
#include "plotmere/core/math/divergences.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/tests/math_test_support.h"

namespace math_test {

using ResumeInputs = std::vector<const CSeriesView*>;

// Outputs and state of one sequence of runs.
struct ResumeRun {
    std::vector<std::unique_ptr<CSeries>> out;
    std::vector<double> state;
    DivergenceTrail divergences;  // for the functions that carry divergences
    SmaState sma;                 // for the averages' forms that keep their windows
    EmaState ema;
    AmaState ama;
};

// The candidates that lie inside a series of bars, rising; a run to one of
// them must leave at least one bar to resume on.
inline std::vector<int32_t> FirstRunEnds(std::initializer_list<int32_t> candidates, int32_t bars) {
    std::vector<int32_t> ends;
    for (int32_t k : candidates)
        if (k >= 0 && k < bars - 1 && (ends.empty() || ends.back() < k)) ends.push_back(k);
    return ends;
}

inline void ExpectSameOutputs(const ResumeRun& full, const ResumeRun& resumed) {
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

// Checks the property over data (one vector per input) for every first-run
// end. The full run reads stored series straight from their buffers, the
// resumed runs read through the virtual call. rng picks each start.
template <class Run>
void ExpectResumedRunsMatchFullRun(
    const std::vector<std::vector<double>>& data, const std::vector<int32_t>& firstRunEnds,
    std::mt19937& rng, const std::function<Run()>& newRun,
    const std::function<void(const ResumeInputs&, Run&, int32_t)>& compute,
    const std::function<void(const Run&, const Run&)>& expectSame) {
    std::vector<std::unique_ptr<CSeries>> stored;
    ResumeInputs storedIn;
    for (const auto& d : data) storedIn.push_back(stored.emplace_back(Stored(d)).get());
    Run full = newRun();
    compute(storedIn, full, 0);
    const auto bars = static_cast<int32_t>(data.empty() ? 0 : data[0].size());

    for (int32_t k : firstRunEnds) {
        SCOPED_TRACE("first run to bar " + std::to_string(k));
        std::vector<GrowingView> views(data.begin(), data.end());
        ResumeInputs in;
        for (auto& v : views) {
            v.ShowBars(k + 1);
            in.push_back(&v);
        }
        Run resumed = newRun();
        compute(in, resumed, 0);
        for (int32_t j = k + 1; j < bars; ++j) {
            const int32_t start = rng() % 2 ? j : j - 1;
            for (auto& v : views) {
                v.ShowBars(j + 1);
                const double x = v.Values()[j];
                if (!IsNoValue(x)) v.SetTick(j, x * 1.003 + 0.25);
            }
            compute(in, resumed, start);
            for (auto& v : views) v.ClearTick();
            compute(in, resumed, start);
        }
        expectSame(full, resumed);
        // Then once more from any earlier bar, as after an edit of the study.
        const int32_t again = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(bars - 1));
        SCOPED_TRACE("then from bar " + std::to_string(again));
        compute(in, resumed, again);
        expectSame(full, resumed);
    }
}

}  // namespace math_test
