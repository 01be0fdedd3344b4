// QC, QC Spread and QPAS: the series math they show, their minimum bars,
// intervals, names, drawing, ranges, rows, records and dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/math/commodity_channel.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/typical_price_view.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_qc.h"
#include "plotmere/dialogs/studies/dlg_prop_qc_spread.h"
#include "plotmere/dialogs/studies/dlg_prop_qpas.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/dialogs/style/dlg_line.h"
#include "plotmere/dialogs/style/style_control_ids.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/crossover/study_qc.h"
#include "plotmere/studies/crossover/study_qc_spread.h"
#include "plotmere/studies/crossover/study_qpas.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_bars_needed.h"
#include "plotmere/studies/testing/expect_factory.h"
#include "plotmere/studies/testing/expect_report_rows.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/scratch_series.h"
#include "plotmere/studies/testing/study_layout_test.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

namespace ui = platform::ui;

using CrossoverStudies = StudyTestWithBars<200, 71>;

// QC is the CCI of the typical price over 40 bars smoothed over 10 and 40;
// QC Spread their difference and its average over 10; QPAS the averaged
// shadows, their difference and its signal. Bit for bit, gaps included.
TEST_F(CrossoverStudies, EachShowsItsSeriesFunctions) {
    // The studies are added before Load and their outputs are read after it. What follows rebuilds
    // the same numbers with the plain series functions, so the study classes are checked against
    // the math library and not against themselves.
    const int32_t pane = chart.AddPane();
    auto& qc = chart.Add<CStudyQC>(pane, &chart.Root());
    auto& spread = chart.Add<CStudyQCSpread>(pane, &chart.Root());
    auto& qpas = chart.Add<CStudyQPAS>(pane, &chart.Root());
    chart.Load(bars, bars.Size());
    const CSeries& open = Price(CStudyBars::kOpen);
    const CSeries& high = Price(CStudyBars::kHigh);
    const CSeries& low = Price(CStudyBars::kLow);
    const CSeries& close = Price(CStudyBars::kClose);
    const int32_t n = bars.Size();

    // The view is given the addresses of the three price series, so they have to stay alive for as
    // long as it is read.
    const CTypicalPriceView typical(&high, &low, &close);
    auto average = MakeScratchSeries(n), cci = MakeScratchSeries(n), fast = MakeScratchSeries(n),
         slow = MakeScratchSeries(n);
    // Each call reads what the one before it filled: the CCI first, then both averages from that
    // same CCI, which leaves the period (10 or 40) as the one difference between the fast and the
    // slow line.
    CalcCCISeries(typical, *average, *cci, 0, 40);
    CalcEMASeries(*cci, *fast, 0, 10, 0);
    CalcEMASeries(*cci, *slow, 0, 40, 0);
    ExpectSameSeries(*fast, *qc.GetOutput(0));
    ExpectSameSeries(*slow, *qc.GetOutput(1));
    // The raw CCI is output 3, not 2, so code that picks QC's outputs by index has to allow for
    // that.
    ExpectSameSeries(*cci, *qc.GetOutput(3));
    auto difference = MakeScratchSeries(n);
    // The expected difference comes from the scratch averages rather than from QC's outputs, so QC
    // Spread is checked on its own.
    SubtractSeries(*fast, *slow, *difference, 0);
    ExpectSameSeries(*difference, *spread.GetOutput(0));
    ExpectMatchesMath(*spread.GetOutput(1),
                      [&](CSeries& out) { CalcEMASeries(*difference, out, 0, 10, 0); });

    auto top = MakeScratchSeries(n), bottom = MakeScratchSeries(n);
    // The upper shadow runs from the high down to the top of the body, the lower one from the
    // bottom of the body to the low. With open 10, high 15, low 8 and close 12 they are 15 - 12 =
    // 3 and 10 - 8 = 2.
    for (int32_t i = 0; i < n; ++i) {
        const double o = open.GetValue(i), h = high.GetValue(i), l = low.GetValue(i),
                     c = close.GetValue(i);
        // A skipped bar is never written, so it keeps what the fresh scratch series holds there.
        // Matching a gap in the study relies on that being no value.
        if (IsNoValue(o) || IsNoValue(h) || IsNoValue(l) || IsNoValue(c)) continue;
        top->GetBuffer()[i] = h - std::max(o, c);
        bottom->GetBuffer()[i] = std::min(o, c) - l;
    }
    // The values were written straight into the buffers, so the counts are set by hand before the
    // series are compared and averaged.
    top->SetCount(n);
    bottom->SetCount(n);
    ExpectSameSeries(*top, *qpas.GetOutput(0));
    ExpectSameSeries(*bottom, *qpas.GetOutput(1));
    auto sell = MakeScratchSeries(n), buy = MakeScratchSeries(n), oscillator = MakeScratchSeries(n);
    // The shadows are smoothed with a simple average, while the signal further down is an
    // exponential one. Swapping the two kinds would break the exact comparison.
    CalcSMASeries(*top, *sell, 0, 10, 0);
    CalcSMASeries(*bottom, *buy, 0, 10, 0);
    // The order of the operands sets the sign: the oscillator is above zero while the upper
    // shadows average longer than the lower ones.
    SubtractSeries(*sell, *buy, *oscillator, 0);
    ExpectSameSeries(*sell, *qpas.GetOutput(2));
    ExpectSameSeries(*buy, *qpas.GetOutput(3));
    ExpectSameSeries(*oscillator, *qpas.GetOutput(4));
    ExpectMatchesMath(*qpas.GetOutput(5),
                      [&](CSeries& out) { CalcEMASeries(*oscillator, out, 0, 10, 0); });
}

// Ticks and new bars give what a full run gives: on the chart's bars (QPAS
// resuming from its last computed bar), weekly on daily, and studies on them.
TEST_F(CrossoverStudies, AllFollowTicksAndWeeklyOnDaily) {
    // Of the 560 bars 60 are there at the start, which leaves 500 to arrive afterwards. That is
    // fewer than the 80 and 90 bars QC and QC Spread wait for, so both also pass from showing
    // nothing to showing values along the way.
    ExpectIncrementalEqualsFull(
        router, MakeSyntheticBars(560, 17),
        [](FakeChart& c) {
            // The weekly studies below need bars of an interval other than the chart's own, so the
            // chart is set up to serve them before those studies are added.
            c.ServeOtherIntervals();
            CStudy& root = c.Root();
            const int32_t pane = c.AddPane();
            auto& qc = c.Add<CStudyQC>(pane, &root);
            auto& spread = c.Add<CStudyQCSpread>(pane, &root);
            auto& qpas = c.Add<CStudyQPAS>(pane, &root);
            // A second QPAS with length 3 covers a length other than the default 10.
            c.Add<CStudyQPAS>(pane, &root).length = 3;
            c.Add<CStudyQC>(pane, &root).interval = kIntervalWeekly;
            c.Add<CStudyQCSpread>(pane, &root).interval = kIntervalWeekly;
            // The list type is spelled out because the three pointers have different types, from
            // which the loop could not deduce one. Each moving average takes a crossover study as
            // its input, so a change has to travel through two studies.
            for (CStudy* study : std::initializer_list<CStudy*>{&qc, &spread, &qpas})
                c.Add<CStudyMA>(pane, study);
        },
        {.initialBars = 60, .checkEvery = 113});
}

// The bars each waits for: QC 80 (79 show nothing), QC Spread 90, QPAS 2.
TEST_F(CrossoverStudies, MinimumBars) {
    // The minimums add up the periods in the chain: 40 for the CCI plus 40 for the slow average
    // gives 80, and the signal's 10 more gives 90. The 100 bars supplied exceed the largest of
    // them.
    ExpectEachWaitsForItsBars(
        {
            {"QC", AddOver<CStudyQC>, 80},
            {"QC Spread", AddOver<CStudyQCSpread>, 90},
            {"QPAS", AddOver<CStudyQPAS>, 2},
        },
        MakeCompleteBars(100, 4));
}

// Weekly on a daily chart QC titles itself "QC-Weekly" and shows each
// weekly value on every daily bar of the week.
TEST_F(CrossoverStudies, WeeklyQCRepeatsEachWeeksValueOverItsDays) {
    // QC needs 80 bars of its own interval, so the daily bars have to fold into at least 80 weeks
    // for the last day to show a value, as is asserted further down.
    const SyntheticBars days = MakeSyntheticBars(560, 5);
    chart.ServeOtherIntervals();
    auto& qc = chart.Add<CStudyQC>(0, &chart.Root());
    qc.interval = kIntervalWeekly;
    auto& spread = chart.Add<CStudyQCSpread>(0, &chart.Root());
    spread.interval = kIntervalWeekly;
    chart.Load(days, days.Size());

    // The reference is a second chart whose own interval is weekly, fed with the same days folded
    // into weeks. Its studies leave their interval alone and so compute directly on the weekly
    // bars.
    FakeChart weeklyChart(router, kIntervalWeekly);
    auto& weeklyQC = weeklyChart.Add<CStudyQC>(0, &weeklyChart.Root());
    auto& weeklySpread = weeklyChart.Add<CStudyQCSpread>(0, &weeklyChart.Root());
    const SyntheticBars weeks = FoldToInterval(days, kIntervalWeekly);
    weeklyChart.Load(weeks, weeks.Size());

    // On the daily chart outputs 4 and 5 of QC, and 6 and 7 of QC Spread, hold one value per week.
    // Outputs 0 and 1 hold the same values laid out over the days.
    ExpectSameSeries(*weeklyQC.GetOutput(0), *qc.GetOutput(4));
    ExpectSameSeries(*weeklyQC.GetOutput(1), *qc.GetOutput(5));
    ExpectSameSeries(*weeklySpread.GetOutput(0), *spread.GetOutput(6));
    ExpectSameSeries(*weeklySpread.GetOutput(1), *spread.GetOutput(7));
    // Without this check the comparisons around it could pass on series that hold nothing but
    // gaps.
    EXPECT_FALSE(IsNoValue(qc.GetOutput(0)->GetValue(days.Size() - 1)));
    ExpectEachPeriodOnItsBars(*qc.GetOutput(0), days, *weeklyQC.GetOutput(0), weeks);
    ExpectEachPeriodOnItsBars(*spread.GetOutput(1), days, *weeklySpread.GetOutput(1), weeks);
    EXPECT_EQ(TitleOf(qc), "QC-Weekly");
    EXPECT_EQ(TitleOf(spread), "QC Spread-Weekly");
    // The title is built from the current interval: setting it back to 0 drops the suffix at once,
    // with no new Load.
    qc.interval = 0;
    EXPECT_EQ(TitleOf(qc), "QC");
}

// A bar missing any price has no shadows and the averages skip it; the
// lines are named with the input and the length, the signal's too.
TEST_F(CrossoverStudies, QPASShadowsNamesAndTitle) {
    SyntheticBars gappy = MakeCompleteBars(40, 8);
    // The two gaps differ in reach. The open enters both shadows, but the low enters just the
    // lower one, so at bar 30 the upper shadow could still be worked out and has to be empty all
    // the same.
    gappy.open[20] = kNoValue;
    gappy.low[30] = kNoValue;
    auto& qpas = chart.Add<CStudyQPAS>(chart.AddPane(), &chart.Root());
    chart.Load(gappy, 40);
    for (int32_t bar : {20, 30}) {
        EXPECT_TRUE(IsNoValue(qpas.GetOutput(0)->GetValue(bar))) << bar;
        EXPECT_TRUE(IsNoValue(qpas.GetOutput(1)->GetValue(bar))) << bar;
        EXPECT_TRUE(IsNoValue(qpas.GetOutput(2)->GetValue(bar))) << bar;
    }
    // The average has a value again on the first bar after the gap. One that started over there
    // would need ten more shadows and still be empty at bar 31.
    EXPECT_FALSE(IsNoValue(qpas.GetOutput(2)->GetValue(31)));
    EXPECT_EQ(TitleOf(qpas), "QPAS(10)");
    const char* names[] = {"QPAS Sell(Close,10)", "QPAS Buy(Close,10)", "QPAS Osc(Close,10)",
                           "QPAS Sig(Close,10)"};
    // The names start at output 2, because outputs 0 and 1 are the raw shadows.
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(qpas.GetOutput(i + 2)->GetName(), names[i]);
    EXPECT_EQ(qpas.OutputKey(5), "signal");
    // The shadows' averages are what a study reading high and low takes.
    EXPECT_EQ(qpas.FindOutputByFlags(CStudy::kHighField), qpas.GetOutput(2));
    EXPECT_EQ(qpas.FindOutputByFlags(CStudy::kLowField), qpas.GetOutput(3));
    // The main output is the oscillator, not the first output.
    EXPECT_EQ(qpas.MainOutputIndex(), 4);
}

// The zero line first (none for colour -1), then the lines; QC Spread
// shades its spread by default; QPAS draws its zero line last in its style.
TEST_F(CrossoverStudies, DrawingZeroLinesLevelsAndLines) {
    const int32_t pane = chart.AddPane();
    auto& qc = chart.Add<CStudyQC>(pane, &chart.Root());
    auto& spread = chart.Add<CStudyQCSpread>(pane, &chart.Root());
    auto& qpas = chart.Add<CStudyQPAS>(pane, &chart.Root());
    DrawingRig rig(chart);
    // Before any bars are loaded the study draws nothing at all, not even its zero line.
    EXPECT_TRUE(rig.Draw(qc).empty());
    chart.Load(bars, bars.Size());
    using Lines = std::vector<std::string>;
    EXPECT_EQ(PensSelected(rig.Draw(qc)), (Lines{SelectPenLine(0x808080), SelectPenLine(0xFF00FF),
                                                 SelectPenLine(0x0000FF, 1, 2)}));
    // This value is -1 as a signed number. The grey pen then disappears from the list altogether
    // instead of being replaced by another colour.
    qc.zeroLineColor = 0xFFFFFFFF;
    EXPECT_EQ(PensSelected(rig.Draw(qc)),
              (Lines{SelectPenLine(0xFF00FF), SelectPenLine(0x0000FF, 1, 2)}));

    // Just the first pen, the last pen and the presence of the green one are fixed here, so the
    // number of pens the shading selects is free to vary with the bars.
    const Lines shaded = PensSelected(rig.Draw(spread));
    EXPECT_EQ(shaded.front(), SelectPenLine(0x808080));
    EXPECT_EQ(shaded.back(), SelectPenLine(0xFF0000, 3));
    EXPECT_GT(std::count(shaded.begin(), shaded.end(), SelectPenLine(0x00FF00)), 0);
    // With the bands off two pens remain, the zero line's and the signal's. The spread's own black
    // does not appear in the expected list.
    spread.levels.mode = LevelDisplay::kNone;
    EXPECT_EQ(PensSelected(rig.Draw(spread)),
              (Lines{SelectPenLine(0x808080), SelectPenLine(0xFF0000, 3)}));

    // The second number is the pen width, so the oscillator is the widest line at 3. The black pen
    // at the end is the zero line, which in QC and QC Spread comes first.
    EXPECT_EQ(PensSelected(rig.Draw(qpas)),
              (Lines{SelectPenLine(0x0000FF, 1, 2), SelectPenLine(0x008000, 1, 2),
                     SelectPenLine(0xFF0099, 3), SelectPenLine(0x993300, 2), SelectPenLine(0, 2)}));
}

// Rows in their order and format; ranges over the plotted lines, labelled
// at the last visible bar.
TEST_F(CrossoverStudies, RowsAndRanges) {
    const int32_t pane = chart.AddPane();
    auto& qc = chart.Add<CStudyQC>(pane, &chart.Root());
    auto& spread = chart.Add<CStudyQCSpread>(pane, &chart.Root());
    auto& qpas = chart.Add<CStudyQPAS>(pane, &chart.Root());
    chart.Load(MakeCompleteBars(120, 6), 120);
    // The row order is not the output order: for QPAS the oscillator (output 4) is listed between
    // sell (2) and buy (3).
    ExpectReportRows(chart, {&qc, &spread, &qpas}, 110, 100,
                     {{"QC1", 4, *qc.GetOutput(0), 0xFF00FF},
                      {"QC2", 4, *qc.GetOutput(1), 0x0000FF},
                      {"QC Spread", 4, *spread.GetOutput(0), 0x000000},
                      {"Signal", 4, *spread.GetOutput(1), 0xFF0000},
                      {"QPAS Sell", 4, *qpas.GetOutput(2), 0x0000FF},
                      {"QPAS Osc", 4, *qpas.GetOutput(4), 0xFF0099},
                      {"QPAS Buy", 4, *qpas.GetOutput(3), 0x008000},
                      {"QPAS Signal", 4, *qpas.GetOutput(5), 0x993300}});

    // The range asked for runs to bar 500 but just 120 bars exist, so the study has to stop at bar
    // 119, as the loop below does.
    qpas.ComputeValueRange(60, 500);
    double max = -1e300, min = 1e300;
    // Outputs 2 to 5 are the plotted lines. The raw shadows in 0 and 1 must not widen the range.
    // By bar 60 the averages and the signal have long had values, so the loop needs no test for
    // gaps.
    for (int32_t i = 2; i < 6; ++i) {
        for (int32_t bar = 60; bar < 120; ++bar) {
            max = std::max(max, qpas.GetOutput(i)->GetValue(bar));
            min = std::min(min, qpas.GetOutput(i)->GetValue(bar));
        }
    }
    EXPECT_EQ(qpas.rangeMax, max);
    EXPECT_EQ(qpas.rangeMin, min);
    // The count is asserted first, so that a wrong one ends the test before label 3 is read. That
    // label carries the oscillator's value at bar 119, the last one computed.
    ASSERT_EQ(qpas.valueScale.labelsInUse, 5);
    EXPECT_EQ(qpas.valueScale.Label(3).value, qpas.GetOutput(4)->GetValue(119));
    // Nothing changes when the visible bars lie past the computed ones.
    qc.rangeMax = 7.0;
    // Bars 200 to 300 lie beyond the 120 loaded. The 7.0 is a marker that any recalculation would
    // overwrite.
    qc.ComputeValueRange(200, 300);
    EXPECT_EQ(qc.rangeMax, 7.0);
}

// Fields are moved off their defaults before saving, so a load that ignored them would show up.
// The layouts fix item numbers, types and order, which layouts saved earlier depend on.
TEST_F(CrossoverStudies, RecordsHoldTheirItemsInOrderAndRoundTrip) {
    const int32_t pane = chart.AddPane();
    auto& qc = chart.Add<CStudyQC>(pane, &chart.Root());
    qc.interval = kIntervalWeekly;
    qc.zeroLineColor = 0xFFFFFFFF;
    auto& spread = chart.Add<CStudyQCSpread>(pane, &chart.Root());
    // The five members are written in this order as items 132 and 147 to 150, with the mode kLines
    // stored as 3.
    spread.levels = {LevelDisplay::kLines, 20.0, -20.0, 0x112233, 0x445566};
    auto& qpas = chart.Add<CStudyQPAS>(pane, &chart.Root());
    qpas.length = 7;
    qpas.zeroLineStyle.m_penWidth = 1;

    // Item 335 is the zero line's colour, where 0xFFFFFFFF is written as the signed -1. Item 103
    // is the interval, where weekly is written as -2. The line styles, value scale and line tools
    // follow as groups.
    ExpectRecordLayout(qc, TaggedBytes().Int(335, -1).Int(103, -2).Get(),
                       {SavedGroup(qc.firstStyle), SavedGroup(qc.secondStyle),
                        SavedGroup(qc.valueScale), SavedGroup(qc.GetLineTools())});
    ExpectRecordLayout(spread,
                       TaggedBytes()
                           .Int(132, 3)
                           .Double(147, 20.0)
                           .Double(148, -20.0)
                           .Int(149, 0x112233)
                           .Int(150, 0x445566)
                           .Int(335, 0x808080)
                           .Int(103, 0)
                           .Get(),
                       {SavedGroup(spread.spreadStyle), SavedGroup(spread.signalStyle),
                        SavedGroup(spread.valueScale), SavedGroup(spread.GetLineTools())});
    // QPAS writes its length as item 133, and its input reference goes between the value scale and
    // the line tools.
    ExpectRecordLayout(
        qpas, TaggedBytes().Int(133, 7).Get(),
        {SavedGroup(qpas.sellStyle), SavedGroup(qpas.buyStyle), SavedGroup(qpas.oscillatorStyle),
         SavedGroup(qpas.zeroLineStyle), SavedGroup(qpas.signalStyle), SavedGroup(qpas.valueScale),
         InputRefBytes(qpas), SavedGroup(qpas.GetLineTools())});

    // The loaded studies are constructed directly rather than added to the chart, so they start
    // from their defaults and the values checked afterwards come from the saved record.
    CStudyQC loadedQC(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, qc, loadedQC);
    EXPECT_EQ(loadedQC.interval, kIntervalWeekly);
    EXPECT_EQ(loadedQC.zeroLineColor, 0xFFFFFFFFu);
    CStudyQCSpread loadedSpread(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, spread, loadedSpread);
    EXPECT_EQ(loadedSpread.levels.lower, -20.0);
    CStudyQPAS loadedQPAS(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, qpas, loadedQPAS);
    EXPECT_EQ(loadedQPAS.length, 7);
    EXPECT_EQ(loadedQPAS.zeroLineStyle.m_penWidth, 1);
}

using CrossoverLayouts = StudyLayoutTest;

// A QPAS length below 1 from a layout reads as 1 and computes.
TEST_F(CrossoverLayouts, QPASLengthFromALayoutIsAtLeastOne) {
    auto& qpas = chart.Add<CStudyQPAS>(chart.AddPane(), &chart.Root());
    for (int32_t length : {0, -5}) {
        SCOPED_TRACE(length);
        // The length is put back to 10 on each pass. Otherwise the 1 left by the first pass would
        // let the second succeed even if its item were ignored.
        qpas.length = 10;
        LoadItems(qpas, TaggedBytes().Int(133, length).Get());
        EXPECT_EQ(qpas.length, 1);
    }
    chart.Load(MakeCompleteBars(30, 2), 30);
    // An average over one bar is that bar's own value, so the sell average has to equal the raw
    // upper shadow. This shows that the corrected length is really used in computing.
    EXPECT_EQ(qpas.GetOutput(2)->GetValue(29), qpas.GetOutput(0)->GetValue(29));
}

// The three as the chart's "Add Study" makes them, computing and following
// a tick.
TEST_F(CrossoverStudies, EachComesFromTheFactoryIntoAPaneOfItsOwn) {
    // The 100 bars cover the longest wait among the three, QC Spread's 90.
    ExpectEachFromTheFactoryFollowsTheBars(chart, {32855, 32856, 32858}, 0,
                                           MakeCompleteBars(100, 9), 100);
}

using CrossoverDialogs = CrossoverStudies;

// The defaults are checked before anything is changed, and the study itself is examined after the
// dialog has closed with OK.
TEST_F(CrossoverDialogs, TheQCDialogEditsZeroLineIntervalAndLines) {
    auto& qc = chart.Add<CStudyQC>(chart.AddPane(), &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        // The callback also runs for the line dialog that the sample button opens. There
        // EditLineThickness does the work and returns true, so the steps below apply to the
        // study's own dialog.
        if (EditLineThickness(c, "2")) return;
        EXPECT_EQ(c.GetCaption(), "QC");
        EXPECT_EQ(c.GetColor(CDlgPropQC::kZeroLineColor), 0x808080u);
        // QC has no length control, as its periods are fixed.
        EXPECT_FALSE(c.Has(kLength));
        c.SetColor(CDlgPropQC::kZeroLineColor, 0xFFFFFFFF);
        c.Type(kInterval, "Weekly");
        c.Click(ids::kSampleEdit);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(qc), dialogs::kIdOk);
    EXPECT_EQ(qc.zeroLineColor, 0xFFFFFFFFu);
    EXPECT_EQ(qc.interval, kIntervalWeekly);
    EXPECT_EQ(qc.firstStyle.m_penWidth, 2);
    EXPECT_EQ(TitleOf(qc), "QC-Weekly");
}

// The band display type 5 shows as index 3 and index 1 stores 3.
TEST_F(CrossoverDialogs, TheQCSpreadDialogEditsBandsAndLines) {
    auto& spread = chart.Add<CStudyQCSpread>(chart.AddPane(), &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        if (EditLineThickness(c, "5")) return;
        EXPECT_EQ(c.GetCaption(), "Quenlor Crossover Spread (QC Spread)");
        // The list index is not the stored mode, so the dialog has to translate in both
        // directions.
        EXPECT_EQ(c.GetCurSel(ids::kBandDisplay), 3);
        EXPECT_EQ(c.GetColor(ids::kUpperBandColor), 0x00FF00u);
        c.Select(ids::kBandDisplay, 1);
        c.Type(ids::kLowerBand, "-50");
        c.Click(ids::kSecondSampleEdit);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(spread), dialogs::kIdOk);
    EXPECT_EQ(spread.levels.mode, LevelDisplay::kLines);
    EXPECT_EQ(spread.levels.lower, -50.0);
    EXPECT_EQ(spread.signalStyle.m_penWidth, 5);
    // The spread line keeps its width of 1, which shows that the second sample button changed the
    // signal's style alone.
    EXPECT_EQ(spread.spreadStyle.m_penWidth, 1);
}

// The length edit takes any number (0 is kept at 1 by the study), there is
// no signal length, the input re-binds and each of the five samples edits
// its own line.
TEST_F(CrossoverDialogs, TheQPASDialogEditsInputLengthAndFiveLines) {
    auto& qpas = chart.Add<CStudyQPAS>(chart.AddPane(), &chart.Root());
    chart.Load(bars, 60);
    // The position of the open in the source list depends on which inputs the chart offers, so it
    // is looked up rather than written as a number.
    const int32_t open = chart.InputsForDialog(qpas).IndexOf(&chart.Root(), CStudyBars::kOpen);
    DialogDriver driver([&](FakeControls& c) {
        if (EditLineThickness(c, "4")) return;
        EXPECT_EQ(c.GetCaption(), "Quenlor Price Action Setup");
        EXPECT_EQ(c.GetText(kLength), "10");
        EXPECT_FALSE(c.Has(1076));
        c.Type(kLength, "0");
        c.Select(ids::kSource, open);
        c.Click(CDlgPropQPAS::kFifthSampleEdit);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(qpas), dialogs::kIdOk);
    // The typed 0 is accepted without a message, and the study then raises it to 1.
    EXPECT_TRUE(driver.service.messages.empty());
    EXPECT_EQ(qpas.length, 1);
    EXPECT_EQ(qpas.GetInput().outputIndex, CStudyBars::kOpen);
    // The fifth sample belongs to the zero line, the last one drawn. The signal keeping its width
    // of 2 shows that its neighbour was left alone.
    EXPECT_EQ(qpas.zeroLineStyle.m_penWidth, 4);
    EXPECT_EQ(qpas.signalStyle.m_penWidth, 2);
}

}  // namespace
