// QTD and QVS, the maker's interval studies: the series math they show on
// the chart's bars and on weekly bars of their own, ticks, titles, the trend
// texts of QTD's row, QVS's drawing, records and dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/base/tests/temp_folder.h"
#include "platform/ui/gdi/recording_context.h"
#include "plotmere/core/chart_data/report_table.h"
#include "plotmere/core/math/trend_direction.h"
#include "plotmere/core/math/volume_swing_pivots.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_qtd.h"
#include "plotmere/dialogs/studies/dlg_prop_qvs.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/quenlor/study_qtd.h"
#include "plotmere/studies/quenlor/study_qvs.h"
#include "plotmere/studies/sources/script_dti_source.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/scratch_series.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

namespace ui = platform::ui;

class TrendAndSwing : public StudyTest {
protected:
    // Fixed length and seed, so the tests that share these bars see the same trends and pivots on
    // each run. 160 bars are well past the 43 that QTD waits for.
    const SyntheticBars bars = MakeSyntheticBars(160, 17);
};

// QTD's "QTD" and "Colors" are CalcQTDSeries with the maker's constants;
// QVS's seven outputs are CalcQVSPivotSeries; each names its "QVS".
TEST_F(TrendAndSwing, EachShowsItsSeriesFunctions) {
    const int32_t pane = chart.AddPane();
    auto& qtd = chart.Add<CStudyQTD>(pane, &chart.Root());
    // Four different small numbers instead of the defaults, which repeat two colours, so that each
    // state can be recognised by its value in the colour output.
    qtd.upColor = 0x000001;
    qtd.pullbackColor = 0x000002;
    qtd.downColor = 0x000003;
    qtd.rallyColor = 0x000004;
    auto& qvs = chart.Add<CStudyQVS>(pane, &chart.Root());
    qvs.period = 10;
    qvs.strength = CStudyQVS::kTight;
    chart.Load(bars, bars.Size());
    const int32_t n = bars.Size();

    ScratchSeries line(n), colors(n);
    double trendState[6] = {};
    // The down and rally colours go in negated: the sign in the colour output tells the side of
    // zero and the magnitude is the colour. The study has to negate its own colours likewise to
    // match.
    CalcQTDSeries(Price(1), Price(2), line, colors, 0, 25, 13, 5, 1, 2, -3, -4, 0.3, trendState);
    ExpectSameSeries(line, *qtd.GetOutput(0));
    ExpectSameSeries(colors, *qtd.GetOutput(1));

    ScratchSeries swing(n), range(n), flags(n), peaks(n), troughs(n), highs(n), lows(n);
    double swingState[3] = {};
    DivergenceTrail divergences;
    CalcQVSPivotSeries(Price(1), Price(2), Price(3), Price(4),
                       {swing, range, flags, peaks, troughs, highs, lows}, 0, 10, 2, swingState,
                       divergences);
    // The same order as in the call above, which is also the order of the study's outputs, so
    // index i compares like with like.
    const CSeries* expected[] = {&swing, &range, &flags, &peaks, &troughs, &highs, &lows};
    for (int32_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        ExpectSameSeries(*expected[i], *qvs.GetOutput(i));
    }
    // The name carries the settings, period 10 and T for tight, while the key stays plain "QVS"
    // whatever they are.
    EXPECT_EQ(qvs.GetOutput(0)->GetName(), "QVS(10-T)");
    EXPECT_EQ(qvs.OutputKey(0), "QVS");
    // Makes sure that the bars hold a down trend; without one, the negated colour would have gone
    // untested.
    EXPECT_GT(
        std::count_if(colors.GetBuffer(), colors.GetBuffer() + n, [](double v) { return v == -3; }),
        0);
}

TEST_F(TrendAndSwing, BothFollowTicksOnTheChartsBarsAndWeeklyOnDaily) {
    // QTD needs 43 weeks.
    ExpectIncrementalEqualsFull(router, MakeSyntheticBars(260, 19),
                                [](FakeChart& c) {
                                    // Comes before the weekly studies are added, as these need
                                    // bars of another interval than the chart's.
                                    c.ServeOtherIntervals();
                                    const int32_t pane = c.AddPane();
                                    c.Add<CStudyQTD>(pane, &c.Root());
                                    auto& qvs = c.Add<CStudyQVS>(pane, &c.Root());
                                    qvs.period = 9;
                                    // 260 weekdays make little more than 50 weeks, and the 50
                                    // initial bars only about ten. The weekly QTD therefore starts
                                    // with no values and crosses its 43-week threshold while the
                                    // bars come in.
                                    auto& weeklyQTD = c.Add<CStudyQTD>(pane, &c.Root());
                                    weeklyQTD.interval = kIntervalWeekly;
                                    auto& weeklyQVS = c.Add<CStudyQVS>(pane, &c.Root());
                                    weeklyQVS.interval = kIntervalWeekly;
                                    weeklyQVS.period = 4;
                                    weeklyQVS.strength = CStudyQVS::kTight;
                                },
                                {.initialBars = 50, .checkEvery = 23});
}

// QVS carries its divergences from tick to tick: at every pivot strength,
// on the chart's bars and weekly on daily (where a new day re-ticks its
// week and a new week re-pairs the latest weekly pivots), checked after
// every few bars against a chart loaded once.
TEST_F(TrendAndSwing, QVSDivergencesFollowTicksAtEveryStrength) {
    // Three strengths with two seeds make six runs. Each run puts a daily and a weekly study of
    // the same strength on one chart, so both ways of following ticks are compared for the same
    // bars.
    for (const int32_t strength : {CStudyQVS::kTight, CStudyQVS::kMedium, CStudyQVS::kLoose}) {
        for (const uint32_t seed : {2u, 9u}) {
            // The trace names the combination, since a failure inside the helper would not tell
            // which of the six runs it belongs to.
            SCOPED_TRACE("strength " + std::to_string(strength) + " seed " + std::to_string(seed));
            ExpectIncrementalEqualsFull(
                router, MakeSyntheticBars(320, 40 + seed),
                [strength](FakeChart& c) {
                    c.ServeOtherIntervals();
                    const int32_t pane = c.AddPane();
                    auto& daily = c.Add<CStudyQVS>(pane, &c.Root());
                    daily.period = 6;
                    daily.strength = strength;
                    auto& weekly = c.Add<CStudyQVS>(pane, &c.Root());
                    weekly.interval = kIntervalWeekly;
                    weekly.period = 3;
                    weekly.strength = strength;
                },
                {.initialBars = 30, .reticks = 3, .checkEvery = 7, .seed = seed});
        }
    }
}

// Weekly on a daily chart: the working outputs are the studies on a weekly
// chart, and each day shows its week's values.
TEST_F(TrendAndSwing, WeeklyOnDailyIsTheStudyOnTheWeeklyBars) {
    // 400 weekdays give about 80 weeks, enough for the weekly QTD to have values well past its
    // first 43.
    const SyntheticBars days = MakeSyntheticBars(400, 23);
    chart.ServeOtherIntervals();
    const int32_t pane = chart.AddPane();
    auto& qtd = chart.Add<CStudyQTD>(pane, &chart.Root());
    qtd.interval = kIntervalWeekly;
    auto& qvs = chart.Add<CStudyQVS>(pane, &chart.Root());
    qvs.interval = kIntervalWeekly;
    qvs.period = 5;
    chart.Load(days, days.Size());

    // The reference: a chart whose own bars are weekly, with studies left at the chart's interval.
    // It is fed the very days of the other chart folded to weeks, so any difference comes from the
    // studies' interval handling.
    FakeChart weeklyChart(router, kIntervalWeekly);
    auto& wQTD = weeklyChart.Add<CStudyQTD>(0, &weeklyChart.Root());
    auto& wQVS = weeklyChart.Add<CStudyQVS>(0, &weeklyChart.Root());
    wQVS.period = 5;
    const SyntheticBars weeks = FoldToInterval(days, kIntervalWeekly);
    weeklyChart.Load(weeks, weeks.Size());

    // Guards the comparisons below, which two empty series would pass as well.
    ASSERT_GT(wQTD.GetOutput(0)->GetCount(), 43);
    // In the interval mode QTD's outputs 0 and 1 are laid out on the days, and 2 and 3 hold the
    // weekly working values. QVS does the same with seven: 0 to 6 on the days, 7 to 13 weekly.
    ExpectSameSeries(*wQTD.GetOutput(0), *qtd.GetOutput(2));
    ExpectSameSeries(*wQTD.GetOutput(1), *qtd.GetOutput(3));
    for (int32_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        ExpectSameSeries(*wQVS.GetOutput(i), *qvs.GetOutput(7 + i));
    }
    // The other half of the path: a weekly value has to reach the days of its own week. A shift by
    // one week would leave the working outputs right and show up here.
    ExpectEachPeriodOnItsBars(*qtd.GetOutput(1), days, *wQTD.GetOutput(1), weeks);
    ExpectEachPeriodOnItsBars(*qvs.GetOutput(0), days, *wQVS.GetOutput(0), weeks);
    EXPECT_EQ(TitleOf(qtd), "QTD-Weekly");
    EXPECT_EQ(TitleOf(qvs), "QVS(5-M)-Weekly");
    // The interval mode keeps the registered name.
    EXPECT_EQ(qvs.GetOutput(0)->GetName(), "QVS");
}

TEST_F(TrendAndSwing, EachWaitsForItsBars) {
    const int32_t pane = chart.AddPane();
    auto& qtd = chart.Add<CStudyQTD>(pane, &chart.Root());
    auto& qvs = chart.Add<CStudyQVS>(pane, &chart.Root());
    qvs.period = 30;
    // With a period of 30, bars 0 to 28 are one short, so the output stays empty rather than
    // partly filled.
    chart.Load(bars, 29);
    EXPECT_EQ(qvs.GetOutput(0)->GetCount(), 0);
    chart.AppendBar(bars, 29);
    // Bar 29 is the thirtieth. The output then jumps from nothing to all 30 entries, so its
    // indices agree with the chart's from bar 0.
    EXPECT_EQ(qvs.GetOutput(0)->GetCount(), 30);
    // Appends bars 30 to 41, which makes 42 in all, still one fewer than QTD needs. Bar 42 is the
    // forty-third and brings the whole output at once.
    for (int32_t i = 30; i < 42; ++i) chart.AppendBar(bars, i);
    EXPECT_EQ(qtd.GetOutput(0)->GetCount(), 0);
    chart.AppendBar(bars, 42);
    EXPECT_EQ(qtd.GetOutput(0)->GetCount(), 43);
}

// "Up Trend" only for the up colour above zero, "Down Trend" only for the
// down colour below; the pullback and rally colours are corrections, also
// when (as by default) they equal the other trend's colour.
TEST_F(TrendAndSwing, QTDsRowNamesTheTrendAndItsRangeIsFixed) {
    auto& qtd = chart.Add<CStudyQTD>(chart.AddPane(), &chart.Root());
    chart.Load(bars, bars.Size());
    // The range is -1 to 1 whatever the bars hold, so the scale does not move as bars scroll in
    // and out of view.
    qtd.ComputeValueRange(0, bars.Size() - 1);
    EXPECT_EQ(qtd.rangeMax, 1.0);
    EXPECT_EQ(qtd.rangeMin, -1.0);
    EXPECT_EQ(qtd.GetValueFormat(), 22);

    // The columns behind the grid, nothing over it.
    DrawingRig rig(chart);
    // Fitting comes first because the drawing needs its scales set; the log is cleared afterwards
    // so that just the calls of DrawBackground are looked at.
    rig.Fit(qtd);
    rig.Context().ClearLog();
    EXPECT_EQ(qtd.DrawBackground(rig.Context(), rig.PaneRect(), rig.Scale(), rig.TimeScale()), 0);
    EXPECT_FALSE(rig.Context().Calls("FillSolidRect").empty());
    rig.Context().ClearLog();
    qtd.Draw(rig.Context(), rig.PaneRect(), rig.Scale(), rig.TimeScale());
    EXPECT_TRUE(rig.Context().Calls("FillSolidRect").empty());

    const CSeries& colors = *qtd.GetOutput(1);
    struct Case {
        double value;
        double text;
        ui::COLORREF color;
    };
    // Values of the colour output with the default colours, green 0x00FF00 and red 0x0000FF. Red
    // above zero is a pullback and red below zero a down trend, so the colour alone cannot name
    // the trend; the sign decides. The colour shown in the row has the sign taken off.
    const Case cases[] = {{0x00FF00, CStudyQTD::kUpTrendText, 0x00FF00},
                          {0x0000FF, CStudyQTD::kCorrectionText, 0x0000FF},
                          {-0x0000FF, CStudyQTD::kDownTrendText, 0x0000FF},
                          {-0x00FF00, CStudyQTD::kCorrectionText, 0x00FF00}};
    CReportTable& table = chart.Data().reportTable;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.value);
        int32_t bar = -1;
        // Stops at the first bar with the wanted value. All four states have to occur in the bars,
        // or the assertion below ends the test.
        for (int32_t i = 0; i < colors.GetCount() && bar < 0; ++i)
            if (colors.GetValue(i) == test.value) bar = i;
        ASSERT_GE(bar, 0) << "no bar of that colour";
        // Each case writes its row anew from the top, which is why row 0 is the right one to read
        // every time.
        table.Rewind();
        qtd.AddReportRows(bar, 0, chart.Data());
        const CReportTable::Row& row = table.GetRow(0);
        EXPECT_EQ(row.name, "QTD");
        EXPECT_EQ(row.format, CReportTable::kTextResource);
        // With the text format the value is not a number to print but names the text to show.
        EXPECT_EQ(row.value, test.text);
        EXPECT_EQ(row.valueColor, test.color);
        // Bar 0 has no colour yet.
        EXPECT_TRUE(IsNoValue(row.prior));
        EXPECT_EQ(row.priorColor, 0u);
    }
}

TEST_F(TrendAndSwing, TitlesAndTheStrengthWords) {
    const int32_t pane = chart.AddPane();
    auto& qtd = chart.Add<CStudyQTD>(pane, &chart.Root());
    auto& qvs = chart.Add<CStudyQVS>(pane, &chart.Root());
    EXPECT_EQ(TitleOf(qtd), "QTD");
    qtd.longTitle = 1;
    EXPECT_EQ(TitleOf(qtd), "Trend Direction");
    struct Case {
        int32_t strength;
        const char* shortTitle;
        const char* longTitle;
    };
    // The last case, 5, is none of the three known strengths, and the title falls back to the word
    // for medium.
    for (const Case& test : {Case{2, "QVS(14-T)", "Volume Swing(14-Tight)"},
                             Case{7, "QVS(14-M)", "Volume Swing(14-Medium)"},
                             Case{14, "QVS(14-L)", "Volume Swing(14-Loose)"},
                             Case{5, "QVS(14-M)", "Volume Swing(14-Medium)"}}) {
        qvs.strength = test.strength;
        qvs.longTitle = 0;
        EXPECT_EQ(TitleOf(qvs), test.shortTitle);
        qvs.longTitle = 1;
        EXPECT_EQ(TitleOf(qvs), test.longTitle);
    }
    // The factory has to map each command to its class; the casts fail if a command makes another
    // study or none.
    std::unique_ptr<CStudy> made =
        CreateStudy(CStudyQTD::kCommand, &chart.Root(), &chart.Data(), 5);
    ASSERT_NE(dynamic_cast<CStudyQTD*>(made.get()), nullptr);
    ASSERT_NE(dynamic_cast<CStudyQVS*>(
                  CreateStudy(CStudyQVS::kCommand, &chart.Root(), &chart.Data(), 6).get()),
              nullptr);
}

// Zero line, divergences, the line, then the close's pivot marks and the
// swing's; the flags and marks only when asked for.
TEST_F(TrendAndSwing, QVSDrawsItsPartsInOrder) {
    // Each part gets a colour of its own, so the pens selected in the log show which part was
    // drawn and when.
    auto& qvs = chart.Add<CStudyQVS>(chart.AddPane(), &chart.Root());
    qvs.zeroLineColor = 0x111111;
    qvs.divergenceColor1 = 0x222222;
    qvs.divergenceWidth = 4;
    qvs.style.m_penColor = 0x333333;
    // Takes the level lines out, whose pens would otherwise mix with those counted below.
    qvs.style.m_levelSet.RemoveAll();
    DrawingRig rig(chart);
    // Without bars there is nothing to draw, not even the zero line.
    EXPECT_TRUE(rig.Draw(qvs).empty());
    // Few enough bars to see them all, with divergences among them.
    chart.Load(bars, 45);
    // Draws again on each call, so a changed setting shows in the next list of pens.
    const auto pens = [&] { return PensSelected(rig.Draw(qvs)); };
    std::vector<std::string> drawn = pens();
    ASSERT_GE(drawn.size(), 3u);
    EXPECT_EQ(drawn.front(), SelectPenLine(0x111111, 1));
    // The width of 4 reaches the divergence pen, while the zero line and the swing line keep width
    // 1.
    EXPECT_EQ(drawn[1], SelectPenLine(0x222222, 4));
    EXPECT_EQ(drawn.back(), SelectPenLine(0x333333, 1));

    qvs.showDivergences = 0;
    drawn = pens();
    // Exactly two pens are left, the zero line's and the swing line's, so the divergences were the
    // rest and the pivot marks are off by default.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1], SelectPenLine(0x333333, 1));
    qvs.showPivotMarks = 1;
    qvs.olderPricePivotColor = 0x444444;
    qvs.olderPivotColor = 0x555555;
    drawn = pens();
    const auto at = [&](const std::string& wanted) {
        return std::find(drawn.begin(), drawn.end(), wanted) - drawn.begin();
    };
    // A pen that is missing is found at drawn.size(). The three comparisons chain the positions
    // and end below that size, so together they prove that all three pens were selected as well as
    // their order.
    EXPECT_LT(at(SelectPenLine(0x333333, 1)), at(SelectPenLine(0x444444, 1)));
    EXPECT_LT(at(SelectPenLine(0x444444, 1)), at(SelectPenLine(0x555555, 1)));
    EXPECT_LT(at(SelectPenLine(0x555555, 1)), static_cast<std::ptrdiff_t>(drawn.size()));

    qvs.ComputeValueRange(0, 44);
    // Start values beyond any real swing, so the first present value replaces both. Absent values
    // are skipped, as the study's range must skip them too.
    double high = -1e300, low = 1e300;
    for (int32_t i = 0; i < 45; ++i) {
        const double v = qvs.GetOutput(0)->GetValue(i);
        if (IsNoValue(v)) continue;
        high = std::max(high, v);
        low = std::min(low, v);
    }
    EXPECT_EQ(qvs.rangeMax, high);
    EXPECT_EQ(qvs.rangeMin, low);
    chart.Data().reportTable.Rewind();
    // Asks for the last bar with INT_MAX as the prior one, a bar that does not exist; the row must
    // still come with its name, format and the line's colour.
    qvs.AddReportRows(44, INT_MAX, chart.Data());
    const CReportTable::Row& row = chart.Data().reportTable.GetRow(0);
    EXPECT_EQ(row.name, "QVS");
    EXPECT_EQ(row.format, 2);
    EXPECT_EQ(row.valueColor, 0x333333u);
}

// Items in their order, round trips; a damaged strength keeps the default.
TEST_F(TrendAndSwing, RecordsHoldTheirItemsInOrderAndRoundTrip) {
    const int32_t pane = chart.AddPane();
    auto& qtd = chart.Add<CStudyQTD>(pane, &chart.Root());
    qtd.longTitle = 1;
    qtd.interval = kIntervalWeekly;
    auto& qvs = chart.Add<CStudyQVS>(pane, &chart.Root());
    qvs.strength = CStudyQVS::kTight;
    // The items must come in exactly this order with these ids. The colours are the defaults,
    // while the title flag and the weekly interval were changed above to show that the record
    // follows the settings.
    ExpectRecordLayout(qtd,
                       TaggedBytes()
                           .Int(202, 0x00FF00)
                           .Int(203, 0x0000FF)
                           .Int(204, 0x0000FF)
                           .Int(205, 0x00FF00)
                           .Int(217, 1)
                           .Int(103, kIntervalWeekly)
                           .Get(),
                       {SavedGroup(qtd.valueScale), SavedGroup(qtd.GetLineTools())});
    // The strength is stored as its value, 2 for tight, and not as its place in a list. Apart from
    // it, the study has its default settings.
    ExpectRecordLayout(
        qvs,
        TaggedBytes()
            .Int(133, 14)
            .Int(217, 0)
            .Int(242, 2)
            .Int(243, 1)
            .Int(244, 0x0000FF)
            .Int(245, 0x00FF00)
            .Int(246, 0x3366CC)
            .Int(247, 0x339966)
            .Int(180, 3)
            .Int(248, 0)
            .Int(249, 0xFF0000)
            .Int(250, 0)
            .Int(333, 0x3366CC)
            .Int(335, 0)
            .Int(103, 0)
            .Get(),
        {SavedGroup(qvs.style), SavedGroup(qvs.valueScale), SavedGroup(qvs.GetLineTools())});
    CStudyQTD loadedQTD(nullptr, &chart.Data(), -1);
    // The receiving study is built with defaults, so weekly and tight below can only have come
    // from the record.
    ExpectSaveLoadRoundTrip(chart, qtd, loadedQTD);
    EXPECT_EQ(loadedQTD.interval, kIntervalWeekly);
    CStudyQVS loadedQVS(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, qvs, loadedQVS);
    EXPECT_EQ(loadedQVS.strength, CStudyQVS::kTight);
    EXPECT_EQ(TitleOf(loadedQVS), "QVS(14-T)");

    // A strength outside the word table, a width outside 1-100: the
    // defaults.
    TempFolder temp("qvs_record");
    for (const int32_t damaged : {0, 5, 21, -7, 101, INT_MAX}) {
        SCOPED_TRACE(damaged);
        qvs.strength = damaged;
        // Some of the damaged strengths, 5 and 21, would be proper widths; 0 is written for these,
        // so the width is out of range in every pass. The others, such as -7 and 101, are bad as
        // widths too and go in unchanged.
        qvs.divergenceWidth = damaged < 1 || damaged > 100 ? damaged : 0;
        const std::string path = temp.PathOf("record.bin");
        CTaggedFile out;
        ASSERT_TRUE(out.Open(path, CTaggedFile::kModeWrite));
        qvs.Save(out);
        // Closed before it is opened again for reading, so that the whole record is in the file.
        out.Close();
        CStudyQVS loaded(nullptr, &chart.Data(), -1);
        CTaggedFile in;
        ASSERT_TRUE(in.Open(path, CTaggedFile::kModeRead));
        loaded.Load(in);
        // Both values are replaced, each by its own default, and the title follows the repaired
        // strength.
        EXPECT_EQ(loaded.strength, CStudyQVS::kMedium);
        EXPECT_EQ(loaded.divergenceWidth, 3);
        EXPECT_EQ(TitleOf(loaded), "QVS(14-M)");
    }
}

// A weekly study on QTD reads the trend index of QTD's script source.
TEST_F(TrendAndSwing, QTDBecomesTheTrendIndexInAnIntervalChain) {
    // Set before the studies are added, because the weekly average on top of QTD needs bars that
    // the daily chart does not have.
    chart.ServeOtherIntervals();
    auto& qtd = chart.Add<CStudyQTD>(0, &chart.Root());
    auto& weekly = chart.Add<IntervalAverageStudy>(0, &qtd, 2, kIntervalWeekly);
    chart.Load(bars, bars.Size());
    const auto& sources = weekly.GetScriptSources();
    // The chain has two sources, and the one for QTD comes second. The cast tells whether QTD was
    // turned into the trend index or into some other source.
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_NE(dynamic_cast<const CScriptDTISource*>(sources[1].get()), nullptr);
    // The right kind of source is not enough; values must also come through it to the weekly
    // study.
    EXPECT_GT(weekly.GetOutput(0)->GetCount(), 0);
}

TEST_F(TrendAndSwing, TheDialogs) {
    const int32_t pane = chart.AddPane();
    auto& qtd = chart.Add<CStudyQTD>(pane, &chart.Root());
    auto& qvs = chart.Add<CStudyQVS>(pane, &chart.Root());
    chart.Load(bars, bars.Size());
    // The driver is set up before the dialog opens, since EditProperties returns only after it has
    // closed. The steps given here play the user in between.
    DialogDriver qtdUser([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Quenlor Trend Direction");
        c.Click(CDlgPropQTD::kIdLongTitle);
        c.Type(dialogs::property_ids::kInterval, "Weekly");
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(qtd), dialogs::kIdOk);
    EXPECT_EQ(qtd.longTitle, 1);
    // The colours were not touched in the dialog, so OK must hand the defaults back unchanged.
    EXPECT_EQ(qtd.pullbackColor, 0x0000FFu);
    EXPECT_EQ(qtd.rallyColor, 0x00FF00u);
    EXPECT_EQ(qtd.interval, kIntervalWeekly);

    DialogDriver qvsUser([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Quenlor Volume Swing");
        // Entry 1 is medium, the default: the list counts 0, 1, 2 for the strengths 2, 7 and 14,
        // and the dialog has to translate both ways.
        EXPECT_EQ(c.GetCurSel(CDlgPropQVS::kIdStrength), 1);
        EXPECT_EQ(c.GetText(CDlgPropQVS::kIdThickness), "3");
        c.Select(CDlgPropQVS::kIdStrength, 0);
        c.Type(CDlgPropQVS::kIdThickness, "5");
        c.Click(CDlgPropQVS::kIdShowPivotMarks);
        c.Type(dialogs::property_ids::kLength, "9");
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(qvs), dialogs::kIdOk);
    EXPECT_EQ(qvs.strength, CStudyQVS::kTight);  // the first entry stores 2, not 0
    EXPECT_EQ(qvs.divergenceWidth, 5);
    EXPECT_EQ(qvs.showPivotMarks, 1);
    EXPECT_EQ(qvs.period, 9);
    EXPECT_EQ(TitleOf(qvs), "QVS(9-T)");

    // A width of 101 lies just past the limit of 100, so OK leaves the dialog open and it takes
    // Cancel to close it. The width of 5 set before must survive.
    DialogDriver refused([&](FakeControls& c) {
        c.Type(CDlgPropQVS::kIdThickness, "101");
        c.Click(dialogs::kIdOk);
        c.Click(dialogs::kIdCancel);
    });
    EXPECT_EQ(chart.EditProperties(qvs), dialogs::kIdCancel);
    EXPECT_EQ(qvs.divergenceWidth, 5);
}

}  // namespace
