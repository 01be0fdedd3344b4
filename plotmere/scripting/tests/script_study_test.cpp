// The script study running scripts bar by bar on a chart: Initialize and
// Calculate in their order, incremental runs on new bars and ticks, sources
// that wait for their data, script errors, and a change of the chart's series.
#include <gtest/gtest.h>

#include <string>

#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/scripting/tests/script_study_support.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/sources/script_field.h"
#include "plotmere/studies/sources/script_price_source.h"
#include "plotmere/studies/testing/expect_studies.h"

using namespace script_kit;
using namespace study_kit;

namespace {

// CalcMA of the close into the first output, bar by bar.
constexpr const char* kAverageScript =
    "Sub Initialize()\n"
    "End Sub\n"
    "Sub Calculate()\n"
    "    v = CalcMA(GetField(\"Script\"), GetField(\"Close\"), 20, 0)\n"
    "End Sub\n";

// Output "N" holds, at each bar, how many runs of Calculate its run was.
constexpr const char* kRunCounter =
    "Dim n As Long\n"
    "Sub Calculate()\n"
    "    n = n + 1\n"
    "    Set f = GetOutputField(\"N\")\n"
    "    f.SetValue 0, n\n"
    "End Sub\n";

const CSeries& Output(const CStudy& study, const std::string& name) {
    const CSeriesArray& outputs = study.GetOutputs();
    const CSeries* output = outputs.GetAt(outputs.Find(name));
    EXPECT_NE(output, nullptr) << name;
    static const CSeries none;
    return output ? *output : none;
}

class ScriptStudyRuns : public ScriptStudyTest {};

TEST_F(ScriptStudyRuns, ATwentyBarAverageScriptComputesTheSimpleAverage) {
    CScriptStudy& study = AddScript(kAverageScript);
    Load(100);
    const CSeriesView& close = *study.GetPriceSource().FindField("Close");
    ExpectMatchesMath(*study.GetOutput(0),
                      [&](CSeries& out) { CalcSMASeries(close, out, 0, 20, 0); });
    EXPECT_EQ(study.GetLastComputedBar(), 99);
    EXPECT_FALSE(study.HasError());
}

TEST_F(ScriptStudyRuns, TheAverageGoesOnOverNewBarsAndTicksAsOneFullRunGivesIt) {
    // Past the running sum's anchor at bar 256, with a tick on every new bar before its close.
    bars = study_kit::MakeSyntheticBars(300, 7);
    CScriptStudy& study = AddScript(kAverageScript);
    Load(240);
    for (int32_t bar = 240; bar < 300; ++bar) {
        chart.AppendBar(bars, bar);
        chart.SetLastBar(100, 101, 99, 99.5 + bar % 5, 1000);
        chart.SetLastBar(bars.open[bar], bars.high[bar], bars.low[bar], bars.close[bar],
                         bars.volume[bar]);
    }
    const CSeriesView& close = *study.GetPriceSource().FindField("Close");
    ExpectMatchesMath(*study.GetOutput(0),
                      [&](CSeries& out) { CalcSMASeries(close, out, 0, 20, 0); });
}

TEST_F(ScriptStudyRuns, ANewBarRunsThePreviousLastBarAndTheNewOneOnly) {
    CScriptStudy& study = AddScript(kRunCounter);
    Load(60);
    const CSeries& runs = Output(study, "N");
    EXPECT_EQ(runs.GetValue(0), 1);
    EXPECT_EQ(runs.GetValue(59), 60);

    chart.AppendBar(bars, 60);
    EXPECT_EQ(runs.GetCount(), 61);
    EXPECT_EQ(runs.GetValue(58), 59);
    EXPECT_EQ(runs.GetValue(59), 61);
    EXPECT_EQ(runs.GetValue(60), 62);

    // A tick on the last bar runs it alone again.
    chart.SetLastBar(100, 101, 99, 100.5, 1000);
    EXPECT_EQ(runs.GetValue(59), 61);
    EXPECT_EQ(runs.GetValue(60), 63);
}

TEST_F(ScriptStudyRuns, InitializeRunsFirstOnceBeforeTheBarsWithIntervalAndNoCurrentBar) {
    CScriptStudy& study = AddScript(
        "Dim calls As Long\n"
        "Dim seen As Double\n"
        "Sub Initialize()\n"
        "    calls = calls + 1\n"
        "    seen = BarDate(0) + 1000 * (CURRENTBAR + 1)\n"
        "    If GetField(\"Close\").GetValue(0) = INVALID Then seen = seen + 0.5\n"
        "    GetField(\"Script\").UpBnd = INTERVAL\n"
        "End Sub\n"
        "Sub Calculate()\n"
        "    Set f = GetOutputField(\"Info\")\n"
        "    f.SetValue 0, calls * 10 + seen\n"
        "End Sub\n");
    Load(30);
    const CSeries& info = Output(study, "Info");
    // Initialize ran once, with CURRENTBAR -1, BarDate(0) 0 and GetValue(0)
    // INVALID before the first bar.
    EXPECT_EQ(info.GetValue(0), 10.5);
    EXPECT_EQ(info.GetValue(29), 10.5);
    EXPECT_EQ(study.GetOutputAt(0).GetUpperBand(), -1);
}

TEST_F(ScriptStudyRuns, TickByTickEqualsAFullRun) {
    const char* const scripts[] = {
        kAverageScript,
        // Sources made on every bar, an RSI on an average passed by value.
        "Sub Calculate()\n"
        "    Set m = MA(10, 0)\n"
        "    Set r = RSI(14, MA(10, 0))\n"
        "    GetOutputField(\"M\").SetValue 0, m.GetValue(0)\n"
        "    GetOutputField(\"R\").SetValue 0, r.GetValue(0)\n"
        "    GetOutputField(\"X\").SetValue 0, CrossedOver(MA(5, 0), m, 0, 10)\n"
        "End Sub\n",
        // The series arithmetic at the current bar.
        "Sub Calculate()\n"
        "    Set c = GetField(\"Close\")\n"
        "    GetOutputField(\"S\").SetValue 0, Sum(c, 1, 5)\n"
        "    GetOutputField(\"D\").SetValue 0, CalcStdDev(c, 0, 8)\n"
        "    GetOutputField(\"H\").SetValue 0, Max(GetField(\"High\"), 0, 12)\n"
        "    GetOutputField(\"L\").SetValue 0, Min(GetField(\"Low\"), 0, 12)\n"
        "    v = CalcEMA(GetOutputField(\"E\"), c, 9, 2)\n"
        "    v = CalcAMA(GetOutputField(\"A\"), c, 10, 2, 30)\n"
        "    SetOutputField \"High\", \"Copy\"\n"
        "End Sub\n",
        // The windows that go on from their last bar: extremes and crossings Offset bars back,
        // against an average the script extends itself.
        "Sub Calculate()\n"
        "    Set c = GetField(\"Close\")\n"
        "    Set m = GetOutputField(\"M\")\n"
        "    v = CalcMA(m, c, 5, 0)\n"
        "    GetOutputField(\"H\").SetValue 0, Max(c, 3, 7)\n"
        "    GetOutputField(\"L\").SetValue 0, Min(GetField(\"Low\"), 1, 30)\n"
        "    GetOutputField(\"U\").SetValue 0, CrossedUnder(c, m, 0, 15)\n"
        "    GetOutputField(\"O\").SetValue 0, CrossedOver(c, m, 2, 6)\n"
        "    v = CalcWMA(GetOutputField(\"W\"), c, 6, 1)\n"
        "End Sub\n",
        // Exponential averages over what the script writes: gains split off with an If, a
        // source that starts late and then holds every third bar only, read back in the bar
        // that wrote it, and an average whose field the script writes behind its back.
        "Sub Calculate()\n"
        "    Set c = GetField(\"Close\")\n"
        "    Set g = GetOutputField(\"G\")\n"
        "    Set s = GetOutputField(\"S\")\n"
        "    Set e = GetOutputField(\"E\")\n"
        "    delta = c.GetValue(0) - c.GetValue(1)\n"
        "    If delta > 0 Then\n"
        "        g.SetValue 0, delta\n"
        "    Else\n"
        "        g.SetValue 0, 0\n"
        "    End If\n"
        "    If CURRENTBAR > 50 And CURRENTBAR Mod 3 = 0 Then\n"
        "        s.SetValue 0, c.GetValue(0)\n"
        "    End If\n"
        "    GetOutputField(\"B\").SetValue 0, g.GetValue(0) * 2 + s.GetValue(0)\n"
        "    v = CalcEMA(GetOutputField(\"GE\"), g, 14, 0)\n"
        "    v = CalcEMA(GetOutputField(\"SE\"), s, 5, 1)\n"
        "    If CURRENTBAR Mod 10 = 0 Then\n"
        "        e.SetValue 2, 100\n"
        "    End If\n"
        "    v = CalcEMA(e, g, 7, 0)\n"
        "End Sub\n",
        // The last complete week's average on the daily bars.
        "Sub Calculate()\n"
        "    Set w = MA(4, 0, \"*,W,Close\")\n"
        "    GetOutputField(\"W\").SetValue 0, w.GetValue(1)\n"
        "End Sub\n",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        ExpectIncrementalEqualsFull(router, bars,
                                    [&](FakeChart& on) {
                                        on.ServeOtherIntervals();
                                        on.AddPane();
                                        AddScript(script, on);
                                    },
                                    {.initialBars = 40, .reticks = 2, .checkEvery = 25});
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ScriptStudyRuns, AnOutputNamedLikeAPriceFieldIsThePriceField) {
    CScriptStudy& study = AddScript(
        "Sub Calculate()\n"
        "    GetField(\"Avg\").SetValue 0, GetField(\"Close\").GetValue(0)\n"
        "End Sub\n");
    Load(20);
    ASSERT_EQ(study.GetOutputFieldCount(), 2);
    const CSeries& avg = Output(study, "Avg");
    EXPECT_EQ(avg.GetFlags() & CStudy::kHiddenOutput, CStudy::kHiddenOutput);
    ExpectSameSeries(*study.GetPriceSource().FindField("Close"), avg);
    EXPECT_EQ(&study.GetOrAddField("Close", -1), study.GetPriceSource().FindScriptField("Close"));
    EXPECT_EQ(&study.GetOrAddOutput("Avg", -1), &study.GetOutputAt(1));
    EXPECT_EQ(&study.GetOutputAt(5), &study.GetOutputAt(0));
}

TEST_F(ScriptStudyRuns, TheChartsNewSeriesStartsTheScriptOverWithItsInterval) {
    CScriptStudy& study = AddScript(
        "Dim calls As Long\n"
        "Sub Initialize()\n"
        "    calls = calls + 1\n"
        "    GetField(\"Script\").UpBnd = INTERVAL * 100 + calls\n"
        "    Set d = Data(\"OTHER\", \"*\")\n"
        "End Sub\n"
        "Sub Calculate()\n"
        "    GetField(\"Script\").SetValue 0, 1\n"
        "End Sub\n");
    chart.Load(bars, 50);
    chart.Deliver(*router.cache.GetAt(router.cache.GetCount() - 1)->GetSeries(), bars, 50);
    ASSERT_EQ(study.GetSourceCount(), 2);
    EXPECT_EQ(study.GetOutputAt(0).GetUpperBand(), -99);
    EXPECT_EQ(study.GetOutput(0)->GetCount(), 50);

    CChartData& data = chart.Data();
    data.symbol = "WEEKLY";
    data.interval = -2;
    data.RequestSeries();
    chart.Load(FoldToInterval(bars, -2), 10);
    // A new instance: its module variables start again, INTERVAL is the new
    // series', the script's sources were made anew and wait again.
    EXPECT_EQ(study.GetOutputAt(0).GetUpperBand(), -199);
    EXPECT_EQ(study.GetSourceCount(), 2);
    EXPECT_EQ(study.GetOutput(0)->GetCount(), 0);
}

TEST_F(ScriptStudyRuns, OutputsMadeAgainAfterARestartHoldNothingOfTheRunBefore) {
    // The outputs the first text filled are dropped on the restart; the new text's output,
    // made on bar 1 and written on odd bars only, reads no value on every other bar.
    CScriptStudy& study = AddScript(
        "Sub Calculate()\n"
        "    GetOutputField(\"A\").SetValue 0, 7\n"
        "    GetOutputField(\"B\").SetValue 0, 8\n"
        "End Sub\n");
    Load(30);
    ASSERT_EQ(study.GetOutputFieldCount(), 3);
    study.SetText(
        "Sub Calculate()\n"
        "    If CURRENTBAR Mod 2 = 1 Then GetOutputField(\"B\").SetValue 0, CURRENTBAR\n"
        "End Sub\n");
    study.Calculate();
    ASSERT_EQ(study.GetOutputFieldCount(), 2);
    const CSeries& b = Output(study, "B");
    ASSERT_EQ(b.GetCount(), 30);
    for (int32_t bar = 0; bar < 30; ++bar) {
        if (bar % 2 == 1) {
            EXPECT_EQ(b.GetValue(bar), bar);
        } else {
            EXPECT_TRUE(IsNoValue(b.GetBuffer()[bar])) << bar;
        }
    }
}

TEST_F(ScriptStudyRuns, NoCalculateRunsWhileASourceWaitsAndAWaitingBarRunsAgain) {
    CScriptStudy& study = AddScript(
        "Sub Calculate()\n"
        "    If CURRENTBAR >= 10 Then Set d = Data(\"LATER\", \"D\")\n"
        "    v = 0\n"
        "    If CURRENTBAR >= 10 Then v = d.GetValue(0)\n"
        "    GetField(\"Script\").SetValue 0, v\n"
        "End Sub\n");
    Load(40);
    // The loop stopped at the bar that made the waiting source.
    EXPECT_EQ(study.GetOutput(0)->GetCount(), 11);
    EXPECT_EQ(study.GetLastComputedBar(), 10);
    chart.AppendBar(bars, 40);
    EXPECT_EQ(study.GetOutput(0)->GetCount(), 11);

    CDataSeries* later = router.cache.GetAt(router.cache.GetCount() - 1)->GetSeries();
    ASSERT_EQ(later->GetSymbol(), "LATER");
    chart.Deliver(*later, bars, 41);
    const CSeries& out = *study.GetOutput(0);
    ASSERT_EQ(out.GetCount(), 41);
    EXPECT_EQ(out.GetValue(9), 0);
    EXPECT_EQ(out.GetValue(10), bars.close[10]);
    EXPECT_EQ(out.GetValue(40), bars.close[40]);
    EXPECT_EQ(study.GetSourceCount(), 2);
}

TEST_F(ScriptStudyRuns, AScriptThatDoesNotCompileShowsItsErrorOnceAndRunsNothing) {
    CScriptStudy& study = AddScript("Sub Calculate(\n    x = \nEnd Sub\n");
    Load(20);
    EXPECT_TRUE(study.HasError());
    EXPECT_EQ(dialogs.messages.size(), 1u);
    for (int32_t i = 20; i < 25; ++i) chart.AppendBar(bars, i);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_FALSE(study.Instance().IsOpen());

    // A new text is a new chance.
    study.SetText(kAverageScript);
    study.Calculate();
    EXPECT_FALSE(study.HasError());
    EXPECT_EQ(study.GetOutput(0)->GetCount(), 25);
}

TEST_F(ScriptStudyRuns, ARuntimeErrorEndsTheLoopAtItsBar) {
    CScriptStudy& study = AddScript(
        "Sub Calculate()\n"
        "    GetField(\"Script\").SetValue 0, 1\n"
        "    If CURRENTBAR = 7 Then x = 1 / 0\n"
        "End Sub\n");
    Load(30);
    EXPECT_TRUE(study.HasError());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(study.GetOutput(0)->GetCount(), 8);
    EXPECT_EQ(study.GetLastComputedBar(), 29);
    chart.AppendBar(bars, 30);
    EXPECT_EQ(study.GetOutput(0)->GetCount(), 8);

    // The chart's series anew starts it over, to fail again at bar 7: the same error, not
    // told again.
    chart.Data().RequestSeries();
    chart.Load(bars, 5);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(study.GetOutput(0)->GetCount(), 8);
}

TEST_F(ScriptStudyRuns, TheOldHostFunctionsReachTheStudy) {
    CScriptStudy& study = AddScript(
        "Sub Calculate()\n"
        "    Set f = OldGetField(\"Old\")\n"
        "    GetOutputField(\"T\").SetValue 0, OLDUPDATE(\"Old\", 0, 1)\n"
        "    f.SetValue 0, CURRENTBAR\n"
        "End Sub\n");
    Load(10);
    // Written from the first pass on: the output has room for the bars at
    // once.
    const CSeries& old = Output(study, "Old");
    EXPECT_EQ(old.GetValue(0), 0);
    EXPECT_EQ(old.GetValue(9), 9);
    EXPECT_EQ(Output(study, "T").GetValue(9), -1);
}

TEST_F(ScriptStudyRuns, TheFactoryMakesItForItsCommand) {
    SetScriptStudyMaker(MakeStudy<CScriptStudy>);
    std::unique_ptr<CStudy> made =
        CreateStudy(CScriptStudy::kCommand, &chart.Root(), &chart.Data(), 7);
    SetScriptStudyMaker(nullptr);
    auto* script = dynamic_cast<CScriptStudy*>(made.get());
    ASSERT_NE(script, nullptr);
    std::string title;
    script->GetTitle(title);
    EXPECT_EQ(title, "Script");
    EXPECT_EQ(script->GetOutput(0)->GetName(), "Script");
    EXPECT_EQ(script->GetOutput(0)->GetFlags(), CStudy::kMainOutput);
    EXPECT_EQ(script->GetText(), "Sub Initialize()\n\nEnd Sub\n\nSub Calculate()\n\nEnd Sub\n");
    EXPECT_EQ(script->GetChartPlacement(), -1);
    EXPECT_EQ(script->GetInputStudy(), nullptr);
}

}  // namespace
