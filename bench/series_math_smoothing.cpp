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
    explicit Study(int32_t bars) : data(RandomBars(bars)), count(bars) {
        close = Stored(data.close);
        typical = Stored(data.typical);
        volume = Stored(data.volume);
        for (auto& o : out) o = Output(bars);
    }

    double LastClose() const { return data.close.back(); }
    // A tick changes the last bar's close and typical price; the study
    // recomputes from that bar with the state its last run saved.
    void Tick(double x) {
        const int32_t last = count - 1;
        close->GetBuffer()[last] = x;
        typical->GetBuffer()[last] = x + 0.1;
    }

    Bars data;
    int32_t count;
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

BENCHMARK(RunOverWholeSeries<Study, Trix>)->Name("CalcTRIXSeries")->Unit(benchmark::kMillisecond);
BENCHMARK(RunOverWholeSeries<Study, Tsi>)
    ->Name("CalcTSIBasicSeries")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RunOverWholeSeries<Study, Vfi>)->Name("CalcVFISeries")->Unit(benchmark::kMillisecond);
BENCHMARK(RunLastBarTicks<Study, Trix>)->Name("TRIXLastBar")->Arg(1000)->Arg(kMillion);
BENCHMARK(RunLastBarTicks<Study, Tsi>)->Name("TSILastBar")->Arg(1000)->Arg(kMillion);
BENCHMARK(RunLastBarTicks<Study, Vfi>)->Name("VFILastBar")->Arg(1000)->Arg(kMillion);

}  // namespace

BENCHMARK_MAIN();
