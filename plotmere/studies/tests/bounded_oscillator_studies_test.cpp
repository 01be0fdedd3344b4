// RSI, Stochastic, Williams %R and CCI: the series math they show, their
// minimum bars, inputs, titles, intervals, levels, ranges, rows, records,
// script sources and dialogs.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/tests/temp_folder.h"
#include "platform/ui/gdi/recording_context.h"
#include "plotmere/core/math/commodity_channel.h"
#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/core/math/relative_strength.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_stochastic.h"
#include "plotmere/dialogs/studies/dlg_prop_williams_r.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/dialogs/style/dlg_line.h"
#include "plotmere/dialogs/style/style_control_ids.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/base/oscillator_levels.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/momentum/study_macd.h"
#include "plotmere/studies/oscillators/study_cci.h"
#include "plotmere/studies/oscillators/study_rsi.h"
#include "plotmere/studies/oscillators/study_stochastic.h"
#include "plotmere/studies/oscillators/study_williams_r.h"
#include "plotmere/studies/sources/script_price_source.h"
#include "plotmere/studies/sources/script_rsi_source.h"
#include "plotmere/studies/sources/script_stoch_source.h"
#include "plotmere/studies/sources/script_wpr_source.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_bars_needed.h"
#include "plotmere/studies/testing/expect_interval_chain.h"
#include "plotmere/studies/testing/expect_report_rows.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

namespace ui = platform::ui;

using BoundedOscillators = StudyTestWithBars<120, 21>;

// Each study shows its series function's values bit for bit, whatever the
// gaps and flat runs of the bars; with %K speed 1, %K is the raw stochastic.
TEST_F(BoundedOscillators, EachShowsItsOscillatorFunction) {
    // The parameters are set before Load, so the outputs compared below are computed with them.
    // Studies left alone keep their defaults: 14 for the RSI and 14, 1, 3 for the stochastic,
    // which the expected calls further down spell out.
    auto& rsi = chart.Add<CStudyRSI>(0, &chart.Root());
    auto& stochastic = chart.Add<CStudyStochastic>(0, &chart.Root());
    auto& slow = chart.Add<CStudyStochastic>(0, &chart.Root());
    slow.kLength = 10;
    slow.kSpeed = 3;
    slow.dLength = 5;
    auto& inverted = chart.Add<CStudyWilliamsR>(0, &chart.Root());
    auto& plain = chart.Add<CStudyWilliamsR>(0, &chart.Root());
    plain.inverted = 0;
    plain.length = 9;
    auto& cci = chart.Add<CStudyCCI>(0, &chart.Root());
    chart.Load(bars, bars.Size());

    ExpectMatchesMath(*rsi.GetOutput(0), [&](CSeries& out) {
        // The expected series starts from scratch at bar 0, with no earlier gain to carry on from:
        // gain is kNoValue and loss is zero. The same starting pair is needed wherever the RSI
        // function is run over a whole series.
        double gain = kNoValue;
        double loss = 0.0;
        CalcRSISeries(Price(CStudyBars::kClose), out, 0, 14, gain, loss);
    });
    // The stochastic's outputs are not in the order of the function's arguments: the raw line is
    // output 2, %K is output 0 and %D is output 1. Swapping two of them would compare unlike
    // lines.
    for (const CStudyStochastic* s : {&stochastic, &slow}) {
        SCOPED_TRACE(TitleOf(*s));
        CSeries raw;
        CSeries k;
        CSeries d;
        // ExpectMatchesMath hands its function one series to fill, while the stochastic fills
        // three in one call, so the three are reserved and cleared by hand here and compared one
        // by one.
        for (CSeries* out : {&raw, &k, &d}) {
            out->Reserve(bars.Size(), 64);
            out->ClearTail();
        }
        CalcStochasticSeries(Price(CStudyBars::kHigh), Price(CStudyBars::kLow),
                             Price(CStudyBars::kClose), raw, k, d, 0, s->kLength, s->kSpeed,
                             s->dLength);
        ExpectSameSeries(raw, *s->GetOutput(2));
        ExpectSameSeries(k, *s->GetOutput(0));
        ExpectSameSeries(d, *s->GetOutput(1));
    }
    // Smoothing over one bar leaves each value as it was, so at the default %K speed of 1 outputs
    // 2 and 0 must agree exactly. The slow study, with speed 3, is left out of this check.
    ExpectSameSeries(*stochastic.GetOutput(2), *stochastic.GetOutput(0));
    // The last argument of the function is the inverted flag. The default study matches it with
    // true and length 14, the plain one with false and length 9, so mixing up either the flag or
    // the length shows.
    ExpectMatchesMath(*inverted.GetOutput(0), [&](CSeries& out) {
        CalcWilliamsRSeries(Price(CStudyBars::kHigh), Price(CStudyBars::kLow),
                            Price(CStudyBars::kClose), out, 0, 14, true);
    });
    ExpectMatchesMath(*plain.GetOutput(0), [&](CSeries& out) {
        CalcWilliamsRSeries(Price(CStudyBars::kHigh), Price(CStudyBars::kLow),
                            Price(CStudyBars::kClose), out, 0, 9, false);
    });
    // The CCI function fills two series: the moving average it measures against and the CCI
    // itself. The average is captured by reference and filled while the CCI on output 1 is being
    // checked, so its own comparison with output 0 has to come after that call.
    CSeries average;
    average.Reserve(bars.Size(), 64);
    ExpectMatchesMath(*cci.GetOutput(1), [&](CSeries& out) {
        CalcCCISeries(Price(CStudyBars::kAverage), average, out, 0, 20);
    });
    ExpectSameSeries(average, *cci.GetOutput(0));
}

// The studies are built by a function of the chart instead of on the fixture's chart, so the
// helper can set up the same group on whichever chart it passes in. The group mixes daily and
// weekly studies, both Williams %R modes, and studies that read another study, because each takes
// a different path when a bar is added or changed.
TEST_F(BoundedOscillators, AllFollowTicksOnTheChartsBarsAndWeeklyOnDaily) {
    ExpectIncrementalEqualsFull(router, bars,
                                [](FakeChart& c) {
                                    // Studies with a weekly interval need bars other than the
                                    // chart's own. The tests here that compute on weekly bars call
                                    // this before they add studies and load.
                                    c.ServeOtherIntervals();
                                    CStudy& root = c.Root();
                                    const int32_t pane = c.AddPane();
                                    auto& rsi = c.Add<CStudyRSI>(pane, &root);
                                    // At speed 3 the stochastic needs 14 + 2 + 2 = 18 bars and the
                                    // CCI 20, so the 30 initial bars already give the daily
                                    // studies on the price values to carry on from.
                                    c.Add<CStudyStochastic>(pane, &root).kSpeed = 3;
                                    c.Add<CStudyWilliamsR>(pane, &root).inverted = 0;
                                    c.Add<CStudyCCI>(pane, &root);
                                    // A study on an oscillator follows it.
                                    c.Add<CStudyCCI>(pane, &rsi).length = 5;
                                    // The length stays 14 but now counts weeks, so 30 daily bars
                                    // are far too few for a first value. This study starts out
                                    // empty and has to begin correctly as bars arrive.
                                    c.Add<CStudyRSI>(pane, &root).interval = kIntervalWeekly;
                                    auto& weekly = c.Add<CStudyStochastic>(pane, &root);
                                    weekly.interval = kIntervalWeekly;
                                    weekly.kLength = 5;
                                    // The oscillator becomes a source of the
                                    // chain of a weekly study on it.
                                    c.Add<IntervalAverageStudy>(pane, &rsi, 2, kIntervalWeekly);
                                },
                                {.initialBars = 30, .checkEvery = 17});
}

// On weekly bars of their own the interval studies compute on the weekly
// bars (their hidden outputs are the studies of a weekly chart) and show
// each week's value on every day of it.
TEST_F(BoundedOscillators, WeeklyOnDailyIsTheStudyOnTheWeeklyBars) {
    // Both studies run over weekly bars while the chart stays daily. The short lengths count
    // weeks: the RSI has its first value after 5 of them, where the default would need 14.
    chart.ServeOtherIntervals();
    auto& rsi = chart.Add<CStudyRSI>(0, &chart.Root());
    rsi.interval = kIntervalWeekly;
    rsi.length = 5;
    auto& stochastic = chart.Add<CStudyStochastic>(0, &chart.Root());
    stochastic.interval = kIntervalWeekly;
    stochastic.kLength = 4;
    chart.Load(bars, bars.Size());

    // The reference is a chart whose own bars are the weeks. Its studies keep interval 0 and only
    // copy the lengths, so their visible outputs are the plain weekly calculation the daily chart
    // must reproduce.
    FakeChart weeklyChart(router, kIntervalWeekly);
    auto& weeklyRSI = weeklyChart.Add<CStudyRSI>(0, &weeklyChart.Root());
    weeklyRSI.length = 5;
    auto& weeklyStochastic = weeklyChart.Add<CStudyStochastic>(0, &weeklyChart.Root());
    weeklyStochastic.kLength = 4;
    // The count passed is that of the daily bars. Folding never yields more weeks than days, so no
    // week is cut off.
    weeklyChart.Load(FoldToInterval(bars, kIntervalWeekly), bars.Size());

    // A study with its own interval keeps the weekly values in hidden outputs: 1 for the RSI, 3
    // and 4 for the stochastic's %K and %D. The raw stochastic is output 2 on both charts, since
    // it is not spread over the days.
    ExpectSameSeries(*weeklyRSI.GetOutput(0), *rsi.GetOutput(1));
    ExpectSameSeries(*weeklyStochastic.GetOutput(0), *stochastic.GetOutput(3));
    ExpectSameSeries(*weeklyStochastic.GetOutput(1), *stochastic.GetOutput(4));
    ExpectSameSeries(*weeklyStochastic.GetOutput(2), *stochastic.GetOutput(2));
    const SyntheticBars weeks = FoldToInterval(bars, kIntervalWeekly);
    // The visible output has one value per daily bar, not one per week. This is asserted first
    // because the comparison after it walks the daily bars and looks up the week each belongs to.
    ASSERT_EQ(rsi.GetOutput(0)->GetCount(), bars.Size());
    ExpectEachPeriodOnItsBars(*rsi.GetOutput(0), bars, *weeklyRSI.GetOutput(0), weeks);
    ExpectEachPeriodOnItsBars(*stochastic.GetOutput(1), bars, *weeklyStochastic.GetOutput(1),
                              weeks);
    EXPECT_EQ(TitleOf(rsi), "RSI(5)-Weekly");
    EXPECT_EQ(rsi.GetOutput(0)->GetName(), "RSI(5)-Weekly");
    EXPECT_EQ(TitleOf(stochastic), "STOCH(4,1,3)-Weekly");
    // The title follows the interval field at once, with no reload: setting it back to 0 drops the
    // suffix.
    rsi.interval = 0;
    EXPECT_EQ(TitleOf(rsi), "RSI(5)");
}

// Between the price study and a weekly study, each oscillator becomes its
// source over the weekly bars: the same oscillator a weekly chart shows.
TEST_F(BoundedOscillators, EachBecomesItsScriptSourceInAnIntervalChain) {
    chart.ServeOtherIntervals();
    auto& rsi = chart.Add<CStudyRSI>(0, &chart.Root());
    rsi.length = 5;
    auto& stochastic = chart.Add<CStudyStochastic>(0, &chart.Root());
    stochastic.kLength = 5;
    auto& wpr = chart.Add<CStudyWilliamsR>(0, &chart.Root());
    wpr.length = 5;
    auto& cci = chart.Add<CStudyCCI>(0, &chart.Root());
    // The averages are collected in the order of the list below, so weekly[0] to weekly[3] stand
    // on the RSI, the stochastic, Williams %R and the CCI. The checks at the end rely on these
    // positions.
    std::vector<IntervalAverageStudy*> weekly;
    for (CStudy* study : std::initializer_list<CStudy*>{&rsi, &stochastic, &wpr, &cci})
        weekly.push_back(&chart.Add<IntervalAverageStudy>(0, study, 2, kIntervalWeekly));
    chart.Load(bars, bars.Size());

    // The weekly chart repeats the length of 5 for each of the three oscillators that have a
    // source. The lengths must match those above, because a source has to carry over its study's
    // settings and not fall back to the default of 14.
    FakeChart weeklyChart(router, kIntervalWeekly);
    CStudy& root = weeklyChart.Root();
    auto& weeklyRSI = weeklyChart.Add<CStudyRSI>(0, &root);
    weeklyRSI.length = 5;
    auto& weeklyStochastic = weeklyChart.Add<CStudyStochastic>(0, &root);
    weeklyStochastic.kLength = 5;
    auto& weeklyWPR = weeklyChart.Add<CStudyWilliamsR>(0, &root);
    weeklyWPR.length = 5;
    weeklyChart.Load(FoldToInterval(bars, kIntervalWeekly), bars.Size());

    ExpectReadsThroughSource<CScriptRSISource>(*weekly[0], *weeklyRSI.GetOutput(0));
    // The stochastic's main output is %D, which its source keeps apart from
    // its default %K.
    ExpectReadsThroughSource<CScriptStochSource>(*weekly[1], *weeklyStochastic.GetOutput(1));
    // Williams %R has one visible line, so output 0 is both its main output and the series to
    // compare, unlike the stochastic above.
    ExpectReadsThroughSource<CScriptWPRSource>(*weekly[2], *weeklyWPR.GetOutput(0));
    // The CCI has no source: the study on it stays on the chart's bars.
    EXPECT_TRUE(weekly[3]->GetScriptSources().empty());
}

// The bars each study waits for before it computes anything.
TEST_F(BoundedOscillators, EachWaitsForItsBars) {
    // A smoothing over n bars adds n - 1 to the wait. The default stochastic needs 14 + 0 + 2 = 16
    // bars, and 5, 3, 4 needs 5 + 2 + 3 = 10. The RSI, Williams %R and the CCI have no second
    // smoothing and wait for exactly their length.
    ExpectEachWaitsForItsBars(
        {
            {"RSI 14", AddOver<CStudyRSI>, 14},
            {"STOCH 14,1,3", AddOver<CStudyStochastic>, 16},
            {"STOCH 5,3,4", AddWith<CStudyStochastic>([](auto& s) {
                 // All three lengths differ from the defaults and from each other, so a minimum
                 // that left one out or used it twice would not come to 10.
                 s.kLength = 5;
                 s.kSpeed = 3;
                 s.dLength = 4;
             }),
             10},
            {"W%R 14", AddOver<CStudyWilliamsR>, 14},
            {"CCI 20", AddOver<CStudyCCI>, 20},
        },
        bars);
}

// RSI, Stochastic and Williams %R read their input's main output (the price
// study's "Close", a MACD's "MACD", never its hidden "MA1" at index 3), and
// output 3 when made for loading; the stochastics read high and low by
// index and compute nothing on an input with fewer outputs. The CCI reads "AvgHLC" where the input
// has it, else the main output, and 5 when made for loading.
TEST_F(BoundedOscillators, InputsTheyRead) {
    // Inputs of different shapes are set up: the price study with high, low and close, a MACD with
    // several lines, and a moving average that lacks the outputs a stochastic looks up by index.
    const int32_t pane = chart.AddPane();
    auto& macd = chart.Add<CStudyMACD>(pane, &chart.Root());
    auto& ma = chart.Add<CStudyMA>(0, &chart.Root());
    auto& rsi = chart.Add<CStudyRSI>(pane, &macd);
    auto& stochastic = chart.Add<CStudyStochastic>(pane, &ma);
    auto& wpr = chart.Add<CStudyWilliamsR>(pane, &ma);
    auto& cciOnPrice = chart.Add<CStudyCCI>(pane, &chart.Root());
    auto& cciOnMACD = chart.Add<CStudyCCI>(pane, &macd);
    // A null first argument and -1 make a study that belongs to no pane and has no input study
    // yet, as when a layout is read. It holds only the output index it will ask for.
    CStudyCCI loading(nullptr, &chart.Data(), -1);
    chart.Load(bars, bars.Size());

    EXPECT_EQ(rsi.GetInput().outputIndex, 0);
    EXPECT_EQ(stochastic.GetInput().outputIndex, 0);
    EXPECT_EQ(wpr.GetInput().outputIndex, 0);
    // This RSI is added after Load, which is enough here: its input is chosen when it is added,
    // and none of its values are looked at.
    EXPECT_EQ(chart.Add<CStudyRSI>(pane, &chart.Root()).GetInput().outputIndex, CStudyBars::kClose);
    EXPECT_EQ(CStudyWilliamsR(nullptr, &chart.Data(), -1).GetInput().outputIndex,
              CStudyBars::kClose);
    // The expected RSI is computed from the MACD line itself. A study that reported the right
    // input index but still read the close would fail here.
    ExpectMatchesMath(*rsi.GetOutput(0), [&](CSeries& out) {
        double gain = kNoValue;
        double loss = 0.0;
        CalcRSISeries(*macd.GetOutput(0), out, 0, 14, gain, loss);
    });
    EXPECT_EQ(cciOnPrice.GetInput().outputIndex, CStudyBars::kAverage);
    EXPECT_EQ(cciOnMACD.GetInput().outputIndex, 0);
    EXPECT_EQ(loading.GetInput().outputIndex, 5);
    // The CCI's title carries the name of the output it reads: "AvgHLC" on the price study, the
    // MACD line's full name on the MACD. With no input study yet the name is empty, which leaves
    // "CCI(,20)".
    EXPECT_EQ(TitleOf(cciOnPrice), "CCI(AvgHLC,20)");
    EXPECT_EQ(TitleOf(cciOnMACD), "CCI(MACD(Close,12,26),20)");
    EXPECT_EQ(TitleOf(loading), "CCI(,20)");
    // Every output is checked, hidden ones included. They must be empty, not filled with missing
    // values, when the input has no high and low to read.
    for (const CStudy* study : std::initializer_list<const CStudy*>{&stochastic, &wpr}) {
        for (int32_t i = 0; i < study->GetOutputs().GetSize(); ++i)
            EXPECT_EQ(study->GetOutput(i)->GetCount(), 0) << TitleOf(*study);
    }
    // The CCI needs just one series, so it does compute on a study without high and low. This also
    // shows that the empty outputs above are not due to the chart having loaded nothing.
    EXPECT_GT(cciOnMACD.GetOutput(1)->GetCount(), 0);
}

// Study titles and output names are separate texts. The RSI's line repeats its title, the
// stochastic gives each line the lengths that shape it, and Williams %R keeps the fixed name "WPR"
// whatever its length.
TEST_F(BoundedOscillators, TitlesAndRetitledOutputs) {
    auto& rsi = chart.Add<CStudyRSI>(0, &chart.Root());
    auto& stochastic = chart.Add<CStudyStochastic>(0, &chart.Root());
    auto& wpr = chart.Add<CStudyWilliamsR>(0, &chart.Root());
    chart.Load(bars, 60);
    EXPECT_EQ(TitleOf(rsi), "RSI(14)");
    EXPECT_EQ(rsi.GetOutput(0)->GetName(), "RSI(14)");
    EXPECT_EQ(TitleOf(stochastic), "STOCH(14,1,3)");
    EXPECT_EQ(stochastic.GetOutput(0)->GetName(), "%K(14,1)");
    EXPECT_EQ(stochastic.GetOutput(1)->GetName(), "%D(3)");
    EXPECT_EQ(TitleOf(wpr), "W%R(14)");
    EXPECT_EQ(wpr.GetOutput(0)->GetName(), "WPR");
    // The title is built from the current fields, so a change of interval shows without loading
    // again.
    rsi.interval = kIntervalWeekly;
    EXPECT_EQ(TitleOf(rsi), "RSI(14)-Weekly");
    rsi.interval = 0;
    EXPECT_EQ(TitleOf(rsi), "RSI(14)");
    // Only the drawn lines are offered as inputs.
    const CStudyInputList inputs = chart.InputsForLoading();
    // Outputs 0 and 1 are %K and %D. Output 2 is the raw stochastic, 3 and 4 are the weekly %K and
    // %D, and the RSI's output 1 is its weekly series. IndexOf gives -1 for an output that is not
    // in the list.
    EXPECT_GE(inputs.IndexOf(&stochastic, 0), 0);
    EXPECT_GE(inputs.IndexOf(&stochastic, 1), 0);
    for (int32_t hidden : {2, 3, 4}) EXPECT_EQ(inputs.IndexOf(&stochastic, hidden), -1);
    EXPECT_EQ(inputs.IndexOf(&rsi, 1), -1);
}

// RSI and Williams %R keep a fixed range whatever the data; the others
// range over their visible values; each labels its last visible value.
TEST_F(BoundedOscillators, Ranges) {
    auto& rsi = chart.Add<CStudyRSI>(0, &chart.Root());
    auto& inverted = chart.Add<CStudyWilliamsR>(0, &chart.Root());
    auto& plain = chart.Add<CStudyWilliamsR>(0, &chart.Root());
    plain.inverted = 0;
    auto& stochastic = chart.Add<CStudyStochastic>(0, &chart.Root());
    auto& cci = chart.Add<CStudyCCI>(0, &chart.Root());
    chart.Load(bars, 90);
    // The study is held by reference, so the range and labels read in the loop are those of the
    // study on the chart. The maximum comes before the minimum in each row.
    struct Case {
        CStudy& study;
        double max;
        double min;
    };
    const Case fixed[] = {{rsi, 100.0, 0.0}, {inverted, 100.0, 0.0}, {plain, 0.0, -100.0}};
    for (const Case& test : fixed) {
        SCOPED_TRACE(TitleOf(test.study));
        // The visible span runs to bar 200 although 90 bars are loaded, so the last visible value
        // is the one at bar 89 and not at the end of the span.
        test.study.ComputeValueRange(30, 200);
        EXPECT_EQ(test.study.rangeMax, test.max);
        EXPECT_EQ(test.study.rangeMin, test.min);
        const CSeries& out = *test.study.GetOutput(0);
        const double last = out.GetValue(89);
        // Without a value at the last bar the scale has one label, otherwise two, the second
        // holding that value. The count is asserted so that labels[1] is read only when it is in
        // use.
        ASSERT_EQ(test.study.valueScale.labelsInUse, IsNoValue(last) ? 1 : 2);
        if (!IsNoValue(last)) {
            EXPECT_EQ(test.study.valueScale.labels[1]->value, last);
        }
        // All bars are walked, not just the visible ones: a fixed range is right only if no value
        // anywhere lies outside it.
        for (int32_t i = 0; i < out.GetCount(); ++i) {
            if (IsNoValue(out.GetValue(i))) continue;
            EXPECT_LE(out.GetValue(i), test.max);
            EXPECT_GE(out.GetValue(i), test.min);
        }
    }
    // The expected range is worked out by hand over bars 40 to 60, both ends included, and over
    // the two drawn lines together. The raw series is left out, and missing values are skipped so
    // that they cannot become the maximum or minimum.
    stochastic.ComputeValueRange(40, 60);
    double max = -1e300;
    double min = 1e300;
    for (int32_t output : {0, 1}) {
        for (int32_t i = 40; i <= 60; ++i) {
            const double v = stochastic.GetOutput(output)->GetValue(i);
            if (IsNoValue(v)) continue;
            max = std::max(max, v);
            min = std::min(min, v);
        }
    }
    EXPECT_EQ(stochastic.rangeMax, max);
    EXPECT_EQ(stochastic.rangeMin, min);
    // One label more than the RSI has, because two lines are drawn and each labels its own last
    // value.
    EXPECT_EQ(stochastic.valueScale.labelsInUse, 3);
    // A CCI has no fixed bounds, so the check asks only for a range that is not empty or upside
    // down.
    cci.ComputeValueRange(40, 60);
    EXPECT_LT(cci.rangeMin, cci.rangeMax);
    // Nothing computed is visible: the range stays.
    cci.ComputeValueRange(200, 220);
    EXPECT_LT(cci.rangeMin, cci.rangeMax);
}

// Four studies give five rows, as the stochastic adds one for each drawn line. Each row is checked
// for name, number format, the series its value comes from, and color.
TEST_F(BoundedOscillators, RowsNameTheirValuesInTheirFormats) {
    auto& rsi = chart.Add<CStudyRSI>(0, &chart.Root());
    auto& stochastic = chart.Add<CStudyStochastic>(0, &chart.Root());
    auto& wpr = chart.Add<CStudyWilliamsR>(0, &chart.Root());
    auto& cci = chart.Add<CStudyCCI>(0, &chart.Root());
    // The color differs from the 0xFF0000 the other studies use, so the CCI's row proves that it
    // takes its color from the study's own pen.
    cci.style.m_penColor = 0x00FF00;
    chart.Load(bars, 80);
    // Row values are read at bar 70, with bar 60 as the anchor they are compared with. The CCI's
    // row must read output 1, since output 0 is its average.
    ExpectReportRows(chart, {&rsi, &stochastic, &wpr, &cci}, 70, 60,
                     {{"RSI", 2, *rsi.GetOutput(0), 0xFF0000},
                      {"%K", 4, *stochastic.GetOutput(0), 0xFF0000},
                      {"%D", 4, *stochastic.GetOutput(1), 0x0000FF},
                      {"W%R", 102, *wpr.GetOutput(0), 0xFF0000},
                      {"CCI", 4, *cci.GetOutput(1), 0x00FF00}});
    EXPECT_EQ(rsi.GetValueFormat(), 2);
    // No anchor: no comparison value. A bar past the values, or the flag
    // off: no row.
    CReportTable& table = chart.Data().reportTable;
    // Rewinding drops the rows added above, so the cursor counts only what follows.
    table.Rewind();
    // INT_MAX stands for no anchor. The row is still added, and only its prior value is missing.
    rsi.AddReportRows(70, INT_MAX, chart.Data());
    ASSERT_EQ(table.GetCursor(), 1);
    EXPECT_TRUE(IsNoValue(table.GetRow(0).prior));
    // With 80 bars loaded the last index is 79, so bar 80 has no value. This call and the one with
    // the flag off must both leave the cursor at 1, which the single check at the end covers.
    rsi.AddReportRows(80, 60, chart.Data());
    rsi.report = 0;
    rsi.AddReportRows(70, 60, chart.Data());
    EXPECT_EQ(table.GetCursor(), 1);
}

// Level lines start at the pane's left edge; Williams %R draws its levels
// mirrored below zero when not inverted.
TEST_F(BoundedOscillators, LevelsDrawByModeAndWilliamsRMirrorsThem) {
    auto& rsi = chart.Add<CStudyRSI>(0, &chart.Root());
    auto& plain = chart.Add<CStudyWilliamsR>(0, &chart.Root());
    plain.inverted = 0;
    plain.levels.mode = LevelDisplay::kLines;
    chart.Load(bars, 80);
    DrawingRig rig(chart);
    // Drawing is recorded as text, one line per call. Keeping the moves to x = 0 picks out the
    // level lines from everything else the study draws.
    const auto levelRows = [&](CStudy& study) {
        std::vector<std::string> rows;
        for (const std::string& line : rig.Draw(study))
            if (line.starts_with("MoveTo(0,")) rows.push_back(line);
        return rows;
    };
    // The expected y comes from the study's own plot context, not from a fixed pixel number, so
    // the test does not depend on the pane's size. It is asked for after drawing, when the study's
    // range is up to date.
    const auto rowOf = [&](const CStudy& study, double value) {
        const auto ctx =
            StudyPlotContext(study, rig.Context(), rig.PaneRect(), rig.Scale(), rig.TimeScale());
        return "MoveTo(0," + std::to_string(ctx->ValueToY(value)) + ")";
    };
    const std::vector<std::string> mirrored = levelRows(plain);
    // The upper level is drawn first, here -20 before -80, just as the RSI below draws 70 before
    // 30. The exact comparison also rules out a third line at the left edge.
    EXPECT_EQ(mirrored, (std::vector<std::string>{rowOf(plain, -20.0), rowOf(plain, -80.0)}));
    // Modes 3 and 4 draw the two level lines. Mode 0 shows no levels and mode 5 is the shading,
    // and neither makes a move from the left edge. The range must be set in every mode, as it does
    // not depend on the levels.
    for (const int32_t mode : {0, 3, 4, 5}) {
        SCOPED_TRACE(mode);
        rsi.levels.mode = mode;
        const std::vector<std::string> rows = levelRows(rsi);
        EXPECT_EQ(rsi.rangeMax, 100.0);
        const bool lines = mode == 3 || mode == 4;
        EXPECT_EQ(rows.size(), lines ? 2u : 0u);
        if (lines) {
            EXPECT_EQ(rows[0], rowOf(rsi, 70.0));
            EXPECT_EQ(rows[1], rowOf(rsi, 30.0));
        }
    }
    // A study with no values must draw nothing at all, not even its levels.
    CStudyRSI empty(nullptr, &chart.Data(), -1);
    EXPECT_TRUE(rig.Draw(empty).empty());
}

// The expected values are written out as numbers, so a changed default shows up here instead of
// silently changing every newly added study.
TEST_F(BoundedOscillators, DefaultsOfTheTable) {
    CStudyRSI rsi(nullptr, &chart.Data(), -1);
    CStudyStochastic stochastic(nullptr, &chart.Data(), -1);
    CStudyWilliamsR wpr(nullptr, &chart.Data(), -1);
    CStudyCCI cci(nullptr, &chart.Data(), -1);
    EXPECT_EQ(rsi.commandId, 32801);
    EXPECT_EQ(stochastic.commandId, 32812);
    EXPECT_EQ(wpr.commandId, 32835);
    EXPECT_EQ(cci.commandId, 32846);
    for (const CStudy* study : std::initializer_list<const CStudy*>{&rsi, &stochastic, &wpr, &cci})
        EXPECT_EQ(study->overlay, 0);
    EXPECT_EQ(rsi.levels.mode, 3);
    EXPECT_EQ(stochastic.levels.upperColor, 0x008000u);
    EXPECT_EQ(stochastic.levels.lowerColor, 0x000080u);
    EXPECT_EQ(wpr.levels.mode, 4);
    EXPECT_EQ(wpr.style.m_penWidth, 3);
    EXPECT_EQ(wpr.inverted, 1);
    EXPECT_EQ(cci.levels.lower, -100.0);
    EXPECT_EQ(rsi.GetColor(), 0xFF0000u);
    EXPECT_EQ(stochastic.GetColor(), 0xFF0000u);
    EXPECT_EQ(stochastic.dStyle.m_penColor, 0x0000FFu);
    // For these two the main output is not output 0: the stochastic's is %D, after %K, and the
    // CCI's comes after its average. A study placed on them reads this index.
    EXPECT_EQ(stochastic.MainOutputIndex(), 1);
    EXPECT_EQ(cci.MainOutputIndex(), 1);
    EXPECT_EQ(stochastic.GetValueFormat(), 4);
    EXPECT_EQ(wpr.GetValueFormat(), 102);
}

// No bars are loaded, since a record holds settings and not values. The lengths and the inverted
// flag differ from their defaults, so an item that was not written or not read would leave the
// default in the loaded study and fail.
TEST_F(BoundedOscillators, RecordsRoundTripWithTheirOwnItems) {
    const int32_t pane = chart.AddPane();
    auto& rsi = chart.Add<CStudyRSI>(pane, &chart.Root());
    rsi.length = 9;
    rsi.interval = kIntervalWeekly;
    // The order is mode, upper level, lower level, upper color, lower color. The halves in 75.5
    // and 25.5 would be lost if the levels were stored as whole numbers, and the two colors differ
    // so that a swap shows.
    rsi.levels = {LevelDisplay::kShading, 75.5, 25.5, 0x112233, 0x445566};
    rsi.style.m_penWidth = 2;
    rsi.scaleFlags = 3;
    auto& stochastic = chart.Add<CStudyStochastic>(pane, &chart.Root());
    stochastic.kLength = 8;
    stochastic.kSpeed = 2;
    stochastic.dLength = 4;
    stochastic.dStyle.m_penWidth = 3;
    auto& wpr = chart.Add<CStudyWilliamsR>(pane, &chart.Root());
    wpr.inverted = 0;
    wpr.length = 7;
    auto& cci = chart.Add<CStudyCCI>(pane, &chart.Root());
    cci.length = 11;

    CStudyRSI loadedRSI(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, rsi, loadedRSI);
    EXPECT_EQ(loadedRSI.length, 9);
    EXPECT_EQ(loadedRSI.interval, kIntervalWeekly);
    EXPECT_EQ(loadedRSI.levels.mode, LevelDisplay::kShading);
    EXPECT_EQ(loadedRSI.levels.upper, 75.5);
    EXPECT_EQ(loadedRSI.levels.lowerColor, 0x445566u);
    EXPECT_EQ(loadedRSI.style.m_penWidth, 2);
    EXPECT_EQ(loadedRSI.scaleFlags, 3);
    CStudyStochastic loadedStochastic(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, stochastic, loadedStochastic);
    EXPECT_EQ(loadedStochastic.kLength, 8);
    EXPECT_EQ(loadedStochastic.kSpeed, 2);
    EXPECT_EQ(loadedStochastic.dLength, 4);
    EXPECT_EQ(loadedStochastic.dStyle.m_penWidth, 3);
    CStudyWilliamsR loadedWPR(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, wpr, loadedWPR);
    EXPECT_EQ(loadedWPR.inverted, 0);
    EXPECT_EQ(loadedWPR.length, 7);
    CStudyCCI loadedCCI(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, cci, loadedCCI);
    EXPECT_EQ(loadedCCI.length, 11);
}

// The CCI's dialog offers any study's output; its input reference keeps the
// choice through a reload, where a layout without it falls back to the
// price study's "AvgHLC".
TEST_F(BoundedOscillators, ACCIOnMACDSurvivesAReload) {
    const int32_t pane = chart.AddPane();
    auto& macd = chart.Add<CStudyMACD>(pane, &chart.Root());
    auto& cci = chart.Add<CStudyCCI>(pane, &macd);
    chart.Load(bars, bars.Size());
    CStudyCCI loaded(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, cci, loaded);
    // After the round trip the input is already bound to the MACD on this chart, and index 0 is
    // its MACD line. The older record below is loaded by hand and has to be resolved in a step of
    // its own.
    EXPECT_EQ(loaded.GetInputStudy(), &macd);
    EXPECT_EQ(loaded.GetInput().outputIndex, 0);

    // The record as layouts held it before: no input reference.
    using S = CStudyCCI;
    // This record is put together from the same item helpers but without the input reference.
    // Saving the CCI through it writes its real id and settings, so only the input is missing on
    // loading.
    const StudyRecord older{
        StudyRecord::CommonItems::kAll,
        JoinItems({{oscillator_levels::ModeItem<S>(), record::Length(S::kTagLength, &S::length)},
                   oscillator_levels::ValueItems<S>()}),
        {record::Member(&S::style), record::ValueScale(), record::Tools()}};
    TempFolder folder("cci_record");
    const std::string path = folder.PathOf("older.bin");
    {
        // The block ends the writing file's life before the same path is opened for reading.
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        older.Save(cci, file);
    }
    CStudyCCI fromOlder(nullptr, &chart.Data(), -1);
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
        fromOlder.Load(file);
        // A missing input reference is not a read error. The study loads normally and its input is
        // settled by ResolveInput, which falls back to the price study.
        EXPECT_FALSE(file.HasError());
    }
    EXPECT_EQ(fromOlder.studyId, cci.studyId);
    fromOlder.ResolveInput(chart.InputsForLoading());
    EXPECT_EQ(fromOlder.GetInputStudy(), &chart.Root());
    EXPECT_EQ(fromOlder.GetInput().outputIndex, CStudyBars::kAverage);
}

// RSI, Stochastic and Williams %R in a MACD's pane read the MACD line and
// keep it through a reload; a record without the input reference (as
// layouts held them before) reads the price study's close, as it always
// did.
TEST_F(BoundedOscillators, OscillatorsOnMACDSurviveAReload) {
    const int32_t pane = chart.AddPane();
    auto& macd = chart.Add<CStudyMACD>(pane, &chart.Root());
    std::vector<CStudy*> saved{&chart.Add<CStudyRSI>(pane, &macd),
                               &chart.Add<CStudyStochastic>(pane, &macd),
                               &chart.Add<CStudyWilliamsR>(pane, &macd)};
    chart.Load(bars, bars.Size());
    // The index follows the order of the saved list: 0 is the RSI, 1 the stochastic and the rest
    // Williams %R. A study must be loaded into an object of its own class, so changing one order
    // means changing the other.
    const auto loadable = [&](int32_t i) -> std::unique_ptr<CStudy> {
        switch (i) {
            case 0:
                return std::make_unique<CStudyRSI>(nullptr, &chart.Data(), -1);
            case 1:
                return std::make_unique<CStudyStochastic>(nullptr, &chart.Data(), -1);
            default:
                return std::make_unique<CStudyWilliamsR>(nullptr, &chart.Data(), -1);
        }
    };
    TempFolder folder("oscillator_records");
    const std::string path = folder.PathOf("older.bin");
    {
        // The record's items alone: each group after them is missing.
        CTaggedFile file;
        // The file holds just a study id inside two nested groups, nothing specific to one class,
        // so a single file serves all three studies. Each BeginGroup needs its EndGroup, inner
        // group first.
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        file.BeginGroup();
        file.BeginGroup();
        file.WriteInt(CStudy::kTagStudyId, 7);
        file.EndGroup();
        file.EndGroup();
    }
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(TitleOf(*saved[i]));
        EXPECT_EQ(saved[i]->GetInput().outputIndex, 0);
        std::unique_ptr<CStudy> loaded = loadable(i);
        ExpectSaveLoadRoundTrip(chart, *saved[i], *loaded);
        EXPECT_EQ(loaded->GetInputStudy(), &macd);
        EXPECT_EQ(loaded->GetInput().outputIndex, 0);

        std::unique_ptr<CStudy> older = loadable(i);
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
        older->Load(file);
        EXPECT_FALSE(file.HasError());
        // The id 7 shows that the record was really read. Without this check a load that read
        // nothing would look the same, since the defaults also end up at the price study's close.
        EXPECT_EQ(older->studyId, 7);
        older->ResolveInput(chart.InputsForLoading());
        EXPECT_EQ(older->GetInputStudy(), &chart.Root());
        EXPECT_EQ(older->GetInput().outputIndex, CStudyBars::kClose);
    }
}

using BoundedOscillatorDialogs = BoundedOscillators;

// The band list shows modes 0, 3, 4, 5 as 0-3 and stores them back; the
// interval goes in as its text and comes back as its code.
TEST_F(BoundedOscillatorDialogs, TheRSIDialogEditsLevelsAndInterval) {
    auto& rsi = chart.Add<CStudyRSI>(0, &chart.Root());
    rsi.levels.mode = LevelDisplay::kShading;
    // The function acts as the user: it runs while EditProperties has the dialog open. The driver
    // therefore has to exist before that call.
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "RSI");
        EXPECT_EQ(c.GetText(kLength), "14");
        EXPECT_EQ(c.GetCurSel(ids::kBandDisplay), 3);
        EXPECT_EQ(c.GetText(ids::kUpperBand), "70");
        EXPECT_EQ(c.GetText(ids::kLowerBand), "30");
        EXPECT_EQ(c.GetText(kInterval), "*(Default)");
        // The 0 typed as length is raised to 1 on OK, without a message. The mode is left
        // untouched, to show that OK writes back the same mode for shading it was shown with.
        c.Type(kLength, "0");
        c.Type(ids::kUpperBand, "80");
        c.Type(kInterval, "Weekly");
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(rsi), dialogs::kIdOk);
    EXPECT_EQ(rsi.length, 1);
    EXPECT_EQ(rsi.levels.mode, LevelDisplay::kShading);
    EXPECT_EQ(rsi.levels.upper, 80.0);
    EXPECT_EQ(rsi.interval, kIntervalWeekly);

    // List positions 0, 1, 2, 3 store modes 0, 3, 4, 5, so every position but the first is off by
    // 2. Modes 1 and 2 cannot be chosen in the list.
    for (const int32_t index : {0, 1, 2, 3}) {
        DialogDriver pick([&](FakeControls& c) {
            c.Select(ids::kBandDisplay, index);
            c.Click(dialogs::kIdOk);
        });
        EXPECT_EQ(chart.EditProperties(rsi), dialogs::kIdOk);
        EXPECT_EQ(rsi.levels.mode, index == 0 ? 0 : index + 2);
    }
}

// One function serves two dialogs here, the study's own and the line dialog that opens from it.
// EditLineThickness deals with the line dialog and returns true, so the checks below it run only
// for the study's dialog.
TEST_F(BoundedOscillatorDialogs, TheStochasticDialogEditsLengthsAndBothLines) {
    auto& stochastic = chart.Add<CStudyStochastic>(0, &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        if (EditLineThickness(c, "4")) return;
        EXPECT_EQ(c.GetCaption(), "Stochastic");
        EXPECT_EQ(c.GetText(CDlgPropStochastic::kKLength), "14");
        EXPECT_EQ(c.GetText(CDlgPropStochastic::kKSpeed), "1");
        EXPECT_EQ(c.GetText(CDlgPropStochastic::kDLength), "3");
        // 1001 is one above the limit. OK must then show the message and keep the dialog open, so
        // the value can be corrected and OK clicked again.
        c.Type(CDlgPropStochastic::kDLength, "1001");
        c.Click(dialogs::kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Type(CDlgPropStochastic::kDLength, "5");
        c.Type(CDlgPropStochastic::kKSpeed, "3");
        // The second sample belongs to %D. The thickness of 4 must end up in dStyle, while kStyle
        // keeps its width of 1.
        c.Click(ids::kSecondSampleEdit);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(stochastic), dialogs::kIdOk);
    EXPECT_EQ(driver.service.messages,
              std::vector<std::string>{"Please enter an integer between 1 and 1000."});
    EXPECT_EQ(stochastic.kSpeed, 3);
    EXPECT_EQ(stochastic.dLength, 5);
    EXPECT_EQ(stochastic.dStyle.m_penWidth, 4);
    EXPECT_EQ(stochastic.kStyle.m_penWidth, 1);
}

TEST_F(BoundedOscillatorDialogs, TheWilliamsRDialogInvertsAndCancelChangesNothing) {
    auto& wpr = chart.Add<CStudyWilliamsR>(0, &chart.Root());
    // The same edits are made three times and only the way out differs. Cancel and Remove must
    // leave the study as it was, which is also why the box is found checked again on each pass. OK
    // comes last because it changes the study.
    for (const int32_t ending : {dialogs::kIdCancel, dialogs::kIdRemove, dialogs::kIdOk}) {
        DialogDriver driver([&](FakeControls& c) {
            EXPECT_EQ(c.GetCaption(), "Williams %R");
            EXPECT_EQ(c.GetCheck(CDlgPropWilliamsR::kInverted), 1);
            c.Click(CDlgPropWilliamsR::kInverted);
            c.Type(kLength, "21");
            c.Click(dialogs::kIdScaleLeft);
            c.Click(ending);
        });
        EXPECT_EQ(chart.EditProperties(wpr), ending);
        if (ending == dialogs::kIdOk) break;
        EXPECT_EQ(wpr.inverted, 1);
        EXPECT_EQ(wpr.length, 14);
        EXPECT_EQ(wpr.scaleFlags, CStudy::kScaleRight);
    }
    EXPECT_EQ(wpr.inverted, 0);
    EXPECT_EQ(wpr.length, 21);
    // Clicking the left scale adds it to the right one instead of replacing it, so both flags are
    // set.
    EXPECT_EQ(wpr.scaleFlags, CStudy::kScaleRight | CStudy::kScaleLeft);
}

// The input list is fetched the way the dialog gets it, so positions found in it can be compared
// with the selection in the source box and used to pick another entry.
TEST_F(BoundedOscillatorDialogs, TheCCIDialogRebindsTheInput) {
    const int32_t pane = chart.AddPane();
    auto& macd = chart.Add<CStudyMACD>(pane, &chart.Root());
    auto& cci = chart.Add<CStudyCCI>(pane, &chart.Root());
    chart.Load(bars, 60);
    const CStudyInputList inputs = chart.InputsForDialog(cci);
    const int32_t average = inputs.IndexOf(&chart.Root(), CStudyBars::kAverage);
    const int32_t signal = inputs.IndexOf(&macd, 1);
    // Output 1 of the MACD must be in the list. Asserting it keeps -1 from being passed to Select
    // as if it were a position.
    ASSERT_GE(signal, 0);
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "CCI");
        EXPECT_EQ(c.GetCurSel(ids::kSource), average);
        EXPECT_EQ(c.GetCurSel(ids::kBandDisplay), 2);
        EXPECT_EQ(c.GetText(ids::kLowerBand), "-100");
        c.Select(ids::kSource, signal);
        c.Type(kLength, "14");
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(cci), dialogs::kIdOk);
    EXPECT_EQ(cci.GetInputStudy(), &macd);
    // The title shows both edits at once: the input's name is now that of the signal line, not of
    // the MACD line, and the length is 14 instead of 20.
    EXPECT_EQ(TitleOf(cci), "CCI(Signal(9),14)");
}

}  // namespace
