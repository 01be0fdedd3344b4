// A script study beside the built-in moving average: a script that computes a
// 20-bar average with CalcMA on every bar into its output, run over 100 000
// bars from the start (Initialize, then Calculate once a bar), beside the
// "Moving Average" study computing the same average over the same bars. The
// script pays, on every bar, a run of Calculate through the engine and a
// CalcMA that brings the average up to date from the last bar, which the
// average's exact resumption does from the last anchor of its running sum.
//
// A user's oscillator beside the built-in RSI study: a script that splits each
// bar's change into a gain or a loss with an If, averages both with CalcEMA and
// writes an RSI-style index and a signal line (two outputs), over the same
// 100 000 bars: about ten calls into the study's objects a bar.
//
// A tick on the script study: the chart's last bar changes, the study's price
// source takes it and the script runs Calculate on the last bar alone, which
// costs the same at 1 000 and 100 000 bars.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/scripting/study/script_study.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/oscillators/study_rsi.h"
#include "plotmere/studies/testing/fake_chart.h"

namespace {

using namespace study_kit;

constexpr const char* kAverageScript =
    "Dim average As Object\n"
    "Dim closes As Object\n"
    "Sub Initialize()\n"
    "    Set average = GetField(\"Script\")\n"
    "    Set closes = GetField(\"Close\")\n"
    "End Sub\n"
    "Sub Calculate()\n"
    "    v = CalcMA(average, closes, 20, 0)\n"
    "End Sub\n";

constexpr const char* kOscillatorScript =
    "Dim closes As Object\n"
    "Dim gains As Object\n"
    "Dim losses As Object\n"
    "Dim gainAverage As Object\n"
    "Dim lossAverage As Object\n"
    "Dim oscillator As Object\n"
    "Dim signalLine As Object\n"
    "Sub Initialize()\n"
    "    Set closes = GetField(\"Close\")\n"
    "    Set oscillator = GetField(\"Script\")\n"
    "    Set signalLine = GetOutputField(\"Signal\")\n"
    "    Set gains = GetOutputField(\"Gains\")\n"
    "    Set losses = GetOutputField(\"Losses\")\n"
    "    Set gainAverage = GetOutputField(\"GainAverage\")\n"
    "    Set lossAverage = GetOutputField(\"LossAverage\")\n"
    "End Sub\n"
    "Sub Calculate()\n"
    "    delta = closes.GetValue(0) - closes.GetValue(1)\n"
    "    If delta > 0 Then\n"
    "        gains.SetValue 0, delta\n"
    "        losses.SetValue 0, 0\n"
    "    Else\n"
    "        gains.SetValue 0, 0\n"
    "        losses.SetValue 0, -delta\n"
    "    End If\n"
    "    up = CalcEMA(gainAverage, gains, 14, 0)\n"
    "    down = CalcEMA(lossAverage, losses, 14, 0)\n"
    "    If down > 0 Then\n"
    "        oscillator.SetValue 0, 100 - 100 / (1 + up / down)\n"
    "        signalLine.SetValue 0, (oscillator.GetValue(0) + oscillator.GetValue(1)) / 2\n"
    "    End If\n"
    "End Sub\n";

// Minute bars: 100 000 daily bars would run past the last time value.
constexpr int32_t kMinutes = 1;

void BM_ScriptAverageFull(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    TestSeriesRouter router;
    FakeChart chart(router, kMinutes);
    CScriptStudy& study = chart.Add<CScriptStudy>(0, &chart.Root());
    study.SetText(kAverageScript);
    chart.Load(MakeSyntheticBars(bars, 3, kMinutes), bars);
    for (auto _ : state) {
        // A new text: the instance opens again (its code compiled once) and
        // the script starts over with Initialize.
        study.SetText(kAverageScript);
        study.Calculate();
        benchmark::DoNotOptimize(study.GetOutput(0)->GetValue(bars - 1));
    }
    if (study.HasError() || study.GetOutput(0)->GetCount() != bars)
        state.SkipWithError("the script did not run over every bar");
}
BENCHMARK(BM_ScriptAverageFull)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BuiltInAverageFull(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    TestSeriesRouter router;
    FakeChart chart(router, kMinutes);
    CStudyMA& study = chart.Add<CStudyMA>(0, &chart.Root());
    study.length = 20;
    chart.Load(MakeSyntheticBars(bars, 3, kMinutes), bars);
    for (auto _ : state) {
        study.ResetCalculation();
        study.Calculate();
        benchmark::DoNotOptimize(study.GetOutput(0)->GetValue(bars - 1));
    }
}
BENCHMARK(BM_BuiltInAverageFull)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ScriptOscillatorFull(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    TestSeriesRouter router;
    FakeChart chart(router, kMinutes);
    CScriptStudy& study = chart.Add<CScriptStudy>(0, &chart.Root());
    study.SetText(kOscillatorScript);
    chart.Load(MakeSyntheticBars(bars, 3, kMinutes), bars);
    for (auto _ : state) {
        study.SetText(kOscillatorScript);
        study.Calculate();
        benchmark::DoNotOptimize(study.GetOutput(0)->GetValue(bars - 1));
    }
    if (study.HasError() || study.GetOutput(0)->GetCount() != bars ||
        IsNoValue(study.GetOutput(1)->GetValue(bars - 1)))
        state.SkipWithError("the script did not run over every bar");
}
BENCHMARK(BM_ScriptOscillatorFull)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BuiltInRSIFull(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    TestSeriesRouter router;
    FakeChart chart(router, kMinutes);
    CStudyRSI& study = chart.Add<CStudyRSI>(0, &chart.Root());
    chart.Load(MakeSyntheticBars(bars, 3, kMinutes), bars);
    for (auto _ : state) {
        study.ResetCalculation();
        study.Calculate();
        benchmark::DoNotOptimize(study.GetOutput(0)->GetValue(bars - 1));
    }
}
BENCHMARK(BM_BuiltInRSIFull)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ScriptAverageTick(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    TestSeriesRouter router;
    FakeChart chart(router, kMinutes);
    CScriptStudy& study = chart.Add<CScriptStudy>(0, &chart.Root());
    study.SetText(kAverageScript);
    chart.Load(MakeSyntheticBars(bars, 3, kMinutes), bars);
    CDataSeries& series = *chart.Series();
    double* close = series.GetArray(CDataSeries::kClose)->GetBuffer();
    const int32_t last = series.GetBarCount() - 1;
    const int32_t mainSeries = chart.Data().subscriptionId;
    int64_t n = 0;
    for (auto _ : state) {
        close[last] = 100.0 + 0.01 * static_cast<double>(++n & 7);
        study.OnSeriesUpdated(mainSeries);
        benchmark::DoNotOptimize(study.GetOutput(0)->GetValue(last));
    }
    if (study.GetLastComputedBar() != last) state.SkipWithError("the tick did not run");
}
BENCHMARK(BM_ScriptAverageTick)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
