// The averages over a million bars beside a bare loop over a plain array that
// computes the same recurrence, and the last-bar update that a study runs on
// every tick, at two series lengths.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/series_math_support.h"
#include "plotmere/core/math/adaptive_average.h"
#include "plotmere/core/math/hull_average.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/triple_average.h"

namespace {

using namespace series_math_bench;

constexpr int32_t kLength = 20;

std::vector<double> Prices(int32_t bars) {
    RandomWalk walk;
    std::vector<double> v(bars);
    for (auto& value : v) value = walk.Next();
    return v;
}

// ---- whole series -------------------------------------------------------

void BM_CalcEMASeries(benchmark::State& state) {
    auto src = Stored(Prices(kMillion));
    auto dst = Output(kMillion);
    for (auto _ : state) {
        CalcEMASeries(*src, *dst, 0, kLength, 0);
        benchmark::DoNotOptimize(dst->GetBuffer());
    }
    PerBar(state, kMillion);
}
BENCHMARK(BM_CalcEMASeries);

void BM_BareEMA(benchmark::State& state) {
    const auto src = Prices(kMillion);
    std::vector<double> dst(kMillion, kNoValue);
    const double factor = 2.0 / (kLength + 1.0);
    for (auto _ : state) {
        double sum = 0.0, ema = 0.0;
        int32_t held = 0, b = 0;
        for (; b < kMillion && held < kLength; ++b) {
            if (src[b] == kNoValue) continue;
            sum += src[b];
            if (++held == kLength) dst[b] = ema = sum / kLength;
        }
        for (; b < kMillion; ++b) {
            const double x = src[b];
            if (x == kNoValue) continue;
            ema = ema + (x - ema) * factor;
            dst[b] = ema;
        }
        benchmark::DoNotOptimize(dst.data());
    }
    PerBar(state, kMillion);
}
BENCHMARK(BM_BareEMA);

void BM_CalcSMASeries(benchmark::State& state) {
    auto src = Stored(Prices(kMillion));
    auto dst = Output(kMillion);
    for (auto _ : state) {
        CalcSMASeries(*src, *dst, 0, kLength, 0);
        benchmark::DoNotOptimize(dst->GetBuffer());
    }
    PerBar(state, kMillion);
}
BENCHMARK(BM_CalcSMASeries);

void BM_BareSMA(benchmark::State& state) {
    const auto src = Prices(kMillion);
    std::vector<double> dst(kMillion, kNoValue);
    for (auto _ : state) {
        double sum = 0.0;
        int32_t held = 0, oldest = 0;
        for (int32_t b = 0; b < kMillion; ++b) {
            const double x = src[b];
            if (x == kNoValue) continue;
            sum += x;
            if (++held < kLength) continue;
            dst[b] = sum / kLength;
            while (src[oldest] == kNoValue) ++oldest;
            sum -= src[oldest++];
            --held;
        }
        benchmark::DoNotOptimize(dst.data());
    }
    PerBar(state, kMillion);
}
BENCHMARK(BM_BareSMA);

void BM_CalcWMASeries(benchmark::State& state) {
    auto src = Stored(Prices(kMillion));
    auto dst = Output(kMillion);
    for (auto _ : state) {
        CalcWMASeries(*src, *dst, 0, kLength, 0);
        benchmark::DoNotOptimize(dst->GetBuffer());
    }
    PerBar(state, kMillion);
}
BENCHMARK(BM_CalcWMASeries);

void BM_BareWMA(benchmark::State& state) {
    const auto src = Prices(kMillion);
    std::vector<double> dst(kMillion, kNoValue);
    const double denominator = kLength * (kLength + 1) / 2.0;
    for (auto _ : state) {
        for (int32_t e = kLength - 1; e < kMillion; ++e) {
            double numerator = 0.0, weight = 1.0;
            for (int32_t i = e - kLength + 1; i <= e; ++i, weight += 1.0)
                if (src[i] != kNoValue) numerator += weight * src[i];
            dst[e] = numerator / denominator;
        }
        benchmark::DoNotOptimize(dst.data());
    }
    PerBar(state, kMillion);
}
BENCHMARK(BM_BareWMA);

// ---- last bar on every tick ---------------------------------------------

template <class Update>
void LastBar(benchmark::State& state, Update update) {
    const auto bars = static_cast<int32_t>(state.range(0));
    auto src = Stored(Prices(bars));
    auto dst = Output(bars);
    auto scratch = Output(bars);
    double memo[3] = {0, 0, 0};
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
void BM_HMALastBar(benchmark::State& state) {
    LastBar(state, [](auto& s, auto& d, auto& scratch, int32_t start, double*) {
        CalcHMASeries(s, d, scratch, start, kLength);
    });
}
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
BENCHMARK(BM_EMALastBar)->Arg(1000)->Arg(kMillion);
BENCHMARK(BM_SMALastBar)->Arg(1000)->Arg(kMillion);
BENCHMARK(BM_WMALastBar)->Arg(1000)->Arg(kMillion);
BENCHMARK(BM_HMALastBar)->Arg(1000)->Arg(kMillion);
BENCHMARK(BM_TEMALastBar)->Arg(1000)->Arg(kMillion);
BENCHMARK(BM_AMALastBar)->Arg(1000)->Arg(kMillion);

}  // namespace

BENCHMARK_MAIN();
