// TRIX, TSI and VFI over a million bars (ns per bar), and the last-bar update
// a study runs on every tick at two series lengths: the update must cost the
// same at both.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "plotmere/core/math/chained_smoothing.h"
#include "plotmere/core/math/volume_flow.h"

namespace {

constexpr int32_t kMillion = 1000000;

// Close, typical price and volume of a random walk with 2% missing bars.
struct Bars {
    std::vector<double> close, typical, volume;
};

Bars RandomBars(int32_t bars) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> step(-1.0, 1.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Bars b{std::vector<double>(bars), std::vector<double>(bars), std::vector<double>(bars)};
    double x = 100.0;
    for (int32_t i = 0; i < bars; ++i) {
        x += step(rng);
        const bool missing = unit(rng) < 0.02;
        b.close[i] = missing ? kNoValue : x;
        b.typical[i] = missing ? kNoValue : x + 0.3 * step(rng);
        b.volume[i] = missing ? kNoValue : 1000.0 + 4000.0 * unit(rng);
    }
    return b;
}

std::unique_ptr<CSeries> Stored(const std::vector<double>& values) {
    auto s = std::make_unique<CSeries>("in");
    const auto n = static_cast<int32_t>(values.size());
    s->Reserve(n, 64);
    std::memcpy(s->GetBuffer(), values.data(), values.size() * sizeof(double));
    s->SetCount(n);
    return s;
}

std::unique_ptr<CSeries> Output(int32_t bars) {
    auto s = std::make_unique<CSeries>("out");
    s->Reserve(bars, 64);
    s->ClearTail();
    return s;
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
    state.counters["per_bar"] = benchmark::Counter(
        static_cast<double>(kMillion),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A tick changes the last bar's close and typical price; the study
// recomputes from that bar with the state its last run saved.
template <void (*Calc)(Study&, int32_t)>
void LastBar(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    Study s(bars);
    Calc(s, 0);
    const int32_t last = bars - 1;
    const double close = s.data.close[last];
    int64_t tick = 0;
    for (auto _ : state) {
        const double x = close + 0.01 * static_cast<double>(++tick & 7);
        s.close->GetBuffer()[last] = x;
        s.typical->GetBuffer()[last] = x + 0.1;
        Calc(s, last);
        benchmark::DoNotOptimize(s.out[0]->GetBuffer());
    }
}

BENCHMARK(WholeSeries<Trix>)->Name("CalcTRIXSeries")->Unit(benchmark::kMillisecond);
BENCHMARK(WholeSeries<Tsi>)->Name("CalcTSIBasicSeries")->Unit(benchmark::kMillisecond);
BENCHMARK(WholeSeries<Vfi>)->Name("CalcVFISeries")->Unit(benchmark::kMillisecond);
BENCHMARK(LastBar<Trix>)->Name("TRIXLastBar")->Arg(1000)->Arg(kMillion);
BENCHMARK(LastBar<Tsi>)->Name("TSILastBar")->Arg(1000)->Arg(kMillion);
BENCHMARK(LastBar<Vfi>)->Name("VFILastBar")->Arg(1000)->Arg(kMillion);

}  // namespace

BENCHMARK_MAIN();
