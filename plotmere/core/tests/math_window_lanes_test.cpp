// Functions that work many bars side by side (in vector lanes of eight or four,
// from a stored series) give the bits of the same bars worked one at a time
// (from a series read through its virtual call, which takes the one-bar path),
// on every path the machine has: window sums in
// each window's own order (also over the present values alone), changes from
// the latest value present, an average of true ranges worked out in a buffer,
// bar-by-bar combinations of two series.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>

#include "plotmere/core/math/aroon.h"
#include "plotmere/core/math/lane_sets.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/price_bands.h"
#include "plotmere/core/math/price_channels.h"
#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/core/math/regression.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core/math/window_functions.h"
#include "plotmere/core/series/true_range_view.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;

constexpr int32_t kMathWindowLanesBars = 700;

using math_detail::LaneLimit;
using math_detail::LaneSet;

struct LaneCase {
    std::string name;
    int32_t outputs;
    std::function<void(const CSeriesView& in, std::vector<std::unique_ptr<CSeries>>& out)> run;
};

std::vector<std::unique_ptr<CSeries>> Outputs(const LaneCase& c, const CSeriesView& in) {
    std::vector<std::unique_ptr<CSeries>> out;
    for (int32_t i = 0; i < c.outputs; ++i) out.push_back(Output(kMathWindowLanesBars + 2));
    c.run(in, out);
    return out;
}

TEST(WindowLanes, GiveTheBitsOfEachWindowSummedAlone) {
    std::vector<LaneCase> cases;
    for (int32_t n : {1, 2, 7, 20, 45}) {
        cases.push_back({"WMA_n" + std::to_string(n), 1, [n](const CSeriesView& in, auto& out) {
                             CalcWMASeries(in, *out[0], 0, n, 2);
                         }});
        cases.push_back({"Bollinger_n" + std::to_string(n), 3,
                         [n](const CSeriesView& in, auto& out) {
                             CalcBollingerSeries(in, *out[0], *out[1], *out[2], 0, n, 2.0);
                         }});
    }
    for (int32_t n : {1, 2, 20, 45}) {
        cases.push_back({"StdDev_n" + std::to_string(n), 1, [n](const CSeriesView& in, auto& out) {
                             CalcStdDevSeries(in, *out[0], 0, n);
                         }});
    }
    for (int32_t n : {1, 2, 20, 45}) {
        cases.push_back({"LinearRegression_n" + std::to_string(n), 1,
                         [n](const CSeriesView& in, auto& out) {
                             CalcLinearRegressionSeries(in, *out[0], 0, n);
                         }});
        cases.push_back({"LinRegChannel_n" + std::to_string(n), 3,
                         [n](const CSeriesView& in, auto& out) {
                             CalcLinRegChannelSeries(in, *out[0], *out[1], *out[2], 0, n, 2.0, -1.5);
                         }});
    }
    // The input as high, low and close alike: ranges over windows of bars.
    for (int32_t n : {1, 2, 14, 45}) {
        cases.push_back({"Aroon_n" + std::to_string(n), 2, [n](const CSeriesView& in, auto& out) {
                             CalcAroonSeries(in, in, *out[0], *out[1], 0, n);
                         }});
        cases.push_back({"Stochastic_n" + std::to_string(n), 3, [n](const CSeriesView& in, auto& out) {
                             CalcStochasticSeries(in, in, in, *out[0], *out[1], *out[2], 0, n, 3, 3);
                         }});
        cases.push_back({"WilliamsR_n" + std::to_string(n), 1, [n](const CSeriesView& in, auto& out) {
                             CalcWilliamsRSeries(in, in, in, *out[0], 0, n, false);
                         }});
    }
    // %D and slow %D over windows of one bar and windows longer than a lane group.
    for (auto [dN, slowN] : {std::pair{1, 5}, std::pair{7, 1}}) {
        cases.push_back({"Stochastic_d" + std::to_string(dN) + "_slow" + std::to_string(slowN), 3,
                         [dN, slowN](const CSeriesView& in, auto& out) {
                             CalcStochasticSeries(in, in, in, *out[0], *out[1], *out[2], 0, 5, dN,
                                                  slowN);
                         }});
    }
    // The average of a true range, which a run over stored series works out
    // into a buffer first.
    for (int32_t n : {1, 14}) {
        cases.push_back({"ATR_n" + std::to_string(n), 1, [n](const CSeriesView& in, auto& out) {
                             CalcMASeriesByType(CTrueRangeView(&in, &in, &in), *out[0], 0, n, 0, 0);
                         }});
    }
    for (int32_t n : {1, 3, 10}) {
        cases.push_back({"Momentum_n" + std::to_string(n), 1, [n](const CSeriesView& in, auto& out) {
                             CalcMomentumSeries(in, *out[0], 0, n);
                         }});
        cases.push_back({"ROC_n" + std::to_string(n), 1, [n](const CSeriesView& in, auto& out) {
                             CalcROCSeries(in, *out[0], 0, n);
                         }});
    }
    std::mt19937 rng(5);
    auto values = RandomSeriesWithGaps(rng, kMathWindowLanesBars);
    // A gap longer than every window: windows with no value at all.
    for (int32_t i = 300; i < 350; ++i) values[i] = kNoValue;
    // Zeros for the rate of change to divide by, and single gaps at every
    // place in a group of four.
    for (int32_t i : {400, 401, 455}) values[i] = 0.0;
    for (int32_t i : {501, 506, 507, 511, 512, 513, 520, 521, 522, 523}) values[i] = kNoValue;
    // Windows of zeros of both signs: sums of +0 over present values, which
    // have an average, unlike the windows in the gap.
    for (int32_t i = 600; i < 660; ++i) values[i] = i % 3 == 0 ? -0.0 : 0.0;
    const auto stored = Stored(values);
    const GrowingView view(values);
    // Every path the machine has: eight lanes, four, and the one-bar loops
    // over the stored buffer.
    for (const LaneSet lanes : {LaneSet::kEight, LaneSet::kFour, LaneSet::kNone}) {
        const LaneLimit limit(lanes);
        for (const LaneCase& c : cases) {
            SCOPED_TRACE(c.name + " with lane set " + std::to_string(static_cast<int>(lanes)));
            const auto laned = Outputs(c, *stored);
            const auto alone = Outputs(c, view);
            for (int32_t o = 0; o < c.outputs; ++o)
                for (int32_t bar = 0; bar < laned[o]->GetCapacity(); ++bar)
                    ASSERT_TRUE(SameBits(laned[o]->GetBuffer()[bar], alone[o]->GetBuffer()[bar]))
                        << "output " << o << " bar " << bar << ": " << laned[o]->GetBuffer()[bar]
                        << " against " << alone[o]->GetBuffer()[bar];
        }
    }
}

// Starts inside a group of four and a count that leaves a part group, with
// gaps in either input and zeros of both signs.
TEST(WindowLanes, CombineTwoSeriesAsOneBarAtATime) {
    std::mt19937 rng(11);
    auto first = RandomSeriesWithGaps(rng, 61);
    auto second = RandomSeriesWithGaps(rng, 61);
    for (int32_t i : {20, 21, 22}) first[i] = i % 2 ? -0.0 : 0.0;
    for (int32_t i : {20, 21, 23}) second[i] = i % 2 ? 0.0 : -0.0;
    const auto a = Stored(first), b = Stored(second);
    const GrowingView aView(first), bView(second);
    using Combine = int32_t (*)(const CSeriesView&, const CSeriesView&, CSeries&, int32_t);
    for (const LaneSet lanes : {LaneSet::kEight, LaneSet::kFour, LaneSet::kNone}) {
        const LaneLimit limit(lanes);
        for (const auto& [name, combine] :
             {std::pair<const char*, Combine>{"Subtract", SubtractSeries},
              std::pair<const char*, Combine>{"ZeroLag", CalcZeroLagSeries}}) {
            for (int32_t start : {0, 3}) {
                SCOPED_TRACE(std::string(name) + " from " + std::to_string(start) +
                             " with lane set " + std::to_string(static_cast<int>(lanes)));
                auto laned = Output(61), alone = Output(61);
                combine(*a, *b, *laned, start);
                combine(aView, bView, *alone, start);
                for (int32_t bar = 0; bar < 61; ++bar)
                    ASSERT_TRUE(SameBits(laned->GetBuffer()[bar], alone->GetBuffer()[bar]))
                        << "bar " << bar << ": " << laned->GetBuffer()[bar] << " against "
                        << alone->GetBuffer()[bar];
            }
        }
    }
}

}  // namespace
