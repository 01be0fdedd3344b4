#pragma once

// What the series math benchmarks share: reproducible random bars, series
// holding them, and the last-bar update a study runs on every tick.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "plotmere/core/series/series.h"

namespace series_math_bench {

constexpr int32_t kMillion = 1000000;

// A random walk from 100 with 2% of its bars missing, the same on every run.
class RandomWalk {
public:
    // The next bar's close, kNoValue for a missing bar.
    double Next() {
        m_x += Step();
        return Unit() < 0.02 ? kNoValue : m_x;
    }
    double Step() { return m_step(m_rng); }
    double Unit() { return m_unit(m_rng); }

private:
    std::mt19937 m_rng{5};
    std::uniform_real_distribution<double> m_step{-1.0, 1.0};
    std::uniform_real_distribution<double> m_unit{0.0, 1.0};
    double m_x = 100.0;
};

inline std::unique_ptr<CSeries> Stored(const std::vector<double>& values) {
    auto s = std::make_unique<CSeries>("in");
    const auto n = static_cast<int32_t>(values.size());
    s->Reserve(n, 64);
    std::memcpy(s->GetBuffer(), values.data(), values.size() * sizeof(double));
    s->SetCount(n);
    return s;
}

inline std::unique_ptr<CSeries> Output(int32_t bars) {
    auto s = std::make_unique<CSeries>("out");
    s->Reserve(bars, 64);
    s->ClearTail();
    return s;
}

// Reports the time per bar of a run over the whole series.
inline void PerBar(benchmark::State& state, int64_t bars) {
    state.counters["per_bar"] = benchmark::Counter(
        static_cast<double>(bars),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One run from scratch, then per iteration a new price for the last bar
// (tick(price)) and a run from that bar alone (run(start) returns the output
// buffer it wrote).
template <class Run, class Tick>
void LastBarUpdates(benchmark::State& state, int32_t bars, double close, Run run, Tick tick) {
    run(0);
    int64_t n = 0;
    for (auto _ : state) {
        tick(close + 0.01 * static_cast<double>(++n & 7));
        benchmark::DoNotOptimize(run(bars - 1));
    }
}

// The benchmarks of a study's series function, over a Study: one study's
// inputs and outputs over the bars it is made with (Study(bars)), its first
// output in out[0], LastClose() the last bar's close and Tick(close) a new
// close for the last bar with the other inputs moved along. Calc(study,
// start) runs the function from bar `start` with the state the last run kept.

// A run over a whole series of a million bars, per bar.
template <class Study, void (*Calc)(Study&, int32_t)>
void RunOverWholeSeries(benchmark::State& state) {
    Study s(kMillion);
    for (auto _ : state) {
        Calc(s, 0);
        benchmark::DoNotOptimize(s.out[0]->GetBuffer());
    }
    PerBar(state, kMillion);
}

// Ticks on the last bar of state.range(0) bars, each followed by a run from
// that bar alone.
template <class Study, void (*Calc)(Study&, int32_t)>
void RunLastBarTicks(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    Study s(bars);
    LastBarUpdates(
        state, bars, s.LastClose(),
        [&](int32_t start) {
            Calc(s, start);
            return s.out[0]->GetBuffer();
        },
        [&](double close) { s.Tick(close); });
}

}  // namespace series_math_bench
