// The last-bar update of the averages, the standard deviation and the momentum
// that a study runs on every tick, at two series lengths: the update must cost
// the same at both. The runs over whole series are timed in series_math_native.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/series_math_support.h"
#include "plotmere/core/math/adaptive_average.h"
#include "plotmere/core/math/hull_average.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/core/math/triple_average.h"
#include "plotmere/core/math/window_functions.h"

namespace {

using namespace series_math_bench;

// Window shared by the updates below, except those of AMA and momentum, which pass their own
// numbers.
constexpr int32_t kLength = 20;

// Filled by reference in bar order, so successive steps of one walk become successive bars.
std::vector<double> Prices(int32_t bars) {
    RandomWalk walk;
    std::vector<double> v(bars);
    for (auto& value : v) value = walk.Next();
    return v;
}

// ---- last bar on every tick ---------------------------------------------

template <class Update>
void LastBar(benchmark::State& state, Update update) {
    // The source and both outputs are made here, ahead of the call to LastBarUpdates, which gets
    // two callbacks: one runs the update from a given start bar and returns the result's buffer,
    // the other overwrites the last price.
    const auto bars = static_cast<int32_t>(state.range(0));
    auto src = Stored(Prices(bars));
    auto dst = Output(bars);
    auto scratch = Output(bars);
    // Lives outside the callback so that what one update leaves in it is still there at the next;
    // declared inside, it would be zeroed on each call.
    double memo[3] = {0, 0, 0};
    // Points into src's own buffer, so the price callback changes the very value that the update
    // reads. There must be at least one bar, and the buffer must stay in place for the whole run;
    // with 1000 bars this is element 999.
    double* last = src->GetBuffer() + bars - 1;
    LastBarUpdates(
        state, bars, *last,
        [&](int32_t start) {
            update(*src, *dst, *scratch, start, memo);
            return dst->GetBuffer();
        },
        [&](double price) { *last = price; });
}

void BM_EMALastBar(benchmark::State& state) {
    LastBar(state, [](auto& s, auto& d, auto&, int32_t start, double*) {
        CalcEMASeries(s, d, start, kLength, 0);
    });
}
void BM_SMALastBar(benchmark::State& state) {
    LastBar(state, [](auto& s, auto& d, auto&, int32_t start, double*) {
        CalcSMASeries(s, d, start, kLength, 0);
    });
}
void BM_WMALastBar(benchmark::State& state) {
    LastBar(state, [](auto& s, auto& d, auto&, int32_t start, double*) {
        CalcWMASeries(s, d, start, kLength, 0);
    });
}
// Alone among these updates it takes the scratch series, which is prepared once for the run.
void BM_HMALastBar(benchmark::State& state) {
    LastBar(state, [](auto& s, auto& d, auto& scratch, int32_t start, double*) {
        CalcHMASeries(s, d, scratch, start, kLength);
    });
}
// The three memo values pass from one call to the next through LastBar's array.
void BM_TEMALastBar(benchmark::State& state) {
    LastBar(state, [](auto& s, auto& d, auto&, int32_t start, double* memo) {
        CalcTEMASeries(s, d, start, kLength, memo);
    });
}
void BM_AMALastBar(benchmark::State& state) {
    LastBar(state, [](auto& s, auto& d, auto&, int32_t start, double*) {
        CalcAMASeries(s, d, start, 10, 2, 30);
    });
}
void BM_StdDevLastBar(benchmark::State& state) {
    LastBar(state, [](auto& s, auto& d, auto&, int32_t start, double*) {
        CalcStdDevSeries(s, d, start, kLength);
    });
}
void BM_MomentumLastBar(benchmark::State& state) {
    LastBar(state, [](auto& s, auto& d, auto&, int32_t start, double*) {
        CalcMomentumSeries(s, d, start, 10);
    });
}
BENCHMARK(BM_EMALastBar)->Arg(1000)->Arg(kMillion);
BENCHMARK(BM_SMALastBar)->Arg(1000)->Arg(kMillion);
BENCHMARK(BM_WMALastBar)->Arg(1000)->Arg(kMillion);
BENCHMARK(BM_HMALastBar)->Arg(1000)->Arg(kMillion);
BENCHMARK(BM_TEMALastBar)->Arg(1000)->Arg(kMillion);
BENCHMARK(BM_AMALastBar)->Arg(1000)->Arg(kMillion);
BENCHMARK(BM_StdDevLastBar)->Arg(1000)->Arg(kMillion);
BENCHMARK(BM_MomentumLastBar)->Arg(1000)->Arg(kMillion);

}  // namespace

BENCHMARK_MAIN();
