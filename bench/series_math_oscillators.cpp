// RSI, Bollinger bands and ADX over a million bars (ns per bar), and the
// last-bar update a study runs on every tick at two series lengths: the
// update must cost the same at both.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/series_math_support.h"
#include "plotmere/core/math/directional_movement.h"
#include "plotmere/core/math/price_bands.h"
#include "plotmere/core/math/relative_strength.h"

namespace {

using namespace series_math_bench;

constexpr int32_t kLength = 14;

// Close, high and low of a random walk with 2% missing bars.
struct Bars {
    std::vector<double> close, high, low;
};

Bars RandomBars(int32_t bars) {
    RandomWalk walk;
    Bars b{std::vector<double>(bars), std::vector<double>(bars), std::vector<double>(bars)};
    for (int32_t i = 0; i < bars; ++i) {
        const double x = walk.Next();
        const bool missing = x == kNoValue;
        b.close[i] = x;
        b.high[i] = missing ? kNoValue : x + walk.Unit();
        b.low[i] = missing ? kNoValue : x - walk.Unit();
    }
    return b;
}

// The inputs and outputs of one study.
struct Study {
    explicit Study(int32_t bars) : data(RandomBars(bars)), count(bars) {
        close = Stored(data.close);
        high = Stored(data.high);
        low = Stored(data.low);
        for (auto& o : out) o = Output(bars);
    }

    double LastClose() const { return data.close.back(); }
    // A tick changes the last bar's close, high and low; the study
    // recomputes that bar only.
    void Tick(double x) {
        const int32_t last = count - 1;
        close->GetBuffer()[last] = x;
        high->GetBuffer()[last] = x + 0.5;
        low->GetBuffer()[last] = x - 0.5;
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

BENCHMARK(RunOverWholeSeries<Study, Rsi>)->Name("CalcRSISeries")->Unit(benchmark::kMillisecond);
BENCHMARK(RunOverWholeSeries<Study, Bollinger>)
    ->Name("CalcBollingerSeries")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RunOverWholeSeries<Study, Adx>)->Name("CalcADXSeries")->Unit(benchmark::kMillisecond);
BENCHMARK(RunLastBarTicks<Study, Rsi>)->Name("RSILastBar")->Arg(1000)->Arg(kMillion);
BENCHMARK(RunLastBarTicks<Study, Bollinger>)->Name("BollingerLastBar")->Arg(1000)->Arg(kMillion);
BENCHMARK(RunLastBarTicks<Study, Adx>)->Name("ADXLastBar")->Arg(1000)->Arg(kMillion);

}  // namespace

BENCHMARK_MAIN();
