// A tick through a chain of studies: the chart's last bar changes and the root
// study recalculates, telling its dependent, which tells its own, twenty deep.
// Incremental recalculation makes a tick cost the same whatever the series'
// length; measured at 1 000 and 1 000 000 bars, in time per study per tick,
// beside a bare loop that moves the last value down twenty plain arrays.
//
// A tick on an interval study: its interval series' last bar and the chart's
// change, and the study recalculates on each, mapping only the chart bars of
// the interval bar it recomputed; measured at 1 000 and 1 000 000 chart bars,
// which must cost the same.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/studies/sources/script_price_source.h"
#include "plotmere/studies/testing/fake_chart.h"
#include "plotmere/studies/testing/test_studies.h"

namespace {

using namespace study_kit;

constexpr int32_t kChain = 20;

void PerStudy(benchmark::State& state) {
    state.counters["per_study"] = benchmark::Counter(
        kChain, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ChainTick(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    TestSeriesRouter router;
    // Minute bars: a million daily bars would run past the last time value.
    FakeChart chart(router, 1);
    CStudy* input = &chart.Root();
    for (int32_t i = 0; i < kChain; ++i) input = &chart.Add<PassThroughStudy>(0, input);
    chart.Load(MakeSyntheticBars(bars, 1, 1), bars);
    CDataSeries& series = *chart.Series();
    double* close = series.GetArray(CDataSeries::kClose)->GetBuffer();
    const int32_t last = series.GetBarCount() - 1;
    const int32_t mainSeries = chart.Data().subscriptionId;
    const CSeries& end = *input->GetOutput(0);
    int64_t n = 0;
    for (auto _ : state) {
        close[last] = 100.0 + 0.01 * static_cast<double>(++n & 7);
        chart.Root().OnSeriesUpdated(mainSeries);
        benchmark::DoNotOptimize(end.GetValue(last));
    }
    if (end.GetValue(last) != close[last]) state.SkipWithError("the tick did not reach the end");
    PerStudy(state);
}
BENCHMARK(BM_ChainTick)->Arg(1000)->Arg(1000000);

// The same movement of one value through twenty arrays, each with the 64
// spare slots a study's output clears on every calculation.
void BM_BareChainTick(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    std::vector<std::vector<double>> chain(kChain + 1, std::vector<double>(bars + 64, 0.0));
    const auto last = static_cast<size_t>(bars - 1);
    int64_t n = 0;
    for (auto _ : state) {
        chain[0][last] = 100.0 + 0.01 * static_cast<double>(++n & 7);
        for (int32_t k = 1; k <= kChain; ++k) {
            std::vector<double>& out = chain[static_cast<size_t>(k)];
            for (size_t i = last + 1; i < out.size(); ++i) out[i] = 0.0;
            out[last] = chain[static_cast<size_t>(k) - 1][last];
        }
        benchmark::DoNotOptimize(chain[kChain][last]);
    }
    PerStudy(state);
}
BENCHMARK(BM_BareChainTick)->Arg(1000)->Arg(1000000);

// 32-bit time values end in 2038, so a million daily bars can't be dated:
// minute bars stand in for the days and 30-minute bars for the weeks. At both
// lengths the last 30-minute bar holds ten minute bars.
constexpr int32_t kStudyInterval = 30;

CDataSeries* IntervalSeries(TestSeriesRouter& router, const FakeChart& chart) {
    for (size_t i = 0; i < router.cache.GetCount(); ++i) {
        CDataSeries* series = router.cache.GetAt(i)->GetSeries();
        if (series->GetSymbol() == chart.Data().symbol && series->GetInterval() == kStudyInterval)
            return series;
    }
    return nullptr;
}

void BM_IntervalTick(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    TestSeriesRouter router;
    FakeChart chart(router, 1);
    chart.ServeOtherIntervals();
    auto& study = chart.Add<IntervalAverageStudy>(0, &chart.Root(), 5, kStudyInterval);
    chart.Load(MakeSyntheticBars(bars, 1, 1), bars);
    CDataSeries* interval = IntervalSeries(router, chart);
    if (!interval || study.GetScriptSources().empty()) {
        state.SkipWithError("the study has no interval series");
        return;
    }
    const int32_t sourceId =
        static_cast<const CScriptPriceSource&>(*study.GetScriptSources()[0]).GetSubscriptionId();
    double* close = chart.Series()->GetArray(CDataSeries::kClose)->GetBuffer();
    double* intervalClose = interval->GetArray(CDataSeries::kClose)->GetBuffer();
    const int32_t last = chart.Series()->GetBarCount() - 1;
    const int32_t intervalLast = interval->GetBarCount() - 1;
    const int32_t mainSeries = chart.Data().subscriptionId;
    const CSeries& out = *study.GetOutput(0);
    int64_t n = 0;
    for (auto _ : state) {
        const double value = 100.0 + 0.01 * static_cast<double>(++n & 7);
        intervalClose[intervalLast] = value;
        study.OnSeriesUpdated(sourceId);
        close[last] = value;
        chart.Root().OnSeriesUpdated(mainSeries);
        benchmark::DoNotOptimize(out.GetValue(last));
    }
    if (IsNoValue(out.GetValue(last - 9))) state.SkipWithError("the tick was not mapped");
}
BENCHMARK(BM_IntervalTick)->Arg(1000)->Arg(1000000);

}  // namespace

BENCHMARK_MAIN();
