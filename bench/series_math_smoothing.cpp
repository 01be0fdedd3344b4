// TRIX, TSI and VFI over a million bars (ns per bar), and the last-bar update
// a study runs on every tick at two series lengths: the update must cost the
// same at both.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/series_math_support.h"
#include "plotmere/core/math/chained_smoothing.h"
#include "plotmere/core/math/volume_flow.h"

namespace {

using namespace series_math_bench;

constexpr int32_t kMillion = 1000000;

// Close, typical price and volume of a random walk with 2% missing bars.
struct Bars {
    std::vector<double> close, typical, volume;
};

Bars RandomBars(int32_t bars) {
    RandomWalk walk;
    Bars b{std::vector<double>(bars), std::vector<double>(bars), std::vector<double>(bars)};
    for (int32_t i = 0; i < bars; ++i) {
        const double x = walk.Next();
        const bool missing = x == kNoValue;
        b.close[i] = x;
        b.typical[i] = missing ? kNoValue : x + 0.3 * walk.Step();
        b.volume[i] = missing ? kNoValue : 1000.0 + 4000.0 * walk.Unit();
    }
    return b;
}

// The inputs and outputs of one study.
struct Study {
    explicit Study(int32_t bars) : data(RandomBars(bars)) {
        close = Stored(data.close);
        typical = Stored(data.typical);
        volume = Stored(data.volume);
        for (auto& o : out) o = Output(bars);
    }

    Bars data;
    std::unique_ptr<CSeries> close, typical, volume;
    std::unique_ptr<CSeries> out[5];
    double state[4] = {0, 0, 0, 0};
};

// The studies' default lengths.
void Trix(Study& s, int32_t start) {
    CalcTRIXSeries(*s.close, *s.out[0], *s.out[1], *s.out[2], start, 9, 3, false, s.state);
}

void Tsi(Study& s, int32_t start) {
    CalcTSIBasicSeries(*s.close, *s.out[0], *s.out[1], *s.out[2], start, 25, 13, 5, s.state);
}

void Vfi(Study& s, int32_t start) {
    CalcVFISeries(*s.typical, *s.close, *s.volume, *s.out[0], *s.out[1], *s.out[2], *s.out[3],
                  *s.out[4], start, 0.2, 2.5, 130, 3, 30);
}

template <void (*Calc)(Study&, int32_t)>
void WholeSeries(benchmark::State& state) {
    Study s(kMillion);
    for (auto _ : state) {
        Calc(s, 0);
        benchmark::DoNotOptimize(s.out[0]->GetBuffer());
    }
    PerBar(state, kMillion);
}

// A tick changes the last bar's close and typical price; the study
// recomputes from that bar with the state its last run saved.
template <void (*Calc)(Study&, int32_t)>
void LastBar(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    Study s(bars);
    const int32_t last = bars - 1;
    LastBarUpdates(
        state, bars, s.data.close[last],
        [&](int32_t start) {
            Calc(s, start);
            return s.out[0]->GetBuffer();
        },
        [&](double x) {
            s.close->GetBuffer()[last] = x;
            s.typical->GetBuffer()[last] = x + 0.1;
        });
}

BENCHMARK(WholeSeries<Trix>)->Name("CalcTRIXSeries")->Unit(benchmark::kMillisecond);
BENCHMARK(WholeSeries<Tsi>)->Name("CalcTSIBasicSeries")->Unit(benchmark::kMillisecond);
BENCHMARK(WholeSeries<Vfi>)->Name("CalcVFISeries")->Unit(benchmark::kMillisecond);
BENCHMARK(LastBar<Trix>)->Name("TRIXLastBar")->Arg(1000)->Arg(kMillion);
BENCHMARK(LastBar<Tsi>)->Name("TSILastBar")->Arg(1000)->Arg(kMillion);
BENCHMARK(LastBar<Vfi>)->Name("VFILastBar")->Arg(1000)->Arg(kMillion);

}  // namespace

BENCHMARK_MAIN();
