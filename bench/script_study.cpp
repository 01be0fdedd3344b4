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
// Beside each, the same study written in Lua 5.4 and run the same way (bench/lua_study.h): the
// figure an interpreter of Lua's kind reaches on this work.
//
// A tick on the script study: the chart's last bar changes, the study's price
// source takes it and the script runs Calculate on the last bar alone, which
// costs the same at 1 000 and 100 000 bars.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/lua_study.h"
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

// The scripts' variables and the library's functions are locals, Lua's fastest kind.
constexpr const char* kLuaAverageScript =
    "local CalcMA = CalcMA\n"
    "local average, closes\n"
    "function Initialize()\n"
    "    average = GetField('Script')\n"
    "    closes = GetField('Close')\n"
    "end\n"
    "function Calculate()\n"
    "    local v = CalcMA(average, closes, 20, 0)\n"
    "end\n";

constexpr const char* kLuaOscillatorScript =
    "local CalcEMA = CalcEMA\n"
    "local closes, gains, losses, gainAverage, lossAverage, oscillator, signalLine\n"
    "function Initialize()\n"
    "    closes = GetField('Close')\n"
    "    oscillator = GetField('Script')\n"
    "    signalLine = GetOutputField('Signal')\n"
    "    gains = GetOutputField('Gains')\n"
    "    losses = GetOutputField('Losses')\n"
    "    gainAverage = GetOutputField('GainAverage')\n"
    "    lossAverage = GetOutputField('LossAverage')\n"
    "end\n"
    "function Calculate()\n"
    "    local delta = closes:GetValue(0) - closes:GetValue(1)\n"
    "    if delta > 0 then\n"
    "        gains:SetValue(0, delta)\n"
    "        losses:SetValue(0, 0)\n"
    "    else\n"
    "        gains:SetValue(0, 0)\n"
    "        losses:SetValue(0, -delta)\n"
    "    end\n"
    "    local up = CalcEMA(gainAverage, gains, 14, 0)\n"
    "    local down = CalcEMA(lossAverage, losses, 14, 0)\n"
    "    if down > 0 then\n"
    "        oscillator:SetValue(0, 100 - 100 / (1 + up / down))\n"
    "        signalLine:SetValue(0, (oscillator:GetValue(0) + oscillator:GetValue(1)) / 2)\n"
    "    end\n"
    "end\n";

void RunLuaStudy(benchmark::State& state, const char* script, const char* output) {
    const auto bars = static_cast<int32_t>(state.range(0));
    LuaStudy study(MakeSyntheticBars(bars, 3, kMinutes).close, script);
    for (auto _ : state) {
        const std::string error = study.Run();
        if (!error.empty()) return state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(study.Value(output, bars - 1));
    }
    if (IsNoValue(study.Value(output, bars - 1)))
        state.SkipWithError("the study did not run over every bar");
}

void BM_LuaAverageFull(benchmark::State& state) {
    RunLuaStudy(state, kLuaAverageScript, "Script");
}
BENCHMARK(BM_LuaAverageFull)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LuaOscillatorFull(benchmark::State& state) {
    RunLuaStudy(state, kLuaOscillatorScript, "Signal");
}
BENCHMARK(BM_LuaOscillatorFull)->Arg(100000)->Unit(benchmark::kMillisecond);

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
