// RSI, Bollinger bands and ADX over a million bars (ns per bar), and the
// last-bar update a study runs on every tick at two series lengths: the
// update must cost the same at both.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "plotmere/core/math/directional_movement.h"
#include "plotmere/core/math/price_bands.h"
#include "plotmere/core/math/relative_strength.h"

namespace {

constexpr int32_t kLength = 14;
constexpr int32_t kMillion = 1000000;

// Close, high and low of a random walk with 2% missing bars.
struct Bars {
    std::vector<double> close, high, low;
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
        b.high[i] = missing ? kNoValue : x + unit(rng);
        b.low[i] = missing ? kNoValue : x - unit(rng);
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
    explicit Study(int32_t bars) : data(RandomBars(bars)), count(bars) {
        close = Stored(data.close);
        high = Stored(data.high);
        low = Stored(data.low);
        for (auto& o : out) o = Output(bars);
    }

    Bars data;
    int32_t count;
    std::unique_ptr<CSeries> close, high, low;
    std::unique_ptr<CSeries> out[3];
    double state[3] = {0, 0, 0};
};

void Rsi(Study& s, int32_t start) {
    CalcRSISeries(*s.close, *s.out[0], start, kLength, s.state[0], s.state[1]);
}

void Bollinger(Study& s, int32_t start) {
    CalcBollingerSeries(*s.close, *s.out[0], *s.out[1], *s.out[2], start, 20, 2.0);
}

void Adx(Study& s, int32_t start) {
    CalcADXSeries(*s.high, *s.low, *s.close, *s.out[0], *s.out[1], *s.out[2], start, kLength,
                  kLength, s.state[0], s.state[1], s.state[2]);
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

// A tick changes the last bar's close, high and low; the study recomputes
// that bar only.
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
        s.high->GetBuffer()[last] = x + 0.5;
        s.low->GetBuffer()[last] = x - 0.5;
        Calc(s, last);
        benchmark::DoNotOptimize(s.out[0]->GetBuffer());
    }
}

BENCHMARK(WholeSeries<Rsi>)->Name("CalcRSISeries")->Unit(benchmark::kMillisecond);
BENCHMARK(WholeSeries<Bollinger>)->Name("CalcBollingerSeries")->Unit(benchmark::kMillisecond);
BENCHMARK(WholeSeries<Adx>)->Name("CalcADXSeries")->Unit(benchmark::kMillisecond);
BENCHMARK(LastBar<Rsi>)->Name("RSILastBar")->Arg(1000)->Arg(kMillion);
BENCHMARK(LastBar<Bollinger>)->Name("BollingerLastBar")->Arg(1000)->Arg(kMillion);
BENCHMARK(LastBar<Adx>)->Name("ADXLastBar")->Arg(1000)->Arg(kMillion);

}  // namespace

BENCHMARK_MAIN();
