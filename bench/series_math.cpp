// The averages over a million bars beside a bare loop over a plain array that
// computes the same recurrence, and the last-bar update that a study runs on
// every tick, at two series lengths.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "plotmere/core/math/adaptive_average.h"
#include "plotmere/core/math/hull_average.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/triple_average.h"

namespace {

constexpr int32_t kLength = 20;
constexpr int32_t kMillion = 1000000;

std::vector<double> Prices(int32_t bars) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> step(-1.0, 1.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> v(bars);
    double x = 100.0;
    for (auto& value : v) {
        x += step(rng);
        value = unit(rng) < 0.02 ? kNoValue : x;
    }
    return v;
}

std::unique_ptr<CSeries> Stored(const std::vector<double>& values) {
    auto s = std::make_unique<CSeries>("Close");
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

void PerBar(benchmark::State& state, int64_t bars) {
    state.counters["per_bar"] = benchmark::Counter(
        static_cast<double>(bars),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
    update(*src, *dst, *scratch, 0, memo);
    double* last = src->GetBuffer() + bars - 1;
    const double close = *last;
    int64_t tick = 0;
    for (auto _ : state) {
        *last = close + 0.01 * static_cast<double>(++tick & 7);
        update(*src, *dst, *scratch, bars - 1, memo);
        benchmark::DoNotOptimize(dst->GetBuffer());
    }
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
