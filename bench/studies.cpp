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
//
// A chart of the common studies: a tick on it costs the same at 1 000 and
// 1 000 000 bars, and calculating them all from bar 0 over 1 000 000 bars
// costs little more than their series functions called alone on the same
// closes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/math/adaptive_average.h"
#include "plotmere/core/math/hull_average.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/studies/averages/study_adaptive_ma.h"
#include "plotmere/studies/averages/study_hull_ma.h"
#include "plotmere/studies/averages/study_ma.h"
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

// The common studies of a chart, each on the price study's close with its
// default parameters and beside the series function it computes with. Each
// family adds its studies here.
struct CommonStudy {
    std::function<void(FakeChart&)> add;
    // The study's math alone: the close into its outputs (and scratch).
    std::function<void(const CSeries& close, CSeries& out, CSeries& scratch)> math;
};

template <class T>
T& AddOnClose(FakeChart& chart) {
    return chart.Add<T>(0, &chart.Root());
}

const std::vector<CommonStudy>& CommonStudies() {
    static const std::vector<CommonStudy> studies{
        {[](FakeChart& c) { AddOnClose<CStudyMA>(c).type = CStudyMA::kSimple; },
         [](const CSeries& close, CSeries& out, CSeries&) {
             CalcMASeriesByType(close, out, 0, 10, 0, CStudyMA::kSimple);
         }},
        {[](FakeChart& c) { AddOnClose<CStudyMA>(c).type = CStudyMA::kExponential; },
         [](const CSeries& close, CSeries& out, CSeries&) {
             CalcMASeriesByType(close, out, 0, 10, 0, CStudyMA::kExponential);
         }},
        {[](FakeChart& c) { AddOnClose<CStudyAdaptiveMA>(c); },
         [](const CSeries& close, CSeries& out, CSeries&) {
             CalcAMASeries(close, out, 0, 9, 2, 30);
         }},
        {[](FakeChart& c) { AddOnClose<CStudyHullMA>(c); },
         [](const CSeries& close, CSeries& out, CSeries& scratch) {
             CalcHMASeries(close, out, scratch, 0, 20);
         }},
    };
    return studies;
}

// A chart of minute bars with every common study on it.
struct CommonChart {
    explicit CommonChart(int32_t bars) : chart(router, 1) {
        for (const CommonStudy& study : CommonStudies()) study.add(chart);
        chart.Load(MakeSyntheticBars(bars, 3, 1), bars);
    }
    // Every study computed something at the last bar.
    bool Computed() const {
        const int32_t last = chart.Series()->GetBarCount() - 1;
        for (const CStudy* study : chart.Studies()) {
            if (study != &chart.Root() && study->GetOutput(0)->GetCount() <= last) return false;
        }
        return true;
    }

    TestSeriesRouter router;
    FakeChart chart;
};

void PerCommonStudy(benchmark::State& state) {
    state.counters["per_study"] = benchmark::Counter(
        static_cast<double>(CommonStudies().size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CommonStudiesTick(benchmark::State& state) {
    CommonChart common(static_cast<int32_t>(state.range(0)));
    FakeChart& chart = common.chart;
    double* close = chart.Series()->GetArray(CDataSeries::kClose)->GetBuffer();
    const int32_t last = chart.Series()->GetBarCount() - 1;
    const int32_t mainSeries = chart.Data().subscriptionId;
    int64_t n = 0;
    for (auto _ : state) {
        close[last] = 100.0 + 0.01 * static_cast<double>(++n & 7);
        chart.Root().OnSeriesUpdated(mainSeries);
    }
    if (!common.Computed()) state.SkipWithError("a study computed nothing");
    PerCommonStudy(state);
}
BENCHMARK(BM_CommonStudiesTick)->Arg(1000)->Arg(1000000);

// Every study from bar 0, as after a change of its properties.
void BM_CommonStudiesFull(benchmark::State& state) {
    CommonChart common(static_cast<int32_t>(state.range(0)));
    CStudy& root = common.chart.Root();
    for (auto _ : state) {
        root.ResetDependents();
        root.NotifyDependents();
    }
    if (!common.Computed()) state.SkipWithError("a study computed nothing");
    PerCommonStudy(state);
}
BENCHMARK(BM_CommonStudiesFull)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same series functions over the same closes into outputs of their own.
void BM_CommonStudiesMath(benchmark::State& state) {
    CommonChart common(static_cast<int32_t>(state.range(0)));
    const CSeries& close = *common.chart.Root().GetOutput(CStudyBars::kClose);
    const size_t kinds = CommonStudies().size();
    std::vector<CSeries> outputs(kinds);
    std::vector<CSeries> scratch(kinds);
    for (size_t i = 0; i < kinds; ++i) {
        outputs[i].Reserve(close.GetCount(), 64);
        scratch[i].Reserve(close.GetCount(), 64);
    }
    for (auto _ : state) {
        for (size_t i = 0; i < kinds; ++i) CommonStudies()[i].math(close, outputs[i], scratch[i]);
        benchmark::DoNotOptimize(outputs.back().GetValue(close.GetCount() - 1));
    }
    PerCommonStudy(state);
}
BENCHMARK(BM_CommonStudiesMath)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
