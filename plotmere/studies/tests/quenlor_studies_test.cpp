// QROC, QZLM, QFM, QMF and QTS: the series math they show, their intervals,
// minimum bars, titles, ranges, rows, drawing, records, script sources and
// dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/core/math/relative_strength.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core/math/triple_average.h"
#include "plotmere/core/math/volume_flow.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/typical_price_view.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_qfm.h"
#include "plotmere/dialogs/studies/dlg_prop_qmf.h"
#include "plotmere/dialogs/studies/dlg_prop_qroc.h"
#include "plotmere/dialogs/studies/dlg_prop_qts.h"
#include "plotmere/dialogs/studies/dlg_prop_qzlm.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/dialogs/style/dlg_line.h"
#include "plotmere/dialogs/style/style_control_ids.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/oscillators/study_rsi.h"
#include "plotmere/studies/quenlor/study_qfm.h"
#include "plotmere/studies/quenlor/study_qmf.h"
#include "plotmere/studies/quenlor/study_qroc.h"
#include "plotmere/studies/quenlor/study_qts.h"
#include "plotmere/studies/quenlor/study_qzlm.h"
#include "plotmere/studies/sources/script_qfm_source.h"
#include "plotmere/studies/sources/script_qmf_source.h"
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

using QuenlorStudies = StudyTestWithBars<160, 54>;

// Each shows the recipe of its series functions bit for bit, gaps and flat
// runs included; QMF is CalcQMFSeries, or CalcQMFSeriesAlt when advanced.
TEST_F(QuenlorStudies, EachShowsItsSeriesFunctions) {
    const int32_t pane = chart.AddPane();
    auto& qroc = chart.Add<CStudyQROC>(pane, &chart.Root());
    auto& qzlm = chart.Add<CStudyQZLM>(pane, &chart.Root());
    auto& qfm = chart.Add<CStudyQFM>(pane, &chart.Root());
    auto& qmf = chart.Add<CStudyQMF>(pane, &chart.Root());
    auto& advanced = chart.Add<CStudyQMF>(pane, &chart.Root());
    // Settings go in before Load, because the studies compute as the bars arrive and nothing here
    // recalculates them later. The second QMF gets period 7 so that both its routine and its
    // length differ from the default one, which runs over 20 bars.
    advanced.advanced = 1;
    advanced.period = 7;
    chart.Load(bars, bars.Size());
    const CSeries& high = Price(CStudyBars::kHigh);
    const CSeries& low = Price(CStudyBars::kLow);
    const CSeries& close = Price(CStudyBars::kClose);
    const CSeries& volume = Price(CStudyBars::kVolume);
    const int32_t n = bars.Size();

    // QROC's chain is the one-bar rate of change of the close, a 21-bar exponential average of
    // that, then a 21-bar average of the average. The outputs aren't in that order: 0 is the line,
    // 1 the signal and 2 the raw rate of change it all starts from.
    auto raw = MakeScratchSeries(n), line = MakeScratchSeries(n), signal = MakeScratchSeries(n);
    CalcROCSeries(close, *raw, 0, 1);
    CalcEMASeries(*raw, *line, 0, 21, 0);
    CalcEMASeries(*line, *signal, 0, 21, 0);
    ExpectSameSeries(*line, *qroc.GetOutput(0));
    ExpectSameSeries(*signal, *qroc.GetOutput(1));
    ExpectSameSeries(*raw, *qroc.GetOutput(2));

    // QZLM starts from the typical price, not the close. Two chained 21-bar triple averages give
    // first and second, CalcZeroLagSeries combines them, and the one-bar rate of change of the
    // result is output 0. The zero-lag line is output 1 and the second average output 3.
    const CTypicalPriceView typical(&high, &low, &close);
    auto first = MakeScratchSeries(n), second = MakeScratchSeries(n),
         zeroLag = MakeScratchSeries(n), momentum = MakeScratchSeries(n);
    // Both passes start at bar 0, so their running state starts as no value. Each has an array of
    // its own because the second pass averages the first one's result, not the typical price.
    double firstState[3] = {kNoValue, kNoValue, kNoValue};
    double secondState[3] = {kNoValue, kNoValue, kNoValue};
    CalcTEMASeries(typical, *first, 0, 21, firstState);
    CalcTEMASeries(*first, *second, 0, 21, secondState);
    CalcZeroLagSeries(*first, *second, *zeroLag, 0);
    CalcROCSeries(*zeroLag, *momentum, 0, 1);
    ExpectSameSeries(*momentum, *qzlm.GetOutput(0));
    ExpectSameSeries(*zeroLag, *qzlm.GetOutput(1));
    ExpectSameSeries(*second, *qzlm.GetOutput(3));

    // QFM's RSI runs over 6 closes and goes to output 0. Its 2-bar simple average goes to output
    // 2, which is the line the report row and the weekly tests below read.
    auto rsi = MakeScratchSeries(n), average = MakeScratchSeries(n);
    double gain = kNoValue, loss = 0.0;
    CalcRSISeries(close, *rsi, 0, 6, gain, loss);
    CalcSMASeries(*rsi, *average, 0, 2, 0);
    ExpectSameSeries(*rsi, *qfm.GetOutput(0));
    ExpectSameSeries(*average, *qfm.GetOutput(2));

    for (const CStudyQMF* study : {&qmf, &advanced}) {
        // Both routines have the same signature, so one function pointer can stand for either and
        // the loop body is shared. The four results are compared in the order they are passed, as
        // outputs 0 to 3; 2 and 3 are the two lines named PosQMF and NegQMF.
        const auto routine = study->advanced ? CalcQMFSeriesAlt : CalcQMFSeries;
        auto pf = MakeScratchSeries(n), nf = MakeScratchSeries(n), pr = MakeScratchSeries(n),
             nr = MakeScratchSeries(n);
        routine(high, low, close, volume, *pf, *nf, *pr, *nr, 0, study->period);
        for (int32_t i = 0; i < 4; ++i)
            ExpectSameSeries(*std::vector{pf.get(), nf.get(), pr.get(), nr.get()}[i],
                             *study->GetOutput(i));
    }
}

// QTS by mode: the positive Williams %R over 14, 8 or 55 bars averaged over
// 2 (mode 2 also its average over 30), or the ratio of the close's 5- and
// 20-bar averages.
TEST_F(QuenlorStudies, QTSComputesTheRecipeOfItsMode) {
    const int32_t pane = chart.AddPane();
    std::vector<CStudyQTS*> qts;
    for (int32_t mode = 0; mode < 4; ++mode) {
        qts.push_back(&chart.Add<CStudyQTS>(pane, &chart.Root()));
        // The vector index doubles as the mode: qts[2] is the study in mode 2. The later loops
        // rely on this when they look up lengths and titles by the same number.
        qts.back()->mode = mode;
    }
    chart.Load(bars, bars.Size());
    const CSeries& high = Price(CStudyBars::kHigh);
    const CSeries& low = Price(CStudyBars::kLow);
    const CSeries& close = Price(CStudyBars::kClose);
    const int32_t n = bars.Size();
    // Indexed by mode, so mode 1 uses 8 bars. There are three entries for four modes because mode
    // 3 doesn't use Williams %R, which is why the loop stops at 3.
    const int32_t lengths[] = {14, 8, 55};
    for (int32_t mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        auto raw = MakeScratchSeries(n), line = MakeScratchSeries(n);
        CalcWilliamsRSeries(high, low, close, *raw, 0, lengths[mode], true);
        CalcEMASeries(*raw, *line, 0, 2, 0);
        ExpectSameSeries(*raw, *qts[mode]->GetOutput(2));
        ExpectSameSeries(*line, *qts[mode]->GetOutput(0));
        if (mode == 2)
            ExpectMatchesMath(*qts[2]->GetOutput(1),
                              [&](CSeries& out) { CalcEMASeries(*line, out, 0, 30, 0); });
    }
    // Mode 3 is built from simple averages of the close, unlike the exponential smoothing of the
    // other modes. When the 5-bar average is 102 and the 20-bar one 100, the ratio is 1.02, so its
    // values lie near 1 and not between 0 and 100.
    auto fast = MakeScratchSeries(n), slow = MakeScratchSeries(n);
    CalcSMASeries(close, *fast, 0, 5, 0);
    CalcSMASeries(close, *slow, 0, 20, 0);
    ExpectMatchesMath(*qts[3]->GetOutput(0), [&](CSeries& out) {
        CalcPairValueSeries(*fast, *slow, out, 0, 1.0, 1.0, false, false, 0);
    });
    const char* titles[] = {"QTS Standard", "QTS Fast", "QTS Bias", "QTS Confirmation"};
    // The mode names the study in two places, its title and the name of output 0, and they have to
    // agree.
    for (int32_t mode = 0; mode < 4; ++mode) {
        EXPECT_EQ(TitleOf(*qts[mode]), titles[mode]);
        EXPECT_EQ(qts[mode]->GetOutput(0)->GetName(), titles[mode]);
    }
}

// Ticks and new bars give what a full run gives: on the chart's bars, the
// interval studies weekly on daily, QTS in every mode, and studies on them.
TEST_F(QuenlorStudies, AllFollowTicksAndWeeklyOnDaily) {
    ExpectIncrementalEqualsFull(
        router, MakeSyntheticBars(720, 7),
        [](FakeChart& c) {
            // The weekly studies added below need bars of another interval than the chart's own.
            // The lambda captures nothing and sets up all its studies from the chart it is given,
            // so any chart built with it has the same set.
            c.ServeOtherIntervals();
            CStudy& root = c.Root();
            const int32_t pane = c.AddPane();
            auto& qroc = c.Add<CStudyQROC>(pane, &root);
            auto& qzlm = c.Add<CStudyQZLM>(pane, &root);
            auto& qfm = c.Add<CStudyQFM>(pane, &root);
            c.Add<CStudyQMF>(pane, &root).advanced = 1;
            c.Add<CStudyQMF>(pane, &root).period = 5;
            // The modes share one pane and one input, so a single run covers all four recipes.
            // Mode is set right after Add, before any bar is loaded.
            for (int32_t mode = 0; mode < 4; ++mode) c.Add<CStudyQTS>(pane, &root).mode = mode;
            // The run starts with 40 daily bars, about eight weeks, which is fewer than the 21
            // weekly bars QROC's average spans. The weekly studies therefore have to fill in while
            // bars are being appended, not only follow ticks on values already there.
            c.Add<CStudyQROC>(pane, &root).interval = kIntervalWeekly;
            c.Add<CStudyQZLM>(pane, &root).interval = kIntervalWeekly;
            auto& weeklyQFM = c.Add<CStudyQFM>(pane, &root);
            weeklyQFM.interval = kIntervalWeekly;
            // The averages sit on both daily and weekly studies, so a recalculation that failed to
            // reach the dependents would show as a difference in the averages even if the studies
            // themselves were right.
            for (CStudy* study : std::initializer_list<CStudy*>{&qroc, &qzlm, &qfm, &weeklyQFM})
                c.Add<CStudyMA>(pane, study);
            // QROC on an RSI: any output of any study.
            c.Add<CStudyQROC>(pane, &c.Add<CStudyRSI>(pane, &root));
        },
        {.initialBars = 40, .checkEvery = 97});
}

// Weekly on a daily chart each interval study shows the study of the weekly
// chart, each week's value on every day of it; QFM's range stays 0 to 100.
TEST_F(QuenlorStudies, WeeklyOnDailyIsTheStudyOnTheWeeklyBars) {
    // Enough weeks for QZLM's chained triple averages to show.
    const SyntheticBars days = MakeSyntheticBars(720, 12);
    chart.ServeOtherIntervals();
    auto& qroc = chart.Add<CStudyQROC>(0, &chart.Root());
    auto& qzlm = chart.Add<CStudyQZLM>(0, &chart.Root());
    auto& qfm = chart.Add<CStudyQFM>(0, &chart.Root());
    // The three have different types, and interval is reached through their common base
    // CIntervalStudy, so the list names that pointer type. It must be set before Load, as the
    // weekly values are computed from then on.
    for (CIntervalStudy* study : std::initializer_list<CIntervalStudy*>{&qroc, &qzlm, &qfm})
        study->interval = kIntervalWeekly;
    chart.Load(days, days.Size());

    // The reference is a separate chart whose own interval is weekly, with the studies left at
    // their default interval. It gets the same days folded into weeks, so both sides start from
    // the same prices.
    FakeChart weeklyChart(router, kIntervalWeekly);
    CStudy& root = weeklyChart.Root();
    auto& weeklyQROC = weeklyChart.Add<CStudyQROC>(0, &root);
    auto& weeklyQZLM = weeklyChart.Add<CStudyQZLM>(0, &root);
    auto& weeklyQFM = weeklyChart.Add<CStudyQFM>(0, &root);
    const SyntheticBars weeks = FoldToInterval(days, kIntervalWeekly);
    weeklyChart.Load(weeks, weeks.Size());

    // An interval study keeps its results twice. QROC's outputs 3 and 4 hold the line and signal
    // with one value per week, while 0 and 1 hold them on the daily bars. In the same way QZLM's
    // output 4 is the weekly form of 0, and QFM's 3 that of 2.
    ExpectSameSeries(*weeklyQROC.GetOutput(0), *qroc.GetOutput(3));
    ExpectSameSeries(*weeklyQROC.GetOutput(1), *qroc.GetOutput(4));
    ExpectSameSeries(*weeklyQZLM.GetOutput(0), *qzlm.GetOutput(4));
    // Two series with no values would also compare equal, so this makes sure that QZLM really has
    // a value on the last day. Its two chained 21-bar averages need many weeks, hence the 720
    // days.
    EXPECT_FALSE(IsNoValue(qzlm.GetOutput(0)->GetValue(days.Size() - 1)));
    ExpectSameSeries(*weeklyQFM.GetOutput(2), *qfm.GetOutput(3));
    ExpectEachPeriodOnItsBars(*qroc.GetOutput(0), days, *weeklyQROC.GetOutput(0), weeks);
    ExpectEachPeriodOnItsBars(*qzlm.GetOutput(0), days, *weeklyQZLM.GetOutput(0), weeks);
    ExpectEachPeriodOnItsBars(*qfm.GetOutput(2), days, *weeklyQFM.GetOutput(2), weeks);
    EXPECT_EQ(TitleOf(qroc), "QROC(Close)-Weekly");
    EXPECT_EQ(qroc.GetOutput(0)->GetName(), "QROC(Close)-Weekly");
    EXPECT_EQ(TitleOf(qzlm), "QZLM-Weekly");
    EXPECT_EQ(TitleOf(qfm), "QFM(2,6)-Weekly");
    qfm.ComputeValueRange(0, days.Size() - 1);
    EXPECT_EQ(qfm.rangeMax, 100.0);
    EXPECT_EQ(qfm.rangeMin, 0.0);
}

// A weekly study on QFM or QMF reads the study's script source: the same
// line the study shows on the weekly chart.
TEST_F(QuenlorStudies, QFMAndQMFBecomeTheirScriptSourcesInAnIntervalChain) {
    chart.ServeOtherIntervals();
    auto& qfm = chart.Add<CStudyQFM>(0, &chart.Root());
    auto& qmf = chart.Add<CStudyQMF>(0, &chart.Root());
    // Period 4 and the advanced flag differ from the defaults of 20 and 0. A script source that
    // didn't take over the study's settings would give another line than weeklyQMF, which is set
    // to the same two values below.
    qmf.period = 4;
    qmf.advanced = 1;
    auto& onQFM = chart.Add<IntervalAverageStudy>(0, &qfm, 2, kIntervalWeekly);
    auto& onQMF = chart.Add<IntervalAverageStudy>(0, &qmf, 2, kIntervalWeekly);
    auto& onQROC = chart.Add<IntervalAverageStudy>(0, &chart.Add<CStudyQROC>(0, &chart.Root()), 2,
                                                   kIntervalWeekly);
    chart.Load(bars, bars.Size());

    FakeChart weeklyChart(router, kIntervalWeekly);
    auto& weeklyQFM = weeklyChart.Add<CStudyQFM>(0, &weeklyChart.Root());
    auto& weeklyQMF = weeklyChart.Add<CStudyQMF>(0, &weeklyChart.Root());
    weeklyQMF.period = 4;
    weeklyQMF.advanced = 1;
    weeklyChart.Load(FoldToInterval(bars, kIntervalWeekly), bars.Size());

    // The expected line is output 2 of the study on the weekly chart. For QMF that is the positive
    // line, so this comparison doesn't cover the negative one.
    ExpectReadsThroughSource<CScriptQFMSource>(onQFM, *weeklyQFM.GetOutput(2));
    ExpectReadsThroughSource<CScriptQMFSource>(onQMF, *weeklyQMF.GetOutput(2));
    // QROC has no source: a weekly study on it stays on the chart's bars.
    EXPECT_TRUE(onQROC.GetScriptSources().empty());
}

// The bars each waits for, and the titles and names of the edge cases.
TEST_F(QuenlorStudies, MinimumBarsTitlesAndNames) {
    // The numbers are the first bar counts at which something is computed. QFM waits only for the
    // 6 bars of its RSI, not for the 2-bar average on top, and QZLM needs one bar more than the
    // length of its 21-bar averages. The 40 complete bars reach past the largest, 22.
    ExpectEachWaitsForItsBars(
        {
            {"QROC", AddOver<CStudyQROC>, 21},
            {"QZLM", AddOver<CStudyQZLM>, 22},
            {"QFM", AddOver<CStudyQFM>, 6},
            {"QMF", AddOver<CStudyQMF>, 20},
        },
        MakeCompleteBars(40, 4));

    // With no input study there is no name to put between the parentheses, so the title has to
    // come out with them empty. Asking a study for its title must work in this state too.
    CStudyQROC loose(nullptr, &chart.Data(), -1);
    EXPECT_EQ(TitleOf(loose), "QROC()");
    auto& qmf = chart.Add<CStudyQMF>(chart.AddPane(), &chart.Root());
    qmf.advanced = 1;
    chart.Load(bars, 60);
    EXPECT_EQ(TitleOf(qmf), "QMF-Adv(20)");
    EXPECT_EQ(qmf.GetOutput(2)->GetName(), "PosQMF-Adv(20)");
    EXPECT_EQ(qmf.GetOutput(3)->GetName(), "NegQMF-Adv(20)");
    // The key stays the same whatever the settings are, while the output's name carries the period
    // and the -Adv mark.
    EXPECT_EQ(qmf.OutputKey(2), "PosQMF");
    // Only the field changes here, with no recalculation in between: the title is made from the
    // current settings when it is asked for.
    qmf.advanced = 0;
    EXPECT_EQ(TitleOf(qmf), "QMF(20)");
}

// QTS's range: 0 to 100 in modes 0 to 2, its own values in mode 3; its
// label in the mode's colour.
TEST_F(QuenlorStudies, QTSRangesByMode) {
    auto& qts = chart.Add<CStudyQTS>(chart.AddPane(), &chart.Root());
    qts.mode = CStudyQTS::kConfirmation;
    chart.Load(MakeCompleteBars(80, 3), 80);
    qts.ComputeValueRange(40, 79);
    // The limits start far outside any ratio, so the first bar replaces both. No check for missing
    // values is needed: the bars are complete, and from bar 19 on the 20-bar average has all its
    // closes, well before bar 40.
    double max = -1e300, min = 1e300;
    for (int32_t bar = 40; bar < 80; ++bar) {
        max = std::max(max, qts.GetOutput(0)->GetValue(bar));
        min = std::min(min, qts.GetOutput(0)->GetValue(bar));
    }
    EXPECT_EQ(qts.rangeMax, max);
    EXPECT_EQ(qts.rangeMin, min);
    // A ratio of two averages of the same closes stays near 1. The bound shows that the range came
    // from the values and not from the fixed 0 to 100 of the other modes.
    EXPECT_LT(max, 1.5);
    ASSERT_EQ(qts.valueScale.labelsInUse, 2);
    EXPECT_EQ(qts.valueScale.Label(1).value, qts.GetOutput(0)->GetValue(79));
    for (int32_t mode = 0; mode < 3; ++mode) {
        // Only the mode changes, while the outputs still hold the ratios of mode 3. The range of 0
        // to 100 must therefore come from the mode alone and not from the values.
        qts.mode = mode;
        qts.ComputeValueRange(40, 79);
        EXPECT_EQ(qts.rangeMax, 100.0) << mode;
        EXPECT_EQ(qts.rangeMin, 0.0) << mode;
    }
}

// The pens a drawing selects, leaving out the black one each drawing
// restores.

// QZLM by default shades against its two levels without level lines; QTS
// sets its style by the mode and draws the mode's levels; in mode 3 its line
// is joined across the gap where the bars are missing.
TEST_F(QuenlorStudies, DrawingByDisplayTypeAndMode) {
    const int32_t pane = chart.AddPane();
    auto& qzlm = chart.Add<CStudyQZLM>(pane, &chart.Root());
    auto& qts = chart.Add<CStudyQTS>(pane, &chart.Root());
    auto& qroc = chart.Add<CStudyQROC>(pane, &chart.Root());
    chart.Load(bars, bars.Size());
    DrawingRig rig(chart);
    using Lines = std::vector<std::string>;
    // Zero line, then the line: the shading draws with pens of its own
    // colours, never a level line.
    const Lines zlm = PensSelected(rig.Draw(qzlm));
    // The order of the pens is the order of drawing: the zero line first, so that everything else
    // covers it, and the study's line last, on top of the shading.
    EXPECT_EQ(zlm.front(), SelectPenLine(0x808080));
    EXPECT_EQ(zlm.back(), SelectPenLine(0xFFCC00));
    // Which side of the levels gets shaded depends on the prices, so the two colours are counted
    // together and one use of either is enough.
    EXPECT_TRUE(std::count(zlm.begin(), zlm.end(), SelectPenLine(0x66CC33)) +
                    std::count(zlm.begin(), zlm.end(), SelectPenLine(0x0066FF)) >
                0);
    // With the shading off exactly two pens are left, so the list can be compared in full.
    qzlm.levels.mode = LevelDisplay::kNone;
    EXPECT_EQ(PensSelected(rig.Draw(qzlm)),
              (Lines{SelectPenLine(0x808080), SelectPenLine(0xFFCC00)}));
    // This value stands for a transparent colour. The zero line must then be left out altogether,
    // with no pen selected for it.
    qzlm.zeroLineColor = 0xFFFFFFFF;
    EXPECT_EQ(PensSelected(rig.Draw(qzlm)), (Lines{SelectPenLine(0xFFCC00)}));

    // The black level at 50 is left out with the black pen each drawing
    // restores.
    EXPECT_EQ(PensSelected(rig.Draw(qts)),
              (Lines{SelectPenLine(0x0000FF), SelectPenLine(0xFF99FF), SelectPenLine(0xFF99FF),
                     SelectPenLine(0x339900), SelectPenLine(0xFF0000, 3)}));
    // Changing the mode without recalculating is enough here, since the pens are chosen when the
    // study is drawn. The values are still those of the Standard mode.
    qts.mode = CStudyQTS::kBias;
    EXPECT_EQ(PensSelected(rig.Draw(qts)),
              (Lines{SelectPenLine(0xFF0000), SelectPenLine(0xCC0099, 2)}));
    // Drawing also writes the mode's colour into the study's own style, so style and GetColor give
    // the Bias colour after the call.
    EXPECT_EQ(qts.style.m_penColor, 0xCC0099u);
    EXPECT_EQ(qts.GetColor(), 0xCC0099u);

    // Mode 3 on the chart's bars with their nine missing bars.
    qts.mode = CStudyQTS::kConfirmation;
    // Unlike the colours, the line itself needs the ratios of mode 3. Output 0 still holds the
    // values of mode 0 until the study is reset and calculated again from the start.
    qts.ResetCalculation();
    qts.Calculate();
    const Lines log = rig.Draw(qts);
    // Searching from the end finds the last time the line's pen was selected, so the reverse range
    // from rbegin up to it holds just the calls made after that. One MoveTo there means a single
    // unbroken line; stopping at the missing bars and starting again would add a second.
    const auto line = std::find(log.rbegin(), log.rend(), SelectPenLine(0x0000FF));
    ASSERT_NE(line, log.rend());
    const auto moves = std::count_if(
        log.rbegin(), line, [](const std::string& entry) { return entry.starts_with("MoveTo("); });
    EXPECT_EQ(moves, 1);
    // The width follows the mode as the colour does: 3 in Standard, 2 in Bias and 1 here.
    EXPECT_EQ(qts.style.m_penWidth, 1);

    // The shading in its two colours, then QROC (black) and its signal.
    const Lines roc = PensSelected(rig.Draw(qroc));
    EXPECT_EQ(roc.back(), SelectPenLine(0xFFCC00, 2));
    // QROC shades above and below in different colours, and the 160 bars take it to both sides, so
    // each colour must turn up. Its own black line isn't in this list, because PensSelected leaves
    // black pens out.
    EXPECT_TRUE(std::count(roc.begin(), roc.end(), SelectPenLine(0x339900)) > 0);
    EXPECT_TRUE(std::count(roc.begin(), roc.end(), SelectPenLine(0x0000FF)) > 0);
}

// Rows under their names and formats; QROC and QMF range both lines up to
// the last computed bar.
TEST_F(QuenlorStudies, RowsAndRanges) {
    const int32_t pane = chart.AddPane();
    auto& qroc = chart.Add<CStudyQROC>(pane, &chart.Root());
    auto& qzlm = chart.Add<CStudyQZLM>(pane, &chart.Root());
    auto& qfm = chart.Add<CStudyQFM>(pane, &chart.Root());
    auto& qmf = chart.Add<CStudyQMF>(pane, &chart.Root());
    auto& qts = chart.Add<CStudyQTS>(pane, &chart.Root());
    // Bias is the mode with a signal line, so QTS adds two rows here and the five studies give
    // eight in all.
    qts.mode = CStudyQTS::kBias;
    chart.Load(MakeCompleteBars(100, 6), 100);
    ExpectReportRows(chart, {&qroc, &qzlm, &qfm, &qmf, &qts}, 90, 80,
                     {{"QROC", 102, *qroc.GetOutput(0), 0},
                      {"Signal", 102, *qroc.GetOutput(1), 0xFFCC00},
                      {"QZLM", 102, *qzlm.GetOutput(0), 0xFFCC00},
                      {"QFM", 2, *qfm.GetOutput(2), 0xFF0000},
                      {"PosQMF", 4, *qmf.GetOutput(2), 0xFF0000},
                      {"NegQMF", 4, *qmf.GetOutput(3), 0x0000FF},
                      {"QTS Bias", 4, *qts.GetOutput(0), 0xFF0000},
                      {"QTS Bias Signal", 4, *qts.GetOutput(1), 0xFF0000}});
    // Past the last computed bar QROC reports nothing.
    CReportTable& table = chart.Data().reportTable;
    // Rewinding puts the cursor back to 0, so the rows added above don't count. The bars run from
    // 0 to 99, which makes 100 the first one past the end.
    table.Rewind();
    qroc.AddReportRows(100, 80, chart.Data());
    EXPECT_EQ(table.GetCursor(), 0);

    for (CStudy* study : std::initializer_list<CStudy*>{&qroc, &qmf}) {
        SCOPED_TRACE(TitleOf(*study));
        // The range asked for ends at 500 although the last computed bar is 99. The study has to
        // stop there, which is why the loop below ends at 100 and the two value labels are
        // compared with bar 99.
        study->ComputeValueRange(50, 500);
        // This relies on both studies keeping their second drawn line in the output right after
        // the main one.
        const CSeries& a = *study->GetOutputs().GetAt(study->MainOutputIndex());
        const CSeries& b = *study->GetOutputs().GetAt(study->MainOutputIndex() + 1);
        double max = -1e300, min = 1e300;
        for (int32_t bar = 50; bar < 100; ++bar) {
            for (const CSeries* s : {&a, &b}) {
                max = std::max(max, s->GetValue(bar));
                min = std::min(min, s->GetValue(bar));
            }
        }
        EXPECT_EQ(study->rangeMax, max);
        EXPECT_EQ(study->rangeMin, min);
        ASSERT_EQ(study->valueScale.labelsInUse, 3);
        EXPECT_EQ(study->valueScale.Label(1).value, a.GetValue(99));
        EXPECT_EQ(study->valueScale.Label(2).value, b.GetValue(99));
    }
}

TEST_F(QuenlorStudies, RecordsHoldTheirItemsInOrderAndRoundTrip) {
    const int32_t pane = chart.AddPane();
    auto& qroc = chart.Add<CStudyQROC>(pane, &chart.Root());
    // Each study gets at least one setting away from its default, so that a value which was never
    // saved or loaded would show in the round trip below.
    qroc.interval = kIntervalWeekly;
    qroc.aboveColor = 0x112233;
    auto& qzlm = chart.Add<CStudyQZLM>(pane, &chart.Root());
    qzlm.zeroLineColor = 0xFFFFFFFF;
    auto& qfm = chart.Add<CStudyQFM>(pane, &chart.Root());
    qfm.rsiPeriod = 9;
    auto& qmf = chart.Add<CStudyQMF>(pane, &chart.Root());
    qmf.advanced = 1;
    auto& qts = chart.Add<CStudyQTS>(pane, &chart.Root());
    qts.mode = 3;
    qts.interval = -3;
    qts.lastValueLabel = 0;
    qts.scaleFlags = 2;

    ExpectRecordLayout(
        qroc, TaggedBytes().Int(149, 0x112233).Int(150, 0x0000FF).Int(103, -2).Get(),
        {SavedGroup(qroc.qrocStyle), SavedGroup(qroc.signalStyle), SavedGroup(qroc.valueScale),
         InputRefBytes(qroc), SavedGroup(qroc.GetLineTools())});
    // The transparent zero line, 0xFFFFFFFF, is stored as a signed integer and so appears as -1
    // under item 335. Loading has to turn it back into the same unsigned colour.
    ExpectRecordLayout(qzlm,
                       TaggedBytes()
                           .Int(132, 5)
                           .Double(147, 0.0)
                           .Double(148, 0.0)
                           .Int(149, 0x66CC33)
                           .Int(150, 0x0066FF)
                           .Int(335, -1)
                           .Int(103, 0)
                           .Get(),
                       {SavedGroup(qzlm.style), SavedGroup(qzlm.valueScale), InputRefBytes(qzlm),
                        SavedGroup(qzlm.GetLineTools())});
    ExpectRecordLayout(
        qfm,
        TaggedBytes()
            .Int(132, 3)
            .Int(133, 9)
            .Int(151, 2)
            .Double(147, 70.0)
            .Double(148, 30.0)
            .Int(149, 0xC0C0C0)
            .Int(150, 0xC0C0C0)
            .Int(103, 0)
            .Get(),
        {SavedGroup(qfm.style), SavedGroup(qfm.valueScale), SavedGroup(qfm.GetLineTools())});
    // QMF's record, like QFM's above, has no bytes for an input reference, while those of QROC,
    // QZLM and QTS do. Adding or moving a group changes the layout that saved charts are read by.
    ExpectRecordLayout(qmf, TaggedBytes().Int(133, 20).Int(236, 1).Get(),
                       {SavedGroup(qmf.positiveStyle), SavedGroup(qmf.negativeStyle),
                        SavedGroup(qmf.valueScale), SavedGroup(qmf.GetLineTools())});
    // Item 132 holds the mode here, but the way the levels are displayed in QZLM and QFM. An item
    // number has its meaning only within the record of one kind of study.
    ExpectRecordLayout(qts, TaggedBytes().Int(132, 3).Int(103, -3).Get(),
                       {SavedGroup(qts.style), SavedGroup(qts.valueScale), InputRefBytes(qts),
                        SavedGroup(qts.GetLineTools())});

    // The target has no input and the id -1, so what it holds after loading can only be its
    // defaults or come from the record.
    CStudyQROC loadedQROC(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, qroc, loadedQROC);
    EXPECT_EQ(loadedQROC.interval, kIntervalWeekly);
    CStudyQZLM loadedQZLM(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, qzlm, loadedQZLM);
    EXPECT_EQ(loadedQZLM.zeroLineColor, 0xFFFFFFFFu);
    CStudyQFM loadedQFM(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, qfm, loadedQFM);
    EXPECT_EQ(loadedQFM.rsiPeriod, 9);
    CStudyQMF loadedQMF(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, qmf, loadedQMF);
    EXPECT_EQ(loadedQMF.advanced, 1);
    // QTS keeps its label, report and scale choices with its mode.
    CStudyQTS loadedQTS(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, qts, loadedQTS);
    EXPECT_EQ(loadedQTS.mode, 3);
    EXPECT_EQ(loadedQTS.interval, -3);
    EXPECT_EQ(loadedQTS.lastValueLabel, 0);
    EXPECT_EQ(loadedQTS.scaleFlags, 2);
}

using QuenlorLayouts = StudyLayoutTest;

// A QTS mode outside the four reads as Standard and never indexes past the
// title and style tables; a layout holding only 198 (as older ones do)
// loads the defaults of the other common items; periods read at least 1.
TEST_F(QuenlorLayouts, DamagedOrOlderItemsLoadSafely) {
    // The valid modes are 0 to 3. These try one far above, one below zero and 4, the first value
    // past the end, which a check written with <= instead of < would let through.
    for (int32_t mode : {9, -1, 4}) {
        SCOPED_TRACE(mode);
        // A new study for each mode keeps a value loaded in one pass from hiding a failure in the
        // next.
        CStudyQTS qts(nullptr, &chart.Data(), -1);
        LoadItems(qts, TaggedBytes().Int(198, 7).Int(132, mode).Get());
        EXPECT_EQ(qts.mode, 0);
        EXPECT_EQ(qts.studyId, 7);
        EXPECT_EQ(qts.lastValueLabel, 1);
        EXPECT_EQ(qts.report, 1);
        EXPECT_EQ(qts.scaleFlags, CStudy::kScaleRight);
        EXPECT_EQ(TitleOf(qts), "QTS Standard");
    }
    // A mode set out of the table by other means still draws as Standard.
    auto& qts = chart.Add<CStudyQTS>(chart.AddPane(), &chart.Root());
    // Assigning the field skips the correction made on loading, so drawing and the title each have
    // to cope with a bad mode themselves.
    qts.mode = 9;
    chart.Load(MakeCompleteBars(40, 2), 40);
    DrawingRig rig(chart);
    EXPECT_FALSE(rig.Draw(qts).empty());
    EXPECT_EQ(TitleOf(qts), "QTS Standard");

    CStudyQFM qfm(nullptr, &chart.Data(), -1);
    // Zero and negative lengths both come out as 1, since an average over no bars has no meaning.
    // The QMF period of -20 below also becomes 1 and not 20: the sign isn't simply dropped.
    LoadItems(qfm, TaggedBytes().Int(133, 0).Int(151, -4).Int(132, 2).Get());
    EXPECT_EQ(qfm.rsiPeriod, 1);
    EXPECT_EQ(qfm.averagePeriod, 1);
    EXPECT_EQ(qfm.levels.mode, LevelDisplay::kLines);
    CStudyQMF qmf(nullptr, &chart.Data(), -1);
    LoadItems(qmf, TaggedBytes().Int(133, -20).Get());
    EXPECT_EQ(qmf.period, 1);
}

// The five as the chart's "Add Study" makes them: from their command ids,
// in panes of their own, computing and following a tick.
TEST_F(QuenlorStudies, EachComesFromTheFactoryIntoAPaneOfItsOwn) {
    // QZLM's second triple average of the first shows from about bar 120.
    ExpectEachFromTheFactoryFollowsTheBars(chart, {32853, 33800, 32859, 32830, 33799}, 0,
                                           MakeCompleteBars(160, 9), 160);
}

using QuenlorDialogs = QuenlorStudies;

// QROC's input and the shading colours; the weekly interval retitles it.
TEST_F(QuenlorDialogs, TheQROCDialogEditsInputColoursIntervalAndLines) {
    auto& rsi = chart.Add<CStudyRSI>(chart.AddPane(), &chart.Root());
    auto& qroc = chart.Add<CStudyQROC>(chart.AddPane(), &chart.Root());
    chart.Load(bars, 60);
    // The position in the source list is looked up before the dialog opens, for this particular
    // study, so the test doesn't depend on how many entries come before the RSI.
    const int32_t entry = chart.InputsForDialog(qroc).IndexOf(&rsi, 0);
    ASSERT_GE(entry, 0);
    DialogDriver driver([&](FakeControls& c) {
        // The same handler is called for the line dialog that opens on top of this one.
        // EditLineThickness deals with that dialog and returns true; without the early return the
        // checks below would run against the wrong controls.
        if (EditLineThickness(c, "4")) return;
        EXPECT_EQ(c.GetCaption(), "Quenlor Rate Of Change");
        EXPECT_EQ(c.GetColor(CDlgPropQROC::kAboveColor), 0x339900u);
        c.Select(ids::kSource, entry);
        c.SetColor(CDlgPropQROC::kBelowColor, 0x808080);
        c.Type(kInterval, "Weekly");
        // This opens the line dialog for the second sample, which is the signal line. The handler
        // runs again inside the click, and the width of 4 ends up in signalStyle.
        c.Click(ids::kSecondSampleEdit);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(qroc), dialogs::kIdOk);
    EXPECT_EQ(qroc.GetInputStudy(), &rsi);
    EXPECT_EQ(qroc.belowColor, 0x808080u);
    EXPECT_EQ(qroc.interval, kIntervalWeekly);
    EXPECT_EQ(qroc.signalStyle.m_penWidth, 4);
    EXPECT_EQ(TitleOf(qroc), "QROC(RSI(14))-Weekly");
}

// QZLM's shading mode 5 shows as list index 3; the zero line may be
// transparent.
TEST_F(QuenlorDialogs, TheQZLMDialogEditsLevelsZeroLineAndInterval) {
    auto& qzlm = chart.Add<CStudyQZLM>(chart.AddPane(), &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Quenlor Zero Lag Momentum (QZLM)");
        EXPECT_EQ(c.GetCurSel(ids::kBandDisplay), 3);
        EXPECT_EQ(c.GetColor(CDlgPropQZLM::kZeroLineColor), 0x808080u);
        c.Select(ids::kBandDisplay, 1);
        // 2.5 has an exact binary form, so the parsed text can be compared with plain equality
        // afterwards.
        c.Type(ids::kUpperBand, "2.5");
        c.SetColor(CDlgPropQZLM::kZeroLineColor, 0xFFFFFFFF);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(qzlm), dialogs::kIdOk);
    EXPECT_EQ(qzlm.levels.mode, LevelDisplay::kLines);
    EXPECT_EQ(qzlm.levels.upper, 2.5);
    EXPECT_EQ(qzlm.zeroLineColor, 0xFFFFFFFFu);
}

// QFM's two lengths take any number on OK; the owner keeps them at least 1.
TEST_F(QuenlorDialogs, TheQFMDialogEditsBothLengthsAndCancelKeepsThem) {
    auto& qfm = chart.Add<CStudyQFM>(chart.AddPane(), &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "QFM");
        EXPECT_EQ(c.GetText(kLength), "6");
        EXPECT_EQ(c.GetText(CDlgPropQFM::kSmoothing), "2");
        EXPECT_EQ(c.GetCurSel(ids::kBandDisplay), 1);
        // The dialog lets 0 through and closes, and the study then holds 1. The title below lists
        // the average before the RSI length, so 4 and 1 read as QFM(4,1).
        c.Type(kLength, "0");
        c.Type(CDlgPropQFM::kSmoothing, "4");
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(qfm), dialogs::kIdOk);
    EXPECT_EQ(qfm.rsiPeriod, 1);
    EXPECT_EQ(qfm.averagePeriod, 4);
    EXPECT_EQ(TitleOf(qfm), "QFM(4,1)");
    // The second run starts from the values the first one left. After Cancel the typed 9 must be
    // gone and the length still 1.
    DialogDriver cancel([&](FakeControls& c) {
        c.Type(kLength, "9");
        c.Click(dialogs::kIdCancel);
    });
    EXPECT_EQ(chart.EditProperties(qfm), dialogs::kIdCancel);
    EXPECT_EQ(qfm.rsiPeriod, 1);
}

TEST_F(QuenlorDialogs, TheQMFDialogEditsLengthAdvancedAndLines) {
    auto& qmf = chart.Add<CStudyQMF>(chart.AddPane(), &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        if (EditLineThickness(c, "1")) return;
        EXPECT_EQ(c.GetCaption(), "Quenlor Money Flow");
        EXPECT_EQ(c.GetText(kLength), "20");
        EXPECT_EQ(c.GetCheck(CDlgPropQMF::kAdvanced), 0);
        // 1001 is one above the upper limit. The first OK must show the message and leave the
        // dialog open, so the handler can go on, correct the length and press OK again; the
        // message list later shows that there was exactly one complaint.
        c.Type(kLength, "1001");
        c.Click(dialogs::kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Type(kLength, "14");
        c.Click(CDlgPropQMF::kAdvanced);
        // Only the first sample is clicked, which belongs to the positive line. The negative
        // line's width of 3 at the end shows that the edit didn't reach both.
        c.Click(ids::kSampleEdit);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(qmf), dialogs::kIdOk);
    EXPECT_EQ(driver.service.messages,
              std::vector<std::string>{"Please enter an integer between 1 and 1000."});
    EXPECT_EQ(TitleOf(qmf), "QMF-Adv(14)");
    EXPECT_EQ(qmf.positiveStyle.m_penWidth, 1);
    EXPECT_EQ(qmf.negativeStyle.m_penWidth, 3);
}

// The mode's radio and the interval, which QTS keeps but doesn't use.
TEST_F(QuenlorDialogs, TheQTSDialogEditsModeAndInterval) {
    auto& qts = chart.Add<CStudyQTS>(chart.AddPane(), &chart.Root());
    // Starting from Fast and not the default shows that the dialog reads the study's mode when it
    // opens and doesn't just check the first button.
    qts.mode = CStudyQTS::kFast;
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "");
        EXPECT_EQ(c.GetCheck(CDlgPropQTS::kFast), 1);
        EXPECT_EQ(c.GetCheck(CDlgPropQTS::kStandard), 0);
        c.Click(CDlgPropQTS::kConfirmation);
        c.Type(kInterval, "Monthly");
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(qts), dialogs::kIdOk);
    EXPECT_EQ(qts.mode, CStudyQTS::kConfirmation);
    // Monthly is kept as -3, yet the title gets no interval suffix, unlike those of QROC, QZLM and
    // QFM.
    EXPECT_EQ(qts.interval, -3);
    EXPECT_EQ(TitleOf(qts), "QTS Confirmation");
}

}  // namespace
