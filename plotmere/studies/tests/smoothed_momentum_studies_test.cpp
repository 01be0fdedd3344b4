// TRIX, TSI, Ergodic and DTI: the series math they show with the colours and
// threshold they pass, their minimum bars, titles, drawing, trend columns,
// ranges, rows, records, script sources and dialogs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/math/chained_smoothing.h"
#include "plotmere/core/math/trend_direction.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_dti.h"
#include "plotmere/dialogs/studies/dlg_prop_trix.h"
#include "plotmere/dialogs/studies/dlg_prop_tsi.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/momentum/study_dti.h"
#include "plotmere/studies/momentum/study_ergodic.h"
#include "plotmere/studies/momentum/study_trix.h"
#include "plotmere/studies/momentum/study_tsi.h"
#include "plotmere/studies/oscillators/study_rsi.h"
#include "plotmere/studies/sources/script_dti_source.h"
#include "plotmere/studies/sources/script_erg_osc_source.h"
#include "plotmere/studies/sources/script_trix_source.h"
#include "plotmere/studies/sources/script_tsi_source.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_bars_needed.h"
#include "plotmere/studies/testing/expect_factory.h"
#include "plotmere/studies/testing/expect_interval_chain.h"
#include "plotmere/studies/testing/expect_report_rows.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/scratch_series.h"
#include "plotmere/studies/testing/study_layout_test.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

namespace ui = platform::ui;

using SmoothedMomentum = StudyTestWithBars<150, 44>;

// Each shows its series function bit for bit; TSI passes its colours as
// (+, -, +, -), DTI as (+, +, -, -), each with the threshold only when it is
// used; the alternative TRIX is the lagged routine.
TEST_F(SmoothedMomentum, EachShowsItsSeriesFunction) {
    // The studies join the chart before Load, so that one load calculates them. The reference
    // values are then worked out by calling the series functions directly on the same price
    // columns, with the periods the studies hold by default.
    const int32_t pane = chart.AddPane();
    auto& trix = chart.Add<CStudyTRIX>(pane, &chart.Root());
    auto& alt = chart.Add<CStudyTRIX>(pane, &chart.Root());
    // Both flags are set together: the first picks the other routine, and the second must arrive
    // there as the true argument, where the plain TRIX passes false.
    alt.alternative = 1;
    alt.logarithmic = 1;
    auto& tsi = chart.Add<CStudyTSI>(pane, &chart.Root());
    // The threshold is stored here but useThreshold stays off. The comparison below expects 0.0 to
    // be passed, so a stored 0.5 that leaked through would show up as different output.
    tsi.threshold = 0.5;
    auto& thresholdTSI = chart.Add<CStudyTSI>(pane, &chart.Root());
    thresholdTSI.useThreshold = 1;
    thresholdTSI.threshold = 0.5;
    auto& ergodic = chart.Add<CStudyErgodic>(pane, &chart.Root());
    auto& dti = chart.Add<CStudyDTI>(pane, &chart.Root());
    dti.useThreshold = 1;
    dti.threshold = 1.5;
    chart.Load(bars, bars.Size());
    const CSeries& close = Price(CStudyBars::kClose);
    const int32_t n = bars.Size();

    // Scratch series i is compared with output i, so the order of the scratch arguments in the
    // calls below has to be the order of the study's outputs. The trace names the study and the
    // output, since the same check runs for several of them.
    const auto expectOutputs = [&](const CStudy& study,
                                   std::vector<std::unique_ptr<CSeries>>& out) {
        for (size_t i = 0; i < out.size(); ++i) {
            SCOPED_TRACE(TitleOf(study) + " output " + std::to_string(i));
            ExpectSameSeries(*out[i], *study.GetOutput(static_cast<int32_t>(i)));
        }
    };
    // Gives k fresh series, as long as the loaded bars. The series functions write into them, so
    // the studies do not share a set; the returned vector owns them until the end of the scope.
    const auto scratches = [&](int32_t k) {
        std::vector<std::unique_ptr<CSeries>> out;
        for (int32_t i = 0; i < k; ++i) out.push_back(MakeScratchSeries(n));
        return out;
    };

    // Start bar 0 makes this a full run, to be matched with what the study stored during Load. The
    // 9 and 3 are the default period and signal period.
    auto t = scratches(3);
    double trixState[4] = {};
    CalcTRIXSeries(close, *t[0], *t[1], *t[2], 0, 9, 3, false, trixState);
    expectOutputs(trix, t);
    auto a = scratches(3);
    CalcTRIXSeriesAlt(close, *a[0], *a[1], *a[2], 0, 9, 3, true, trixState);
    expectOutputs(alt, a);

    // Red sits in the lowest byte, so 0x0000FF is red and 0x00FFFF is yellow. The values are
    // doubles because the series functions take them signed: a minus sign in front of a colour is
    // part of what the study must pass.
    const double green = 0x00FF00, yellow = 0x00FFFF, navy = 0x800000, red = 0x0000FF;
    // The number beside each study is the threshold it should hand on, not the one it stores: both
    // store 0.5, but the first has useThreshold off and must pass 0.0.
    for (const auto& [study, threshold] :
         {std::pair<CStudyTSI*, double>{&tsi, 0.0}, {&thresholdTSI, 0.5}}) {
        auto s = scratches(4);
        double state[4] = {};
        CalcTSISeries(close, *s[0], *s[1], *s[2], *s[3], 0, 25, 13, 5, green, -yellow, navy, -red,
                      threshold, state);
        expectOutputs(*study, s);
    }

    auto e = scratches(3);
    double ergodicState[4] = {};
    // Unlike TRIX and TSI, which are given the close alone, this function takes the four price
    // columns.
    CalcErgodicSeries(Price(CStudyBars::kOpen), Price(CStudyBars::kHigh), Price(CStudyBars::kLow),
                      close, *e[0], *e[1], *e[2], 0, 32, 5, 5, ergodicState);
    expectOutputs(ergodic, e);

    auto d = scratches(2);
    double dtiState[6] = {};
    // The colours stand in the order rising positive, falling positive, falling negative, rising
    // negative, with the two for negative values passed with a minus sign. The threshold goes
    // through as 1.5 because useThreshold is on.
    CalcQTDSeries(Price(CStudyBars::kHigh), Price(CStudyBars::kLow), *d[0], *d[1], 0, 25, 13, 1,
                  green, yellow, -red, -static_cast<double>(0x008080), 1.5, dtiState);
    expectOutputs(dti, d);
    // DTI is computed from High and Low, and its input is bound to the High column of the bars
    // although the test never chose one.
    EXPECT_EQ(dti.GetInput().outputIndex, CStudyBars::kHigh);
}

// Ticks give what a full run gives, also for a TRIX on another study and
// for weekly studies built on each through its script source.
TEST_F(SmoothedMomentum, AllFollowTicksAndCarryWeeklyStudiesOnThem) {
    ExpectIncrementalEqualsFull(
        router, bars,
        [](FakeChart& c) {
            // Comes before the weekly studies are added, as they need bars of an interval other
            // than the chart's own.
            c.ServeOtherIntervals();
            const int32_t pane = c.AddPane();
            CStudy& root = c.Root();
            auto& trix = c.Add<CStudyTRIX>(pane, &root);
            // Short periods let the studies have values within the 40 bars loaded at first, so the
            // ticks that follow continue real state. With 9n + 3s this TRIX needs 9 x 3 + 3 x 2 =
            // 33 bars, while its defaults would need 90. The second needs 9 x 2 + 3 x 3 = 27, TSI
            // 6 + 4 + 3 = 13, Ergodic 7 + 5 + 5 = 17 and DTI 5 + 3 + 2 = 10.
            trix.period = 3;
            trix.signalPeriod = 2;
            auto& alt = c.Add<CStudyTRIX>(pane, &root);
            alt.period = 2;
            alt.alternative = 1;
            auto& tsi = c.Add<CStudyTSI>(pane, &root);
            tsi.firstPeriod = 6;
            tsi.secondPeriod = 4;
            tsi.signalPeriod = 3;
            tsi.useThreshold = 1;
            auto& ergodic = c.Add<CStudyErgodic>(pane, &root);
            ergodic.firstPeriod = 7;
            auto& dti = c.Add<CStudyDTI>(pane, &root);
            dti.firstPeriod = 5;
            dti.secondPeriod = 3;
            dti.thirdPeriod = 2;
            auto& rsi = c.Add<CStudyRSI>(pane, &root);
            rsi.length = 4;
            // This TRIX reads the RSI instead of a price column, so on a tick the RSI has to be up
            // to date before the TRIX is calculated.
            c.Add<CStudyTRIX>(pane, &rsi).period = 2;
            // The element type is spelled out because the four pointers have different types, from
            // which no common one would be deduced. The alternative TRIX and the one on the RSI
            // carry no weekly study.
            for (CStudy* study : std::initializer_list<CStudy*>{&trix, &tsi, &ergodic, &dti})
                c.Add<IntervalAverageStudy>(pane, study, 2, kIntervalWeekly);
        },
        {.initialBars = 40, .checkEvery = 37});
}

// A weekly study on each reads the study's script source: what the study
// shows on the weekly chart.
TEST_F(SmoothedMomentum, EachBecomesItsScriptSourceInAnIntervalChain) {
    chart.ServeOtherIntervals();
    // Both charts are set up by this one function, so a study has the same periods and the same
    // position in each. The periods are short because folding to weeks leaves fewer bars: TRIX
    // needs 9 x 2 + 3 x 2 = 24 here.
    const auto configure = [](FakeChart& c) {
        CStudy& root = c.Root();
        auto& trix = c.Add<CStudyTRIX>(0, &root);
        trix.period = 2;
        trix.signalPeriod = 2;
        auto& tsi = c.Add<CStudyTSI>(0, &root);
        tsi.firstPeriod = 4;
        tsi.secondPeriod = 3;
        tsi.signalPeriod = 2;
        auto& ergodic = c.Add<CStudyErgodic>(0, &root);
        ergodic.firstPeriod = 4;
        ergodic.secondPeriod = 2;
        ergodic.signalPeriod = 2;
        auto& dti = c.Add<CStudyDTI>(0, &root);
        dti.firstPeriod = 4;
        dti.secondPeriod = 3;
    };
    configure(chart);
    // A copy of the list, taken before the weekly studies join the chart; the loop below would
    // otherwise run over the studies it adds. Index 0 is the root, so the loop starts at 1.
    const std::vector<CStudy*> studies = chart.Studies();
    std::vector<IntervalAverageStudy*> weekly;
    for (size_t i = 1; i < studies.size(); ++i)
        weekly.push_back(&chart.Add<IntervalAverageStudy>(0, studies[i], 2, kIntervalWeekly));
    chart.Load(bars, bars.Size());
    // The reference chart is weekly itself: the same studies run there directly on folded bars,
    // with no script source involved, and their main outputs are what the weekly studies on the
    // first chart must read.
    FakeChart weeklyChart(router, kIntervalWeekly);
    configure(weeklyChart);
    weeklyChart.Load(FoldToInterval(bars, kIntervalWeekly), bars.Size());
    const std::vector<CStudy*> expected = weeklyChart.Studies();

    // Fatal on purpose, since the lines below index the vector. The expected list still has the
    // root in front, so weekly[0] pairs with expected[1], up to weekly[3] with expected[4].
    ASSERT_EQ(weekly.size(), 4u);
    ExpectReadsThroughSource<CScriptTRIXSource>(*weekly[0], *expected[1]->GetOutput(0));
    ExpectReadsThroughSource<CScriptTSISource>(*weekly[1], *expected[2]->GetOutput(0));
    ExpectReadsThroughSource<CScriptErgOscSource>(*weekly[2], *expected[3]->GetOutput(0));
    ExpectReadsThroughSource<CScriptDTISource>(*weekly[3], *expected[4]->GetOutput(0));
}

// The bars each waits for: TRIX 9 x 9 + 3 x 3 = 90, the others the sum of
// their periods.
TEST_F(SmoothedMomentum, EachWaitsForItsBars) {
    // The sums are 25 + 13 + 5 = 43 for TSI, 32 + 5 + 5 = 42 for Ergodic and 25 + 13 + 1 = 39 for
    // DTI. The 100 bars supplied exceed the largest need, 90, so the change from waiting to
    // showing values falls inside the data for the four of them.
    ExpectEachWaitsForItsBars(
        {
            {"TRIX 9/3", AddOver<CStudyTRIX>, 90},
            {"TSI", AddOver<CStudyTSI>, 43},
            {"Ergodic", AddOver<CStudyErgodic>, 42},
            {"DTI", AddOver<CStudyDTI>, 39},
        },
        MakeCompleteBars(100, 4));
}

// Titles and the names the outputs take; a TRIX whose input goes names
// none and computes no more.
TEST_F(SmoothedMomentum, TitlesAndRetitledOutputs) {
    const int32_t pane = chart.AddPane();
    auto& trix = chart.Add<CStudyTRIX>(pane, &chart.Root());
    // A study between the bars and the second TRIX, there to be removed later while the TRIX on it
    // stays in the chart.
    auto& ma = chart.Add<CStudyMA>(0, &chart.Root());
    auto& onMA = chart.Add<CStudyTRIX>(pane, &ma);
    auto& tsi = chart.Add<CStudyTSI>(pane, &chart.Root());
    auto& ergodic = chart.Add<CStudyErgodic>(pane, &chart.Root());
    auto& dti = chart.Add<CStudyDTI>(pane, &chart.Root());
    chart.Load(bars, bars.Size());

    EXPECT_EQ(TitleOf(trix), "TRIX(Close,9,3)");
    // An output's name carries only the periods that shape it: the main line leaves out the signal
    // period, while signal and difference depend on both and name both.
    EXPECT_EQ(trix.GetOutput(0)->GetName(), "TRIX(Close,9)");
    EXPECT_EQ(trix.GetOutput(1)->GetName(), "TRIXSignal(Close,9,3)");
    EXPECT_EQ(trix.GetOutput(2)->GetName(), "TRIXDiff(Close,9,3)");
    // The key is the short name of an output, free of the input and the periods, so it stays the
    // same when these change.
    EXPECT_EQ(trix.OutputKey(1), "Signal");
    EXPECT_EQ(TitleOf(tsi), "TSI(25,13,5)");
    EXPECT_EQ(tsi.GetOutput(0)->GetName(), "TSI(25,13)");
    // The TSI and Ergodic signals name just their own period, unlike the TRIX signal, which
    // repeats the input and the main period as well.
    EXPECT_EQ(tsi.GetOutput(1)->GetName(), "TSISignal(5)");
    EXPECT_EQ(TitleOf(ergodic), "EO(32,5,5)");
    EXPECT_EQ(ergodic.GetOutput(0)->GetName(), "EO(32,5)");
    EXPECT_EQ(ergodic.GetOutput(1)->GetName(), "EOSignal(5)");
    EXPECT_EQ(TitleOf(dti), "DTI(25,13,1)");
    EXPECT_EQ(dti.GetOutput(0)->GetName(), "DTI(25,13,1)");
    EXPECT_EQ(dti.OutputKey(0), "DTI");

    // Only the beginning is compared, so the test does not depend on how the average writes its
    // own parameters.
    EXPECT_NE(TitleOf(onMA).find("TRIX(MA("), std::string::npos);
    // The TRIX outlives its input. Its title keeps the periods but has nothing before the first
    // comma, and its output is emptied to a count of 0 instead of keeping the old values.
    chart.Remove(&ma);
    EXPECT_EQ(TitleOf(onMA), "TRIX(,9,3)");
    EXPECT_EQ(onMA.GetOutput(0)->GetCount(), 0);
}

// With the histogram on and the lines off only the histogram is drawn
// (TRIX and Ergodic over their zero line) and only "Hist" labelled.
TEST_F(SmoothedMomentum, HistogramAloneDrawsAndLabelsOnlyTheHistogram) {
    const int32_t pane = chart.AddPane();
    auto& trix = chart.Add<CStudyTRIX>(pane, &chart.Root());
    auto& tsi = chart.Add<CStudyTSI>(pane, &chart.Root());
    auto& ergodic = chart.Add<CStudyErgodic>(pane, &chart.Root());
    chart.Load(bars, bars.Size());
    DrawingRig rig(chart);
    // Draws the study and returns the matching pen selections from the log. Drawing also brings
    // the scale labels up to date, so the label checks below are valid only after a call to this
    // function that follows the last change of a flag.
    const auto pens = [&](CStudy& study) {
        std::vector<std::string> selected;
        for (const std::string& line : rig.Draw(study))
            if (line.starts_with("SelectPen(0,")) selected.push_back(line);
        return selected;
    };
    // The three studies share CSignalOscillator, which holds the styles and flags used below, so
    // one loop can serve them. The flag says whether the study draws a zero line under its
    // histogram.
    struct Case {
        CSignalOscillator& study;
        bool zeroLine;
    };
    for (const Case& test : {Case{trix, true}, Case{tsi, false}, Case{ergodic, true}}) {
        SCOPED_TRACE(TitleOf(test.study));
        CSignalOscillator& study = test.study;
        study.histogramStyle.m_penColor = 0x00AA00;
        // A colour chosen for the zero line alone, so that finding or missing its pen in the log
        // speaks for that line and no other part of the drawing.
        study.zeroLineColor = 0x555555;
        const std::vector<std::string> both = pens(study);
        EXPECT_NE(std::find(both.begin(), both.end(), SelectPenLine(study.signalStyle.m_penColor)),
                  both.end());
        // The count is one more than the values shown, with the values' labels starting at index
        // 1: two lines and histogram give 4, the histogram alone gives 2, and the two lines alone
        // give 3.
        EXPECT_EQ(study.valueScale.labelsInUse, 4);

        study.showLines = 0;
        const std::vector<std::string> alone = pens(study);
        EXPECT_EQ(
            std::find(alone.begin(), alone.end(), SelectPenLine(study.signalStyle.m_penColor)),
            alone.end());
        // The main line is looked up by colour and width together, since its pen may be wider than
        // the default; TRIX uses 3.
        EXPECT_EQ(std::find(alone.begin(), alone.end(),
                            SelectPenLine(study.mainStyle.m_penColor, study.mainStyle.m_penWidth)),
                  alone.end());
        EXPECT_EQ(std::find(alone.begin(), alone.end(), SelectPenLine(0x555555)) != alone.end(),
                  test.zeroLine);
        // Fatal, because label 1 is read next. With the lines off, the histogram moves up to that
        // first value slot, where its label shows the value at the last bar.
        ASSERT_EQ(study.valueScale.labelsInUse, 2);
        const CSeries& hist = *study.GetOutput(2);
        EXPECT_EQ(study.valueScale.Label(1).value, hist.GetValue(hist.GetCount() - 1));

        // Histogram off: the lines whatever the overlay flag says.
        study.showHistogram = 0;
        // showLines is still 0 from the step above, so these lines can only come back because the
        // histogram went off.
        const std::vector<std::string> lines = pens(study);
        EXPECT_NE(
            std::find(lines.begin(), lines.end(), SelectPenLine(study.signalStyle.m_penColor)),
            lines.end());
        EXPECT_EQ(study.valueScale.labelsInUse, 3);
    }
}

// DTI's range always holds 0, even over values all above it.
TEST_F(SmoothedMomentum, DTIRangeStartsAtZero) {
    auto& dti = chart.Add<CStudyDTI>(chart.AddPane(), &chart.Root());
    // Short periods bring the values in early: 3 + 2 + 1 = 6 bars are needed, and the search below
    // begins at bar 10.
    dti.firstPeriod = 3;
    dti.secondPeriod = 2;
    chart.Load(bars, bars.Size());
    const CSeries& values = *dti.GetOutput(0);
    // A visible stretch of values all above 0.
    int32_t first = -1, last = -1;
    // Counts consecutive bars above 0; a bar without a value or at or below 0 sets the count back.
    // When it reaches 5 the stretch is complete: a run reaching 5 at bar 24 gives first = 24 - 4 =
    // 20 and last = 24, and setting last ends the loop.
    for (int32_t bar = 10, run = 0; bar < values.GetCount() && last < 0; ++bar) {
        const double v = values.GetValue(bar);
        run = !IsNoValue(v) && v > 0.0 ? run + 1 : 0;
        if (run == 5) {
            first = bar - 4;
            last = bar;
        }
    }
    // Stops the test if the sample data has no such stretch; first and last would still be -1 and
    // the range below would mean nothing.
    ASSERT_GE(first, 0);
    // One call sets both the range and the labels. The label takes the value of the last bar of
    // the stretch, not of the last bar loaded.
    dti.ComputeValueRange(first, last);
    EXPECT_EQ(dti.rangeMin, 0.0);
    EXPECT_GT(dti.rangeMax, 0.0);
    ASSERT_EQ(dti.valueScale.labelsInUse, 2);
    EXPECT_EQ(dti.valueScale.Label(1).value, values.GetValue(last));
}

// The trend columns behind TSI and DTI: none while trend columns is off
// (TSI: or its histogram), whatever the colours; on, columns in the colours
// the functions wrote.
TEST_F(SmoothedMomentum, TrendColumnsOnlyWhenAskedFor) {
    const int32_t pane = chart.AddPane();
    auto& tsi = chart.Add<CStudyTSI>(pane, &chart.Root());
    auto& dti = chart.Add<CStudyDTI>(pane, &chart.Root());
    chart.Load(bars, bars.Size());
    DrawingRig rig(chart);
    // Counts the filled rectangles of one background pass. The study is fitted again and the log
    // cleared each time, so a count reflects the flags as they are now and holds nothing from an
    // earlier call.
    const auto columns = [&](CStudy& study) {
        rig.Fit(study);
        rig.Context().ClearLog();
        EXPECT_EQ(study.DrawBackground(rig.Context(), rig.PaneRect(), rig.Scale(), rig.TimeScale()),
                  0);
        return rig.Context().Calls("FillSolidRect").size();
    };
    // Both studies have colours by default, yet draw no column until trendColumns is turned on.
    EXPECT_EQ(columns(tsi), 0u);
    EXPECT_EQ(columns(dti), 0u);
    tsi.trendColumns = 1;
    dti.trendColumns = 1;
    EXPECT_GT(columns(tsi), 0u);
    EXPECT_GT(columns(dti), 0u);
    const std::string green = ui::ColorText(0x00FF00);
    bool seen = false;
    // The log was last cleared for DTI, so this search covers DTI's columns only, not those of
    // TSI. The green is DTI's colour for rising positive values.
    for (const std::string& call : rig.Context().Calls("FillSolidRect"))
        seen |= call.find(green) != std::string::npos;
    EXPECT_TRUE(seen);
    // trendColumns is still on, so the columns vanish because of the histogram flag alone.
    tsi.showHistogram = 0;
    EXPECT_EQ(columns(tsi), 0u);
    // A DTI with no input and no calculated values must get through the background pass with the
    // option on, and paint nothing.
    CStudyDTI empty(nullptr, &chart.Data(), -1);
    empty.trendColumns = 1;
    EXPECT_EQ(columns(empty), 0u);
}

// Rows are expected in the order of the studies and, within a study, in the order of its outputs.
// Format 4 is also what GetValueFormat returns for these studies.
TEST_F(SmoothedMomentum, RowsNameTheirValuesInFormatFour) {
    const int32_t pane = chart.AddPane();
    auto& trix = chart.Add<CStudyTRIX>(pane, &chart.Root());
    auto& tsi = chart.Add<CStudyTSI>(pane, &chart.Root());
    auto& ergodic = chart.Add<CStudyErgodic>(pane, &chart.Root());
    auto& dti = chart.Add<CStudyDTI>(pane, &chart.Root());
    chart.Load(bars, bars.Size());
    ExpectReportRows(chart, {&trix, &tsi, &ergodic, &dti}, 140, 120,
                     {{"TRIX", 4, *trix.GetOutput(0)},
                      {"Sig", 4, *trix.GetOutput(1)},
                      {"Diff", 4, *trix.GetOutput(2)},
                      {"TSI", 4, *tsi.GetOutput(0)},
                      {"Sig", 4, *tsi.GetOutput(1)},
                      {"Diff", 4, *tsi.GetOutput(2)},
                      {"EO", 4, *ergodic.GetOutput(0)},
                      {"Sig", 4, *ergodic.GetOutput(1)},
                      {"Diff", 4, *ergodic.GetOutput(2)},
                      {"DTI", 4, *dti.GetOutput(0)}});
    CReportTable& table = chart.Data().reportTable;
    // The rows written by the check above have moved the cursor, so it is put back to 0 first. The
    // bar asked for next is bars.Size(), one past the last index, and a cursor still at 0 shows
    // that no row was added for it.
    table.Rewind();
    trix.AddReportRows(bars.Size(), 120, chart.Data());
    EXPECT_EQ(table.GetCursor(), 0);
}

TEST_F(SmoothedMomentum, DefaultsOfTheTable) {
    // Built with no input and outside the chart, so what is read below comes from construction
    // alone, untouched by a load or a setting.
    CStudyTRIX trix(nullptr, &chart.Data(), -1);
    CStudyTSI tsi(nullptr, &chart.Data(), -1);
    CStudyErgodic ergodic(nullptr, &chart.Data(), -1);
    CStudyDTI dti(nullptr, &chart.Data(), -1);
    // These numbers select the study in the factory too, so changing one here without the other
    // breaks creation by id.
    EXPECT_EQ(trix.commandId, 32833);
    EXPECT_EQ(tsi.commandId, 32822);
    EXPECT_EQ(ergodic.commandId, 32821);
    EXPECT_EQ(dti.commandId, 32823);
    EXPECT_EQ(trix.mainStyle.m_penWidth, 3);
    EXPECT_EQ(trix.signalStyle.m_penColor, 0x0000FFu);
    EXPECT_EQ(tsi.signalStyle.m_penColor, 0xFF00FFu);
    EXPECT_EQ(tsi.GetColor(), 0xFF0000u);
    EXPECT_EQ(ergodic.GetColor(), 0xFF0000u);
    // The qualified call goes to the base version directly, so this states that DTI keeps the base
    // colour, where TSI and Ergodic answer with blue (red is the lowest byte, so 0xFF0000 is
    // blue).
    EXPECT_EQ(dti.GetColor(), dti.CStudy::GetColor());
    EXPECT_EQ(dti.risingNegativeColor, 0x008080u);
    EXPECT_EQ(tsi.threshold, 0.2);
    for (const CStudy* study : std::initializer_list<const CStudy*>{&trix, &tsi, &ergodic, &dti})
        EXPECT_EQ(study->GetValueFormat(), 4);
}

// The fields are moved away from their defaults where a loss should show: an item missing from the
// record, or ignored on loading, would otherwise leave a default that looks right.
TEST_F(SmoothedMomentum, RecordsHoldTheirItemsInOrderAndRoundTrip) {
    const int32_t pane = chart.AddPane();
    auto& ma = chart.Add<CStudyMA>(0, &chart.Root());
    auto& trix = chart.Add<CStudyTRIX>(pane, &ma);
    trix.period = 7;
    trix.logarithmic = 1;
    trix.showLines = 0;
    trix.zeroLineColor = 0x123456;
    auto& tsi = chart.Add<CStudyTSI>(pane, &chart.Root());
    tsi.trendColumns = 1;
    tsi.useThreshold = 1;
    tsi.threshold = 0.75;
    tsi.crossedDownColor = 0x010203;
    auto& ergodic = chart.Add<CStudyErgodic>(pane, &chart.Root());
    ergodic.signalPeriod = 8;
    auto& dti = chart.Add<CStudyDTI>(pane, &chart.Root());
    dti.thirdPeriod = 4;
    dti.fallingNegativeColor = 0x0A0B0C;

    // A record is the tagged items in this exact order, followed by the nested groups in the order
    // listed. Of the four studies TRIX alone also saves a reference to its input, because here it
    // reads the average and not the bars. Inserting or reordering an item changes the expected
    // bytes.
    ExpectRecordLayout(
        trix,
        TaggedBytes()
            .Int(133, 7)
            .Int(153, 3)
            .Int(201, 1)
            .Int(252, 0)
            .Int(196, 1)
            .Int(197, 0)
            .Int(335, 0x123456)
            .Get(),
        {SavedGroup(trix.mainStyle), SavedGroup(trix.signalStyle), SavedGroup(trix.histogramStyle),
         SavedGroup(trix.valueScale), InputRefBytes(trix), SavedGroup(trix.GetLineTools())});
    // The signal period has tag 153 in the three studies with a signal line, even where 151, the
    // second period, is absent as in TRIX. TSI has no item 335, the zero line colour, and it saves
    // its threshold as a double beside the flag that turns it on.
    ExpectRecordLayout(
        tsi,
        TaggedBytes()
            .Int(133, 25)
            .Int(151, 13)
            .Int(153, 5)
            .Int(196, 1)
            .Int(197, 1)
            .Int(206, 1)
            .Int(207, 0x00FF00)
            .Int(208, 0x00FFFF)
            .Int(209, 0x800000)
            .Int(210, 0x010203)
            .Int(215, 1)
            .Double(216, 0.75)
            .Get(),
        {SavedGroup(tsi.mainStyle), SavedGroup(tsi.signalStyle), SavedGroup(tsi.histogramStyle),
         SavedGroup(tsi.valueScale), SavedGroup(tsi.GetLineTools())});
    ExpectRecordLayout(ergodic,
                       TaggedBytes()
                           .Int(133, 32)
                           .Int(151, 5)
                           .Int(153, 8)
                           .Int(196, 1)
                           .Int(197, 1)
                           .Int(335, 0)
                           .Get(),
                       {SavedGroup(ergodic.mainStyle), SavedGroup(ergodic.signalStyle),
                        SavedGroup(ergodic.histogramStyle), SavedGroup(ergodic.valueScale),
                        SavedGroup(ergodic.GetLineTools())});
    // DTI shares 206, the trend column flag, with TSI, but its four colours use 202 to 205 where
    // TSI uses 207 to 210. The threshold is written even while its flag is 0, so the number
    // survives being switched off.
    ExpectRecordLayout(
        dti,
        TaggedBytes()
            .Int(133, 25)
            .Int(151, 13)
            .Int(181, 4)
            .Int(206, 0)
            .Int(202, 0x00FF00)
            .Int(203, 0x00FFFF)
            .Int(204, 0x0A0B0C)
            .Int(205, 0x008080)
            .Int(215, 0)
            .Double(216, 0.2)
            .Get(),
        {SavedGroup(dti.style), SavedGroup(dti.valueScale), SavedGroup(dti.GetLineTools())});

    // The receiving study starts with no input. After loading, its saved reference must lead to
    // the very average in this chart, which is why the pointer itself is compared.
    CStudyTRIX loadedTRIX(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, trix, loadedTRIX);
    EXPECT_EQ(loadedTRIX.GetInputStudy(), &ma);
    EXPECT_EQ(loadedTRIX.logarithmic, 1);
    CStudyTSI loadedTSI(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, tsi, loadedTSI);
    EXPECT_EQ(loadedTSI.threshold, 0.75);
    EXPECT_EQ(loadedTSI.crossedDownColor, 0x010203u);
    CStudyErgodic loadedErgodic(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, ergodic, loadedErgodic);
    EXPECT_EQ(loadedErgodic.signalPeriod, 8);
    CStudyDTI loadedDTI(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, dti, loadedDTI);
    EXPECT_EQ(loadedDTI.thirdPeriod, 4);
    // DTI's record holds no input reference, so the High column cannot come from the saved bytes;
    // the study has to supply it itself.
    EXPECT_EQ(loadedDTI.GetInput().outputIndex, CStudyBars::kHigh);
}

using SmoothedMomentumLayouts = StudyLayoutTest;

// Periods below 1 read as 1: TRIX's minimum 9n + 3s and every average
// divide by them. TRIX takes 146, the input's output index older layouts
// kept in the item group.
TEST_F(SmoothedMomentumLayouts, PeriodsAreClampedAndTRIXTakesTheOldInputIndex) {
    CStudyTRIX trix(nullptr, &chart.Data(), -1);
    // Unclamped, a period of 0 and a signal of -7 would give a minimum of 9 x 0 + 3 x -7 = -21
    // bars.
    LoadItems(trix, TaggedBytes().Int(133, 0).Int(153, -7).Int(146, 2).Get());
    EXPECT_EQ(trix.period, 1);
    EXPECT_EQ(trix.signalPeriod, 1);
    EXPECT_EQ(trix.GetInput().outputIndex, 2);
    CStudyTSI tsi(nullptr, &chart.Data(), -1);
    LoadItems(tsi, TaggedBytes().Int(133, 0).Int(151, 0).Int(153, -1).Get());
    // Three periods raised to 1 add up to 3, so one sum checks them together.
    EXPECT_EQ(tsi.firstPeriod + tsi.secondPeriod + tsi.signalPeriod, 3);
    CStudyErgodic ergodic(nullptr, &chart.Data(), -1);
    // Only one item is supplied here, and the others are simply missing from the group; a partial
    // record must load too.
    LoadItems(ergodic, TaggedBytes().Int(133, -32).Get());
    EXPECT_EQ(ergodic.firstPeriod, 1);
    CStudyDTI dti(nullptr, &chart.Data(), -1);
    LoadItems(dti, TaggedBytes().Int(181, 0).Get());
    EXPECT_EQ(dti.thirdPeriod, 1);
}

TEST_F(SmoothedMomentum, EachComesFromTheFactoryIntoAPaneOfItsOwn) {
    // The ids are those of TRIX, TSI, Ergodic and DTI, the same ones the defaults test pins down.
    ExpectEachFromTheFactoryFollowsTheBars(chart, {32833, 32822, 32821, 32823}, 0,
                                           MakeCompleteBars(120, 9), 120);
}

using SmoothedMomentumDialogs = SmoothedMomentum;

// The source combo re-binds the TRIX; the four flags and the smoothing come
// back.
TEST_F(SmoothedMomentumDialogs, TheTRIXDialogRebindsItsInput) {
    auto& trix = chart.Add<CStudyTRIX>(chart.AddPane(), &chart.Root());
    chart.Load(bars, 60);
    // The position in the source list is looked up, not written as a number, because the list
    // depends on which studies and outputs the chart offers.
    const int32_t open = chart.InputsForDialog(trix).IndexOf(&chart.Root(), CStudyBars::kOpen);
    // The function runs when EditProperties opens the dialog further down, so the driver has to
    // exist before that call. Its first checks read what the dialog took from the study; the
    // study's fields are checked after OK.
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "TRIX");
        EXPECT_EQ(c.GetText(kLength), "9");
        EXPECT_EQ(c.GetText(CDlgPropTRIX::kSmoothing), "3");
        EXPECT_EQ(c.GetCheck(ids::kShowHistogram), 1);
        EXPECT_EQ(c.GetCheck(ids::kLinesWithHistogram), 1);
        c.Type(CDlgPropTRIX::kSmoothing, "4");
        c.Click(CDlgPropTRIX::kLogarithmic);
        c.Click(CDlgPropTRIX::kAlternative);
        // A click toggles: the box was checked, so this clears it and showLines ends at 0.
        c.Click(ids::kLinesWithHistogram);
        c.Select(ids::kSource, open);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(trix), dialogs::kIdOk);
    EXPECT_EQ(trix.signalPeriod, 4);
    EXPECT_EQ(trix.logarithmic, 1);
    EXPECT_EQ(trix.alternative, 1);
    EXPECT_EQ(trix.showLines, 0);
    EXPECT_EQ(trix.GetInput().outputIndex, CStudyBars::kOpen);
    // The title takes in both the new input and the new signal period, while the main period,
    // which the dialog left alone, is still 9.
    EXPECT_EQ(TitleOf(trix), "TRIX(Open,9,4)");
}

// "Display Histogram" enables, on open and on every click, the overlay
// check, the histogram's "Edit...", "Color Background" and the four colours.
TEST_F(SmoothedMomentumDialogs, TheTSIDialogsHistogramEnablesWhatDependsOnIt) {
    auto& tsi = chart.Add<CStudyTSI>(chart.AddPane(), &chart.Root());
    // The histogram is off before the dialog opens, so the disabled state seen first comes from
    // opening it and not from a click.
    tsi.showHistogram = 0;
    const int32_t dependent[] = {ids::kLinesWithHistogram, ids::kThirdSampleEdit,
                                 ids::kColorBackground,    CDlgPropTSI::kPositive,
                                 CDlgPropTSI::kCrossedUp,  CDlgPropTSI::kNegative,
                                 CDlgPropTSI::kCrossedDown};
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "True Strength Index");
        for (const int32_t id : dependent) EXPECT_FALSE(c.IsEnabled(id)) << id;
        // The edit button of the first sample belongs to a line, not to the histogram, and stays
        // usable.
        EXPECT_TRUE(c.IsEnabled(ids::kSampleEdit));
        EXPECT_EQ(c.GetText(ids::kThreshold), "0.2");
        c.Click(ids::kShowHistogram);
        for (const int32_t id : dependent) EXPECT_TRUE(c.IsEnabled(id)) << id;
        c.Click(ids::kColorBackground);
        c.Click(ids::kUseThreshold);
        // 101 is refused: OK leaves the dialog open and a message appears. After 0.5 is typed the
        // second OK goes through, so exactly one message is counted in the end.
        c.Type(ids::kThreshold, "101");
        c.Click(dialogs::kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Type(ids::kThreshold, "0.5");
        c.SetColor(CDlgPropTSI::kCrossedUp, 0x808080);
        c.Type(ids::kThirdLength, "7");
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(tsi), dialogs::kIdOk);
    EXPECT_EQ(driver.service.messages.size(), 1u);
    EXPECT_EQ(tsi.showHistogram, 1);
    EXPECT_EQ(tsi.trendColumns, 1);
    EXPECT_EQ(tsi.useThreshold, 1);
    EXPECT_EQ(tsi.threshold, 0.5);
    EXPECT_EQ(tsi.crossedUpColor, 0x808080u);
    EXPECT_EQ(tsi.signalPeriod, 7);
}

TEST_F(SmoothedMomentumDialogs, TheErgodicDialogsHistogramEnablesTheOverlay) {
    auto& ergodic = chart.Add<CStudyErgodic>(chart.AddPane(), &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Ergodic Oscillator");
        EXPECT_EQ(c.GetText(ids::kFirstLength), "32");
        EXPECT_TRUE(c.IsEnabled(ids::kLinesWithHistogram));
        // The histogram is on by default, so this click turns it off and the overlay check must
        // follow at once, the opposite direction to the TSI test.
        c.Click(ids::kShowHistogram);
        EXPECT_FALSE(c.IsEnabled(ids::kLinesWithHistogram));
        // Tests the edge of the allowed range: 501 is refused with the dialog left open, 500 is
        // accepted. Comparing the whole message list below also shows that the second OK raised no
        // further message.
        c.Type(ids::kSecondLength, "501");
        c.Click(dialogs::kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Type(ids::kSecondLength, "500");
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(ergodic), dialogs::kIdOk);
    EXPECT_EQ(driver.service.messages,
              std::vector<std::string>{"Please enter an integer between 1 and 500."});
    EXPECT_EQ(ergodic.showHistogram, 0);
    EXPECT_EQ(ergodic.secondPeriod, 500);
}

TEST_F(SmoothedMomentumDialogs, TheDTIDialogEditsColumnsAndCancelKeepsThem) {
    auto& dti = chart.Add<CStudyDTI>(chart.AddPane(), &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Directional Trend Index");
        EXPECT_EQ(c.GetText(ids::kThirdLength), "1");
        EXPECT_EQ(c.GetColor(CDlgPropDTI::kRisingPositive), 0x00FF00u);
        EXPECT_EQ(c.GetColor(CDlgPropDTI::kRisingNegative), 0x008080u);
        // The background option starts off, so one click turns it on. The later dialog for the
        // same study opens with it on, and the same click would turn it off.
        c.Click(ids::kColorBackground);
        c.SetColor(CDlgPropDTI::kFallingNegative, 0x808080);
        c.Type(ids::kThirdLength, "3");
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(dti), dialogs::kIdOk);
    EXPECT_EQ(dti.trendColumns, 1);
    EXPECT_EQ(dti.fallingNegativeColor, 0x808080u);
    EXPECT_EQ(TitleOf(dti), "DTI(25,13,3)");
    // The click changes the control only. Cancel must not write it back, so trendColumns keeps the
    // 1 stored by the first dialog.
    DialogDriver cancel([&](FakeControls& c) {
        c.Click(ids::kColorBackground);
        c.Click(dialogs::kIdCancel);
    });
    EXPECT_EQ(chart.EditProperties(dti), dialogs::kIdCancel);
    EXPECT_EQ(dti.trendColumns, 1);
}

}  // namespace
