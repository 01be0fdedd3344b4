// MACD, DMA Osc, ROC/MOM and ROCAdj/MOMAdj: the series math they show, the
// DMA oscillator's rules, their minimum bars, titles, formats, intervals,
// drawing, ranges, rows, records, script sources and dialogs.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/base/tests/temp_folder.h"
#include "platform/ui/gdi/recording_context.h"
#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/core/math/macd.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_dma_osc.h"
#include "plotmere/dialogs/studies/dlg_prop_macd.h"
#include "plotmere/dialogs/studies/dlg_prop_roc.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/studies/momentum/dma_oscillator.h"
#include "plotmere/studies/momentum/study_dma_osc.h"
#include "plotmere/studies/momentum/study_macd.h"
#include "plotmere/studies/momentum/study_roc.h"
#include "plotmere/studies/momentum/study_roc_adj.h"
#include "plotmere/studies/sources/script_dma_osc_source.h"
#include "plotmere/studies/sources/script_macd_source.h"
#include "plotmere/studies/sources/script_roc_adj_source.h"
#include "plotmere/studies/sources/script_roc_source.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_bars_needed.h"
#include "plotmere/studies/testing/expect_interval_chain.h"
#include "plotmere/studies/testing/expect_report_rows.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/scratch_series.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

namespace ui = platform::ui;
// Short names for the offset box and its spin button, whose ids the DMA oscillator and ROC dialog
// tests below share.
constexpr int32_t kMomentumOscillatorStudiesOffset = dialogs::property_ids::kOffset;
constexpr int32_t kOffsetSpin = dialogs::property_ids::kOffsetSpin;

using MomentumOscillators = StudyTestWithBars<120, 33>;

// Loads one set of bars into every study and then calls the series functions directly on the same
// prices. The literal lengths in those calls, such as 12, 26, 9 and 18, are settings the studies
// were not given here, so the test pins their defaults as well as their math.
TEST_F(MomentumOscillators, EachShowsItsSeriesFunctions) {
    auto& macd = chart.Add<CStudyMACD>(0, &chart.Root());
    auto& roc = chart.Add<CStudyROC>(0, &chart.Root());
    auto& mom = chart.Add<CStudyROC>(0, &chart.Root());
    mom.mode = CStudyROC::kMomentum;
    mom.length = 7;
    auto& adjusted = chart.Add<CStudyROCAdj>(0, &chart.Root());
    adjusted.offset = 3;
    auto& momAdjusted = chart.Add<CStudyROCAdj>(0, &chart.Root());
    momAdjusted.mode = CStudyROC::kMomentum;
    auto& dma = chart.Add<CStudyDMAOsc>(0, &chart.Root());
    // The two filters differ so that a mix-up of the buy and the sell side changes the marks and
    // fails the comparison below.
    dma.buyFilter = 3;
    dma.sellFilter = 2;
    chart.Load(bars, bars.Size());
    const int32_t n = bars.Size();

    ScratchSeries macdLine(n), signal(n), diff(n);
    ScratchSeries fast(n), slow(n);
    // The last two series are the fast and slow averages the function works in. The study shows
    // them as outputs 3 and 4, after line, signal and difference, so the array below follows the
    // order of the outputs.
    CalcMACDSeries(Price(CStudyBars::kClose), macdLine, &signal, &diff, fast, slow, 0, 12, 26, 9);
    const CSeries* expected[] = {&macdLine, &signal, &diff, &fast, &slow};
    for (int32_t i = 0; i < 5; ++i) ExpectSameSeries(*expected[i], *macd.GetOutput(i));

    ExpectMatchesMath(*roc.GetOutput(0),
                      [&](CSeries& out) { CalcROCSeries(Price(CStudyBars::kClose), out, 0, 18); });
    ExpectMatchesMath(*mom.GetOutput(0), [&](CSeries& out) {
        CalcMomentumSeries(Price(CStudyBars::kClose), out, 0, 7);
    });
    // ROCAdj works in two steps: a rate of change over one bar, kept in output 2, then an
    // exponential average of it in output 0. The offset of 3 belongs to the average alone, so the
    // raw series is compared unshifted.
    ScratchSeries raw(n);
    CalcROCSeries(Price(CStudyBars::kClose), raw, 0, 1);
    ExpectSameSeries(raw, *adjusted.GetOutput(2));
    ExpectMatchesMath(*adjusted.GetOutput(0),
                      [&](CSeries& out) { CalcEMASeries(raw, out, 0, 21, 3); });
    // In momentum mode the first step is the plain one-bar change instead of the rate. This study
    // keeps its default offset, which is why the average is taken with offset 0.
    ScratchSeries change(n);
    CalcMomentumSeries(Price(CStudyBars::kClose), change, 0, 1);
    ExpectMatchesMath(*momAdjusted.GetOutput(0),
                      [&](CSeries& out) { CalcEMASeries(change, out, 0, 21, 0); });

    ExpectMatchesMath(*dma.GetOutput(2),
                      [&](CSeries& out) { CalcSMASeries(Price(CStudyBars::kHigh), out, 0, 6, 4); });
    ExpectMatchesMath(*dma.GetOutput(3),
                      [&](CSeries& out) { CalcSMASeries(Price(CStudyBars::kLow), out, 0, 6, 4); });
    ScratchSeries oscillator(n), marks(n);
    // The averages passed in are the study's own outputs 2 and 3, already checked against the
    // moving average functions just above. A mismatch from here on therefore lies in the
    // oscillator or its filters, not in the averages.
    CalcDMAOscillator(Price(CStudyBars::kClose), *dma.GetOutput(2), *dma.GetOutput(3), oscillator,
                      &marks, 0, 3, 2);
    ExpectSameSeries(oscillator, *dma.GetOutput(0));
    ExpectSameSeries(marks, *dma.GetOutput(1));
    // Equal mark series prove little if every mark is neutral, so the bars must also give at least
    // one buy and one sell with these filters.
    int32_t buys = 0;
    int32_t sells = 0;
    for (int32_t i = 0; i < n; ++i) {
        buys += marks.GetValue(i) == CStudyDMAOsc::kBuy;
        sells += marks.GetValue(i) == CStudyDMAOsc::kSell;
    }
    EXPECT_GT(buys, 0);
    EXPECT_GT(sells, 0);
}

// Builds the same mix of studies for a run fed by ticks and for a full calculation and expects
// equal outputs. It starts from 30 bars and compares at intervals of 17, so the studies pass
// through the stage where some have too few bars.
TEST_F(MomentumOscillators, AllFollowTicksOnTheChartsBarsAndWeeklyOnDaily) {
    ExpectIncrementalEqualsFull(router, bars,
                                [](FakeChart& c) {
                                    // Lets the chart supply bars of other intervals, which the
                                    // weekly studies further down read.
                                    c.ServeOtherIntervals();
                                    CStudy& root = c.Root();
                                    const int32_t pane = c.AddPane();
                                    auto& macd = c.Add<CStudyMACD>(pane, &root);
                                    macd.fast = 5;
                                    macd.slow = 9;
                                    macd.signal = 4;
                                    auto& dma = c.Add<CStudyDMAOsc>(pane, &root);
                                    dma.buyFilter = 3;
                                    dma.sellFilter = 2;
                                    c.Add<CStudyROC>(pane, &root);
                                    // The input here is another study rather than the price bars,
                                    // so a tick has to pass through the MACD before this one can
                                    // follow it.
                                    c.Add<CStudyROC>(pane, &macd).mode = CStudyROC::kMomentum;
                                    auto& adjusted = c.Add<CStudyROCAdj>(pane, &root);
                                    // An offset of 70 reaches past the 64 spare slots of a series,
                                    // so the tick path is also tried where the shifted values need
                                    // more room than the spare slots give.
                                    adjusted.offset = 70;
                                    adjusted.length = 5;
                                    c.Add<CStudyROCAdj>(pane, &root).mode = CStudyROC::kMomentum;
                                    // Weekly: each on the weekly bars.
                                    auto& weeklyMACD = c.Add<CStudyMACD>(pane, &root);
                                    weeklyMACD.interval = kIntervalWeekly;
                                    // The weekly studies get short lengths because weeks are far
                                    // fewer than days. With the default 12, 26, 9 the MACD waits
                                    // for 35 bars, which would be 35 weeks here.
                                    weeklyMACD.fast = 3;
                                    weeklyMACD.slow = 5;
                                    weeklyMACD.signal = 2;
                                    auto& weeklyDMA = c.Add<CStudyDMAOsc>(pane, &root);
                                    weeklyDMA.interval = kIntervalWeekly;
                                    weeklyDMA.length = 3;
                                    weeklyDMA.offset = 2;
                                    weeklyDMA.buyFilter = 2;
                                    auto& weeklyROC = c.Add<CStudyROC>(pane, &root);
                                    weeklyROC.interval = kIntervalWeekly;
                                    weeklyROC.length = 4;
                                    auto& weeklyAdjusted = c.Add<CStudyROCAdj>(pane, &root);
                                    weeklyAdjusted.interval = kIntervalWeekly;
                                    weeklyAdjusted.length = 4;
                                    weeklyAdjusted.offset = 2;
                                    // A weekly study on the MACD's signal.
                                    auto& onSignal = c.Add<CStudyROC>(pane, &macd);
                                    onSignal.interval = kIntervalWeekly;
                                    onSignal.length = 2;
                                },
                                {.initialBars = 30, .checkEvery = 17});
}

// On weekly bars of their own the studies compute on the weekly bars and
// show each week's value on its days; a study on the MACD's signal reads the
// signal of the MACD's source, as a weekly chart would.
TEST_F(MomentumOscillators, WeeklyOnDailyIsTheStudyOnTheWeeklyBars) {
    chart.ServeOtherIntervals();
    const int32_t pane = chart.AddPane();
    auto& macd = chart.Add<CStudyMACD>(pane, &chart.Root());
    macd.interval = kIntervalWeekly;
    macd.fast = 3;
    macd.slow = 6;
    macd.signal = 3;
    auto& dma = chart.Add<CStudyDMAOsc>(pane, &chart.Root());
    dma.interval = kIntervalWeekly;
    dma.length = 3;
    dma.offset = 2;
    auto& roc = chart.Add<CStudyROC>(pane, &chart.Root());
    roc.interval = kIntervalWeekly;
    roc.length = 3;
    auto& adjusted = chart.Add<CStudyROCAdj>(pane, &chart.Root());
    adjusted.interval = kIntervalWeekly;
    adjusted.length = 3;
    adjusted.offset = 2;
    // This MACD stays on the chart's own interval and serves only as the input of the weekly study
    // below, which has to see it as if it had been computed on weekly bars.
    auto& dailyMACD = chart.Add<CStudyMACD>(pane, &chart.Root());
    dailyMACD.fast = 3;
    dailyMACD.slow = 6;
    dailyMACD.signal = 3;
    auto& onSignal = chart.Add<CStudyROC>(pane, &dailyMACD);
    // The list is taken after the MACD has been added, since the MACD's signal, output 1, has to
    // be found in it. Assigning by list index picks both the study and which of its outputs is
    // read.
    CStudyInputList inputs = chart.InputsForLoading();
    ASSERT_TRUE(onSignal.SetInputFromList(inputs, inputs.IndexOf(&dailyMACD, 1)));
    onSignal.interval = kIntervalWeekly;
    onSignal.length = 2;
    chart.Load(bars, bars.Size());

    // A second chart whose own bars are weekly supplies the expected values. Its studies repeat
    // the lengths and offsets set above but leave the interval alone, so they compute directly on
    // their chart's bars.
    FakeChart weeklyChart(router, kIntervalWeekly);
    CStudy& root = weeklyChart.Root();
    auto& wMACD = weeklyChart.Add<CStudyMACD>(0, &root);
    wMACD.fast = 3;
    wMACD.slow = 6;
    wMACD.signal = 3;
    auto& wDMA = weeklyChart.Add<CStudyDMAOsc>(0, &root);
    wDMA.length = 3;
    wDMA.offset = 2;
    auto& wROC = weeklyChart.Add<CStudyROC>(0, &root);
    wROC.length = 3;
    auto& wAdjusted = weeklyChart.Add<CStudyROCAdj>(0, &root);
    wAdjusted.length = 3;
    wAdjusted.offset = 2;
    auto& wOnSignal = weeklyChart.Add<CStudyROC>(0, &wMACD);
    CStudyInputList weeklyInputs = weeklyChart.InputsForLoading();
    ASSERT_TRUE(wOnSignal.SetInputFromList(weeklyInputs, weeklyInputs.IndexOf(&wMACD, 1)));
    wOnSignal.length = 2;
    weeklyChart.Load(FoldToInterval(bars, kIntervalWeekly), bars.Size());

    // The working outputs are the weekly chart's studies, bar for bar.
    ExpectSameSeries(*wMACD.GetOutput(0), *macd.GetOutput(5));
    ExpectSameSeries(*wMACD.GetOutput(1), *macd.GetOutput(6));
    ExpectSameSeries(*wMACD.GetOutput(2), *macd.GetOutput(7));
    ExpectSameSeries(*wDMA.GetOutput(0), *dma.GetOutput(4));
    ExpectSameSeries(*wDMA.GetOutput(1), *dma.GetOutput(5));
    // The index of the first working output depends on the study. ROC and ROCAdj have theirs at 1,
    // the MACD's begin at 5 after its five daily series, and the DMA oscillator's at 4 after its
    // oscillator, signal and two averages.
    ExpectSameSeries(*wROC.GetOutput(0), *roc.GetOutput(1));
    ExpectSameSeries(*wAdjusted.GetOutput(0), *adjusted.GetOutput(1));
    ExpectSameSeries(*wOnSignal.GetOutput(0), *onSignal.GetOutput(1));

    // The folded weeks are needed again here to tell which daily bars belong to which weekly
    // value. Each of those days must show its week's value.
    const SyntheticBars weeks = FoldToInterval(bars, kIntervalWeekly);
    ExpectEachPeriodOnItsBars(*macd.GetOutput(1), bars, *wMACD.GetOutput(1), weeks);
    ExpectEachPeriodOnItsBars(*dma.GetOutput(1), bars, *wDMA.GetOutput(1), weeks);
    ExpectEachPeriodOnItsBars(*adjusted.GetOutput(0), bars, *wAdjusted.GetOutput(0), weeks);
    // The weekly interval is added as a suffix. The DMA title includes the offset as its second
    // number, while the ROCAdj title leaves its offset of 2 out.
    EXPECT_EQ(TitleOf(macd), "MACD(Close,3,6,3)-Weekly");
    EXPECT_EQ(TitleOf(dma), "DMAOsc(3,2)-Weekly");
    EXPECT_EQ(TitleOf(roc), "ROC(Close,3)-Weekly");
    EXPECT_EQ(TitleOf(adjusted), "ROCAdj(Close,3)-Weekly");
    // The cast gives null for any other class, so this proves that the chain holds a MACD source,
    // which recomputes the signal on weekly bars instead of sampling the daily one.
    EXPECT_NE(dynamic_cast<const CScriptMACDSource*>(onSignal.GetScriptSources()[1].get()),
              nullptr);
}

// Each study on the weekly chain of a study on it becomes its source.
TEST_F(MomentumOscillators, EachBecomesItsScriptSourceInAnIntervalChain) {
    chart.ServeOtherIntervals();
    auto& dma = chart.Add<CStudyDMAOsc>(0, &chart.Root());
    auto& roc = chart.Add<CStudyROC>(0, &chart.Root());
    roc.length = 4;
    auto& adjusted = chart.Add<CStudyROCAdj>(0, &chart.Root());
    adjusted.length = 4;
    adjusted.offset = 2;
    // The order of the loop below fixes the indexes used at the end: 0 is the study on the DMA
    // oscillator, 1 the one on ROC and 2 the one on ROCAdj.
    std::vector<IntervalAverageStudy*> weekly;
    for (CStudy* study : std::initializer_list<CStudy*>{&dma, &roc, &adjusted})
        weekly.push_back(&chart.Add<IntervalAverageStudy>(0, study, 2, kIntervalWeekly));
    chart.Load(bars, bars.Size());

    FakeChart weeklyChart(router, kIntervalWeekly);
    CStudy& root = weeklyChart.Root();
    // The DMA oscillator keeps its defaults on both charts. The changed lengths and offset of ROC
    // and ROCAdj must be repeated here, or the two charts would compute different things.
    auto& wDMA = weeklyChart.Add<CStudyDMAOsc>(0, &root);
    auto& wROC = weeklyChart.Add<CStudyROC>(0, &root);
    wROC.length = 4;
    auto& wAdjusted = weeklyChart.Add<CStudyROCAdj>(0, &root);
    wAdjusted.length = 4;
    wAdjusted.offset = 2;
    weeklyChart.Load(FoldToInterval(bars, kIntervalWeekly), bars.Size());

    // The template argument names the source class each study is expected to become, and the
    // weekly chart's output gives the values that must be read through it.
    ExpectReadsThroughSource<CScriptDMAOscSource>(*weekly[0], *wDMA.GetOutput(0));
    ExpectReadsThroughSource<CScriptROCSource>(*weekly[1], *wROC.GetOutput(0));
    ExpectReadsThroughSource<CScriptROCAdjSource>(*weekly[2], *wAdjusted.GetOutput(0));
}

// Bars with a close and highs and lows set by hand, one a day.
SyntheticBars HandBars(const std::vector<double>& close, double high, double low) {
    // The maker supplies the right number of bars, and the loop then overwrites their prices and
    // volume, so what the tests see depends only on the arguments.
    SyntheticBars hand = MakeSyntheticBars(static_cast<int32_t>(close.size()), 1);
    for (size_t i = 0; i < close.size(); ++i) {
        hand.open[i] = close[i];
        hand.close[i] = close[i];
        // High and low are the same on every bar and are not widened to hold the close, so a close
        // of 120 may stand over a high of 110. Their averages are then flat at 110 and 90 for any
        // length, and a test can put the close above, between or below them at will.
        hand.high[i] = high;
        hand.low[i] = low;
        hand.volume[i] = 100;
    }
    return hand;
}

// Averages of 110 and 90 (length 1, offset 1): a close above 110 is a buy,
// below 90 a sell, on or between the averages neutral with no oscillator;
// with filter 3 a buy shows on the third bar in a row above. A price of 0 or
// less is a missing bar, not a logarithm.
TEST_F(MomentumOscillators, TheDMAOscillatorsRules) {
    // The closes visit each rule in turn: four bars above, one exactly on the upper average, one
    // between, then runs below that are cut by 0 and by -5, and a single last bar above.
    const std::vector<double> close{100, 120, 120, 120, 120, 110, 100, 80, 80, 0, 80, 80, -5, 120};
    auto& dma = chart.Add<CStudyDMAOsc>(0, &chart.Root());
    dma.length = 1;
    dma.offset = 1;
    dma.buyFilter = 3;
    dma.sellFilter = 2;
    chart.Load(HandBars(close, 110, 90), static_cast<int32_t>(close.size()));
    const CSeries& oscillator = *dma.GetOutput(0);
    const CSeries& signal = *dma.GetOutput(1);
    ASSERT_EQ(signal.GetCount(), 14);
    ASSERT_EQ(oscillator.GetCount(), 14);
    // The averages reach one bar further than the prices because of the offset of 1: 14 bars give
    // 15 values. Oscillator and signal need a close as well, so they stop at 14.
    EXPECT_EQ(dma.GetOutput(2)->GetCount(), 15);
    // The oscillator is the difference of two scaled logarithms, about 0.038 for 120 over 110 and
    // about -0.051 for 80 under 90. It is written out in this form because the comparison below is
    // exact, and an equivalent formula could differ in the last bit.
    const double kUp =
        std::log2(120.0) * 0.30102999566398119523 - std::log2(110.0) * 0.30102999566398119523;
    const double kDown =
        std::log2(80.0) * 0.30102999566398119523 - std::log2(90.0) * 0.30102999566398119523;
    // Missing values are compared with EXPECT_EQ like the rest. That relies on kNoValue being
    // equal to itself, which a NaN would not be.
    const double none = kNoValue;
    const double wantOscillator[] = {none,  kUp,   kUp,  kUp,   kUp,   none, none,
                                     kDown, kDown, none, kDown, kDown, none, kUp};
    // Here 1 is a buy and 2 a sell. Bars 1 to 4 are above, so the buy appears at bars 3 and 4.
    // Bars 7 and 8 are below, giving a sell at 8. The missing price at bar 9 restarts the count,
    // so bars 10 and 11 give the next sell at 11 only. Bar 13 is a first bar above and stays
    // neutral.
    const double wantSignal[] = {0, 0, 0, 1, 1, 0, 0, 0, 2, 0, 0, 2, 0, 0};
    for (int32_t i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(oscillator.GetValue(i), wantOscillator[i]);
        EXPECT_EQ(signal.GetValue(i), wantSignal[i]);
    }
}

// A last bar that ticks from above the upper average to between the
// averages loses its oscillator value (and the filters then read it as
// none), as a full run gives it.
TEST_F(MomentumOscillators, ALastBarMovedBetweenTheAveragesLosesItsOscillator) {
    auto& dma = chart.Add<CStudyDMAOsc>(0, &chart.Root());
    dma.length = 1;
    dma.offset = 1;
    chart.Load(HandBars({100, 120, 120}, 110, 90), 3);
    // The value and the buy must be there before the tick, otherwise their absence afterwards
    // would not show that anything was removed.
    ASSERT_FALSE(IsNoValue(dma.GetOutput(0)->GetValue(2)));
    EXPECT_EQ(dma.GetOutput(1)->GetValue(2), CStudyDMAOsc::kBuy);
    // The new close of 100 lies between the averages, while high and low keep their 110 and 90.
    // The value written for 120 has to be cleared from the slot, not merely left unwritten, or the
    // old one would still be read.
    chart.SetLastBar(100, 110, 90, 100, 100);
    EXPECT_TRUE(IsNoValue(dma.GetOutput(0)->GetValue(2)));
    EXPECT_EQ(dma.GetOutput(1)->GetValue(2), CStudyDMAOsc::kNeutral);
}

// The DMA oscillator reads high and low by index: on an input without them
// it computes nothing.
TEST_F(MomentumOscillators, DMAOscOnAnInputWithoutHighAndLowComputesNothing) {
    auto& roc = chart.Add<CStudyROC>(0, &chart.Root());
    auto& dma = chart.Add<CStudyDMAOsc>(0, &roc);
    chart.Load(bars, bars.Size());
    // Makes sure the input itself has values, so that the empty outputs below come from the
    // missing high and low and not from an empty input.
    ASSERT_GT(roc.GetOutput(0)->GetCount(), 0);
    // Goes through every output the study has, so the averages and working series must be empty
    // too, not just the oscillator and its signal.
    for (int32_t i = 0; i < dma.GetOutputs().GetSize(); ++i)
        EXPECT_EQ(dma.GetOutput(i)->GetCount(), 0);
}

TEST_F(MomentumOscillators, EachWaitsForItsBars) {
    // The numbers follow from the settings. The MACD needs its slow length plus its signal length,
    // 26 + 9 = 35, and the DMA oscillator its length plus its offset, 6 + 4 = 10. ROCAdj needs
    // only its 21 bars, and the offset of 100 shows in the second number, 21 + 100 = 121.
    ExpectEachWaitsForItsBars(
        {
            {"MACD 12,26,9", AddOver<CStudyMACD>, 35, 35},
            {"DMA Osc 6,4", AddOver<CStudyDMAOsc>, 10, 10},
            {"ROC 18", AddOver<CStudyROC>, 18, 18},
            {"ROCAdj 21,100", AddWith<CStudyROCAdj>([](auto& s) { s.offset = 100; }), 21, 121},
        },
        bars);
}

// An offset past the 64 spare slots still holds every value it moves
// forward.
TEST_F(MomentumOscillators, ROCAdjKeepsAnOffsetBeyondTheSpareSlots) {
    auto& adjusted = chart.Add<CStudyROCAdj>(0, &chart.Root());
    adjusted.offset = 100;
    chart.Load(bars, bars.Size());
    const CSeries& out = *adjusted.GetOutput(0);
    // Each bar's average lands 100 places later, so the series ends 100 places past the last bar.
    // Index Size + 99 then holds the average of the last bar, the value that would be lost first
    // if the room were too small.
    ASSERT_EQ(out.GetCount(), bars.Size() + 100);
    EXPECT_FALSE(IsNoValue(out.GetValue(bars.Size() + 99)));
    ScratchSeries raw(bars.Size());
    CalcROCSeries(Price(CStudyBars::kClose), raw, 0, 1);
    // The expected series is reserved by hand because it needs room for the bars plus all 100
    // shifted places, with 64 spare slots on top.
    CSeries whole;
    whole.Reserve(bars.Size() + 100, 64);
    whole.ClearTail();
    CalcEMASeries(raw, whole, 0, 21, 100);
    ExpectSameSeries(whole, out);
}

// Creates both modes of ROC and ROCAdj side by side, since the mode changes the title, the name of
// the output, the value format and the name of the report row.
TEST_F(MomentumOscillators, TitlesFormatsAndRows) {
    auto& macd = chart.Add<CStudyMACD>(0, &chart.Root());
    auto& dma = chart.Add<CStudyDMAOsc>(0, &chart.Root());
    auto& roc = chart.Add<CStudyROC>(0, &chart.Root());
    auto& mom = chart.Add<CStudyROC>(0, &chart.Root());
    mom.mode = CStudyROC::kMomentum;
    auto& adjusted = chart.Add<CStudyROCAdj>(0, &chart.Root());
    auto& momAdjusted = chart.Add<CStudyROCAdj>(0, &chart.Root());
    momAdjusted.mode = CStudyROC::kMomentum;
    chart.Load(bars, 90);

    struct Case {
        // Held by reference so that each case asks the study itself. A CStudy member held by value
        // would cut off the derived part that makes the title and format.
        const CStudy& study;
        const char* title;
        const char* output;
        int32_t format;
    };
    // Title and output name agree except for the MACD: its title lists all three lengths, while
    // the line's name leaves out the signal length, which appears in the signal's own name,
    // Signal(9).
    const Case cases[] = {
        {macd, "MACD(Close,12,26,9)", "MACD(Close,12,26)", 4},
        {dma, "DMAOsc(6,4)", "DMAOsc(6,4)", 4},
        {roc, "ROC(Close,18)", "ROC(Close,18)", 102},
        {mom, "MOM(Close,18)", "MOM(Close,18)", 2},
        {adjusted, "ROCAdj(Close,21)", "ROCAdj(Close,21)", 102},
        {momAdjusted, "MOMAdj(Close,21)", "MOMAdj(Close,21)", 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.title);
        EXPECT_EQ(TitleOf(test.study), test.title);
        EXPECT_EQ(test.study.GetOutput(0)->GetName(), test.output);
        EXPECT_EQ(test.study.GetValueFormat(), test.format);
    }
    EXPECT_EQ(macd.GetOutput(1)->GetName(), "Signal(9)");
    EXPECT_EQ(dma.GetOutput(1)->GetName(), "DMAOSignal(6,4)");

    // Reads the rows at bar 80 with bar 70 for comparison. Rows come in the order of the studies,
    // and the MACD gives three of them. The DMA oscillator is left out because its row colours
    // change with its signals, which the next test covers.
    ExpectReportRows(chart, {&macd, &roc, &mom, &adjusted, &momAdjusted}, 80, 70,
                     {{"MACD", 4, *macd.GetOutput(0), 0xFF0000},
                      {"Sig", 4, *macd.GetOutput(1), 0xFF00FF},
                      {"Diff", 4, *macd.GetOutput(2), 0},
                      {"ROC", 102, *roc.GetOutput(0), 0},
                      {"MOM", 2, *mom.GetOutput(0), 0},
                      {"ROCAdj", 102, *adjusted.GetOutput(0), 0},
                      {"MOMAdj", 2, *momAdjusted.GetOutput(0), 0}});
}

// The DMA oscillator's row takes the colours of the signals at the bar and
// at the comparison bar, the oscillator colour where there is none.
TEST_F(MomentumOscillators, TheDMARowIsColouredByItsSignals) {
    // With the default filters a single bar is enough for a signal, so bars 1 to 4 read buy, buy,
    // sell, neutral against averages of 110 and 90.
    const std::vector<double> close{100, 120, 120, 80, 100, 100};
    auto& dma = chart.Add<CStudyDMAOsc>(0, &chart.Root());
    dma.length = 1;
    dma.offset = 1;
    // A colour unlike those of the signals, so that the fallback can be told apart in the row.
    dma.oscillatorColor = 0x123456;
    chart.Load(HandBars(close, 110, 90), 6);
    CReportTable& table = chart.Data().reportTable;
    struct Case {
        int32_t bar;
        int32_t second;
        ui::COLORREF first;
        ui::COLORREF prior;
    };
    // Bar 2 is a buy compared with the sell at bar 3, and bar 4 is neutral compared with the buy
    // at bar 1. INT_MAX lies past every bar, so there is no signal to compare with and the
    // oscillator colour must appear.
    const Case cases[] = {{2, 3, dma.buyColor, dma.sellColor},
                          {4, 1, dma.neutralColor, dma.buyColor},
                          {3, INT_MAX, dma.sellColor, 0x123456}};
    for (const Case& test : cases) {
        // Moves the cursor back to the start so that each case writes row 0 afresh. Without it the
        // rows would pile up and the cursor would pass 1 from the second case on.
        table.Rewind();
        dma.AddReportRows(test.bar, test.second, chart.Data());
        ASSERT_EQ(table.GetCursor(), 1);
        const CReportTable::Row& row = table.GetRow(0);
        EXPECT_EQ(row.name, "DMAO");
        EXPECT_EQ(row.valueColor, test.first);
        EXPECT_EQ(row.priorColor, test.prior);
    }
}

// The two flags choose the lines and the histogram; the range covers all
// three lines whatever is drawn, the labels only what is.
TEST_F(MomentumOscillators, MACDFlagsChooseWhatIsDrawnAndLabelled) {
    auto& macd = chart.Add<CStudyMACD>(0, &chart.Root());
    // Each part gets its own colour, because the drawing log is searched by colour to find out
    // which parts were drawn.
    macd.diffStyle.m_penColor = 0x00FF00;
    macd.zeroLineColor = 0x808080;
    chart.Load(bars, bars.Size());
    DrawingRig rig(chart);
    struct Case {
        int32_t histogram;
        int32_t lines;
        bool drawsLines;
    };
    // The lines disappear in one combination only, histogram on and lines with it off. When the
    // histogram is off the second flag has no effect and the lines are always drawn, as the last
    // two cases show.
    const Case cases[] = {{1, 1, true}, {1, 0, false}, {0, 0, true}, {0, 1, true}};
    const CSeries& diff = *macd.GetOutput(2);
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.histogram) + "," + std::to_string(test.lines));
        // The flags are changed without loading the bars again, so they have to take effect at
        // drawing time alone.
        macd.showHistogram = test.histogram;
        macd.linesWithHistogram = test.lines;
        const std::vector<std::string> log = rig.Draw(macd);
        // Compares only the start of each log entry, so text after the part searched for does not
        // matter.
        const auto selected = [&](const std::string& what) {
            for (const std::string& line : log)
                if (line.starts_with(what)) return true;
            return false;
        };
        EXPECT_TRUE(selected(SelectPenLine(0x808080)));
        EXPECT_EQ(selected(SelectPenLine(0xFF0000)), test.drawsLines);
        EXPECT_EQ(selected(SelectPenLine(0xFF00FF)), test.drawsLines);
        EXPECT_EQ(selected("SelectBrush(solid," + ui::ColorText(0x00FF00) + ")"),
                  test.histogram == 1);
        const int32_t first = rig.TimeScale().firstVisibleBar;
        // The visible range may run past the last computed value, so the loop stops at whichever
        // comes first. The check runs in the cases without a histogram too, because the range must
        // cover the difference even when it is not drawn.
        const int32_t last = std::min(rig.TimeScale().lastVisibleBar, diff.GetCount() - 1);
        for (int32_t i = first; i <= last; ++i) {
            if (IsNoValue(diff.GetValue(i))) continue;
            EXPECT_LE(diff.GetValue(i), macd.rangeMax);
            EXPECT_GE(diff.GetValue(i), macd.rangeMin);
        }
        int32_t labels = 0;
        for (int32_t i = 0; i < 3; ++i) {
            const bool labelled = i == 2 ? test.histogram == 1 : test.drawsLines;
            const CSeries& output = *macd.GetOutput(i);
            // A label shows the value at the last visible bar, or the last value of the series if
            // that ends sooner. An output without a value there gets no label and is not counted.
            const int32_t bar = std::min(rig.TimeScale().lastVisibleBar, output.GetCount() - 1);
            labels += labelled && !IsNoValue(output.GetValue(bar));
        }
        // Keeps the comparison below from passing with no labels at all. labelsInUse counts one
        // entry more than the labels of the outputs, hence the subtraction.
        EXPECT_GT(labels, 0);
        EXPECT_EQ(macd.valueScale.labelsInUse - 1, labels);
    }
    // A study built on its own, never added to the chart or loaded, has no values and must draw
    // nothing at all.
    CStudyMACD empty(nullptr, &chart.Data(), -1);
    EXPECT_TRUE(rig.Draw(empty).empty());
}

// The signal strips fill the pane behind every visible bar in its signal's
// colour; the oscillator shows as solid columns unless hidden.
TEST_F(MomentumOscillators, DMAOscDrawsStripsAndColumns) {
    auto& dma = chart.Add<CStudyDMAOsc>(0, &chart.Root());
    dma.oscillatorColor = 0x404040;
    chart.Load(bars, 60);
    DrawingRig rig(chart);
    // Draws the study anew on each call and keeps only the fills, so calling it again after a
    // setting has changed shows the effect of that change.
    const auto brushes = [&] {
        std::vector<std::string> found;
        for (const std::string& line : rig.Draw(dma))
            if (line.starts_with("SelectBrush") || line.starts_with("FillSolidRect"))
                found.push_back(line);
        return found;
    };
    const auto mentions = [](const std::vector<std::string>& lines, ui::COLORREF color) {
        for (const std::string& line : lines)
            if (line.find(ui::ColorText(color)) != std::string::npos) return true;
        return false;
    };
    const std::vector<std::string> shown = brushes();
    // The list must hold a single type for the loop to deduce it, so the literal needs its u
    // suffix to match the colours beside it. Finding all three signal colours also shows that the
    // visible bars include neutral, buy and sell.
    for (const ui::COLORREF color : {dma.neutralColor, dma.buyColor, dma.sellColor, 0x404040u})
        EXPECT_TRUE(mentions(shown, color)) << ui::ColorText(color);
    ui::RecordingContext& dc = rig.Context();
    EXPECT_EQ(dma.DrawBackground(dc, rig.PaneRect(), rig.Scale(), rig.TimeScale()), 0);
    dma.showOscillator = 0;
    EXPECT_FALSE(mentions(brushes(), 0x404040));
    CStudyDMAOsc empty(nullptr, &chart.Data(), -1);
    EXPECT_TRUE(rig.Draw(empty).empty());
}

// Checks the order of drawing through the pens selected: zero line, upper level, lower level, then
// the series itself. What is drawn later lies on top, so the series line is not hidden by the
// levels.
TEST_F(MomentumOscillators, ROCDrawsZeroLineLevelsAndLine) {
    auto& roc = chart.Add<CStudyROC>(0, &chart.Root());
    roc.zeroLineColor = 0x808080;
    roc.style.m_penColor = 0x00FF00;
    roc.levels = {LevelDisplay::kLines, 5.0, -5.0, 0x0000FF, 0xFF0000};
    chart.Load(bars, bars.Size());
    DrawingRig rig(chart);
    // The pens selected, leaving out the context's own put back after each.
    const auto pensOf = [&] {
        std::vector<std::string> pens;
        for (const std::string& line : rig.Draw(roc))
            if (line.starts_with("SelectPen") && line.find(ui::ColorText(0)) == std::string::npos)
                pens.push_back(line);
        return pens;
    };
    std::vector<std::string> pens = pensOf();
    // Stops the test before the indexes below could run past the end. More pens than four are
    // allowed.
    ASSERT_GE(pens.size(), 4u);
    EXPECT_EQ(pens[0], SelectPenLine(0x808080));
    EXPECT_EQ(pens[1], SelectPenLine(0x0000FF));
    EXPECT_EQ(pens[2], SelectPenLine(0xFF0000));
    EXPECT_EQ(pens[3], SelectPenLine(0x00FF00));
    // Without a colour the zero line is not drawn at all, so the upper level's pen moves up to
    // first place.
    roc.zeroLineColor = ui::kColorNone;
    pens = pensOf();
    EXPECT_EQ(pens[0], SelectPenLine(0x0000FF));
    // Form B: the range stays when nothing computed is visible.
    const double max = roc.rangeMax;
    roc.ComputeValueRange(500, 600);
    EXPECT_EQ(roc.rangeMax, max);
}

// Saves each study and loads it into a newly built one of the same class. The settings are moved
// off their defaults, because a field missing from the record would otherwise come back with the
// right value by chance.
TEST_F(MomentumOscillators, RecordsRoundTripWithTheirOwnItems) {
    const int32_t pane = chart.AddPane();
    auto& macd = chart.Add<CStudyMACD>(pane, &chart.Root());
    CStudyInputList inputs = chart.InputsForLoading();
    ASSERT_TRUE(macd.SetInputFromList(inputs, inputs.IndexOf(&chart.Root(), CStudyBars::kHigh)));
    macd.fast = 5;
    macd.slow = 35;
    macd.signal = 7;
    macd.showHistogram = 0;
    macd.linesWithHistogram = 0;
    macd.zeroLineColor = ui::kColorNone;
    macd.interval = kIntervalWeekly;
    macd.diffStyle.m_penWidth = 4;
    auto& dma = chart.Add<CStudyDMAOsc>(pane, &chart.Root());
    dma.length = 9;
    dma.offset = 3;
    dma.buyFilter = 4;
    dma.sellFilter = 5;
    dma.showOscillator = 0;
    dma.neutralColor = 0x111111;
    // The input is another study, so loading has to find that same MACD object in the chart again,
    // which is checked by its address further down.
    auto& roc = chart.Add<CStudyROC>(pane, &macd);
    roc.mode = CStudyROC::kMomentum;
    roc.levels = {LevelDisplay::kLinesAndShading, 3.5, -2.5, 1, 2};
    roc.zeroLineColor = 0x222222;
    auto& adjusted = chart.Add<CStudyROCAdj>(pane, &chart.Root());
    adjusted.offset = 250;
    adjusted.length = 8;

    // The receiving studies are built outside the chart with no input and an id of -1, so whatever
    // input they hold afterwards comes from the record.
    CStudyMACD loadedMACD(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, macd, loadedMACD);
    EXPECT_EQ(loadedMACD.GetInput().outputIndex, CStudyBars::kHigh);
    EXPECT_EQ(loadedMACD.slow, 35);
    EXPECT_EQ(loadedMACD.showHistogram, 0);
    EXPECT_EQ(loadedMACD.zeroLineColor, ui::kColorNone);
    EXPECT_EQ(loadedMACD.interval, kIntervalWeekly);
    EXPECT_EQ(loadedMACD.diffStyle.m_penWidth, 4);
    CStudyDMAOsc loadedDMA(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, dma, loadedDMA);
    EXPECT_EQ(loadedDMA.offset, 3);
    EXPECT_EQ(loadedDMA.sellFilter, 5);
    EXPECT_EQ(loadedDMA.neutralColor, 0x111111u);
    CStudyROC loadedROC(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, roc, loadedROC);
    EXPECT_EQ(loadedROC.GetInputStudy(), &macd);
    EXPECT_EQ(loadedROC.mode, CStudyROC::kMomentum);
    // A value of -2.5 has an exact binary form, so an exact comparison is fine after a round trip.
    EXPECT_EQ(loadedROC.levels.lower, -2.5);
    CStudyROCAdj loadedAdjusted(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, adjusted, loadedAdjusted);
    EXPECT_EQ(loadedAdjusted.offset, 250);
    EXPECT_EQ(loadedAdjusted.length, 8);
}

// Older layouts kept the MACD's input output as item 146 of the item group.
TEST_F(MomentumOscillators, AMACDTakesItem146AsItsInputOutput) {
    TempFolder folder("macd_record");
    const std::string path = folder.PathOf("older.bin");
    {
        // The writer lives in its own block, so it is gone before the same path is opened for
        // reading.
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        // The outer group is the study's record and the inner one its item group. Only three items
        // are written, leaving the loader to cope with everything else being absent.
        file.BeginGroup();
        file.BeginGroup();
        file.WriteInt(CStudy::kTagStudyId, 4);
        file.WriteInt(CStudy::kTagOldInputOutput, CStudyBars::kLow);
        file.WriteInt(CStudyMACD::kTagFast, 10);
        file.EndGroup();
        file.EndGroup();
    }
    CStudyMACD loaded(nullptr, &chart.Data(), -1);
    CTaggedFile file;
    ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
    loaded.Load(file);
    EXPECT_EQ(loaded.studyId, 4);
    EXPECT_EQ(loaded.fast, 10);
    // The record has no slow length, so the default of 26 must survive the load.
    EXPECT_EQ(loaded.slow, 26);
    // Loading alone does not connect the study; that needs the chart's list of inputs. The record
    // names no input study, so the chart's bars are taken, with the low chosen by the old item.
    loaded.ResolveInput(chart.InputsForLoading());
    EXPECT_EQ(loaded.GetInputStudy(), &chart.Root());
    EXPECT_EQ(loaded.GetInput().outputIndex, CStudyBars::kLow);
}

TEST_F(MomentumOscillators, DefaultsOfTheTable) {
    CStudyMACD macd(nullptr, &chart.Data(), -1);
    CStudyDMAOsc dma(nullptr, &chart.Data(), -1);
    CStudyROC roc(nullptr, &chart.Data(), -1);
    CStudyROCAdj adjusted(nullptr, &chart.Data(), -1);
    // The ids are written as plain numbers rather than constants, so that a renumbering makes the
    // test fail.
    EXPECT_EQ(macd.commandId, 32802);
    EXPECT_EQ(dma.commandId, 32803);
    EXPECT_EQ(roc.commandId, 32804);
    EXPECT_EQ(adjusted.commandId, 32843);
    EXPECT_EQ(macd.GetColor(), 0xFF0000u);
    EXPECT_EQ(macd.signalStyle.m_penColor, 0xFF00FFu);
    // Unlike the MACD's fixed colour, this default is looked up in the chart's own colour table,
    // so it follows the colours the chart holds when the study is created.
    EXPECT_EQ(dma.GetColor(), chart.Data().colors[kColorRightScaleText]);
    EXPECT_EQ(roc.length, 18);
    EXPECT_EQ(adjusted.length, 21);
    EXPECT_EQ(adjusted.offset, 0);
    EXPECT_EQ(roc.levels.upper, 10.0);
    // "STACK" is flagged main too, as saved indexes expect; "ROC" comes first.
    EXPECT_TRUE(roc.GetOutput(1)->GetFlags() & CStudy::kMainOutput);
    EXPECT_EQ(roc.MainOutputIndex(), 0);
    EXPECT_EQ(adjusted.GetOutput(2)->GetName(), "RAW");
    EXPECT_EQ(dma.GetInput().outputIndex, 3);
    EXPECT_EQ(dma.neutralColor, 0x00FFFFu);
}

using MomentumOscillatorDialogs = MomentumOscillators;

TEST_F(MomentumOscillatorDialogs, TheMACDDialogEditsFlagsColoursAndInput) {
    auto& macd = chart.Add<CStudyMACD>(0, &chart.Root());
    chart.Load(bars, 60);
    // The position is looked up in the list made for this study's dialog, since the source box
    // below is set by position and not by name.
    const int32_t high = chart.InputsForDialog(macd).IndexOf(&chart.Root(), CStudyBars::kHigh);
    // The driver has to exist before EditProperties is called. Its function then plays the user:
    // it checks what the controls show at first, changes them and presses OK to end the dialog.
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "MACD");
        EXPECT_EQ(c.GetText(CDlgPropMACD::kFast), "12");
        EXPECT_EQ(c.GetText(CDlgPropMACD::kSlow), "26");
        EXPECT_EQ(c.GetText(CDlgPropMACD::kSignal), "9");
        EXPECT_EQ(c.GetCheck(CDlgPropMACD::kShowHistogram), 1);
        EXPECT_EQ(c.GetCheck(CDlgPropMACD::kLinesWithHistogram), 1);
        EXPECT_EQ(c.GetColor(CDlgPropMACD::kZeroLineColor), 0u);
        // The box starts out checked, as just verified, so one click turns it off and the flag
        // must read 0 afterwards.
        c.Click(CDlgPropMACD::kLinesWithHistogram);
        c.Type(CDlgPropMACD::kSlow, "30");
        c.Type(kInterval, "Monthly");
        c.Select(ids::kSource, high);
        c.SetColor(CDlgPropMACD::kZeroLineColor, ui::kColorNone);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(macd), dialogs::kIdOk);
    EXPECT_EQ(macd.linesWithHistogram, 0);
    EXPECT_EQ(macd.slow, 30);
    // The text Monthly typed into the interval box comes back as the interval code -3.
    EXPECT_EQ(macd.interval, -3);
    EXPECT_EQ(macd.zeroLineColor, ui::kColorNone);
    EXPECT_EQ(macd.GetInput().outputIndex, CStudyBars::kHigh);
}

TEST_F(MomentumOscillatorDialogs, TheDMAOscDialogChecksItsFilters) {
    auto& dma = chart.Add<CStudyDMAOsc>(0, &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "");
        EXPECT_EQ(c.GetText(kLength), "6");
        EXPECT_EQ(c.GetText(kMomentumOscillatorStudiesOffset), "4");
        EXPECT_EQ(c.GetCheck(CDlgPropDMAOsc::kShowOscillator), 1);
        EXPECT_EQ(c.GetColor(CDlgPropDMAOsc::kNeutralColor), 0x00FFFFu);
        // 501 is the first value above the limit of 500. OK must then report it and keep the
        // dialog open, so that the value can be corrected and OK pressed again.
        c.Type(CDlgPropDMAOsc::kBuyFilter, "501");
        c.Click(dialogs::kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Type(CDlgPropDMAOsc::kBuyFilter, "3");
        c.Type(CDlgPropDMAOsc::kSellFilter, "2");
        c.SetColor(CDlgPropDMAOsc::kSellColor, 0x000080);
        c.Click(CDlgPropDMAOsc::kShowOscillator);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(dma), dialogs::kIdOk);
    // Comparing the whole list proves that the refused OK gave exactly one message and the
    // accepted one none.
    EXPECT_EQ(driver.service.messages,
              std::vector<std::string>{"Please enter an integer between 1 and 500."});
    EXPECT_EQ(dma.buyFilter, 3);
    EXPECT_EQ(dma.sellFilter, 2);
    EXPECT_EQ(dma.sellColor, 0x000080u);
    EXPECT_EQ(dma.showOscillator, 0);
}

// The plain study's dialog hides the offset and passes it through; the
// adjusted one shows it (0 to 500) under its own caption.
TEST_F(MomentumOscillatorDialogs, TheROCDialogShowsTheOffsetOnlyWhenAdjusted) {
    auto& roc = chart.Add<CStudyROC>(0, &chart.Root());
    auto& adjusted = chart.Add<CStudyROCAdj>(0, &chart.Root());
    adjusted.offset = 5;
    DialogDriver plain([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Rate of Change (ROC)");
        // Both the box and its spin button must be hidden, or a lone control would be left in the
        // plain study's dialog.
        EXPECT_FALSE(c.IsVisible(kMomentumOscillatorStudiesOffset));
        EXPECT_FALSE(c.IsVisible(kOffsetSpin));
        EXPECT_EQ(c.GetCheck(CDlgPropROC::kMomentum), 0);
        EXPECT_EQ(c.GetCurSel(ids::kBandDisplay), 0);
        c.Click(CDlgPropROC::kMomentum);
        c.Select(ids::kBandDisplay, 2);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(roc), dialogs::kIdOk);
    EXPECT_EQ(roc.mode, CStudyROC::kMomentum);
    EXPECT_EQ(roc.levels.mode, LevelDisplay::kLinesAndShading);
    // The title is built from the current mode, so switching the dialog to momentum turns ROC into
    // MOM while the length of 18 stays.
    EXPECT_EQ(TitleOf(roc), "MOM(Close,18)");

    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Rate of Change (ROC) Adjusted");
        EXPECT_TRUE(c.IsVisible(kMomentumOscillatorStudiesOffset));
        EXPECT_EQ(c.GetText(kMomentumOscillatorStudiesOffset), "5");
        EXPECT_EQ(c.GetText(kLength), "21");
        // One past the upper limit of 500, so OK is refused and the dialog stays open. The 12
        // typed next is the value that must reach the study.
        c.Type(kMomentumOscillatorStudiesOffset, "501");
        c.Click(dialogs::kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Type(kMomentumOscillatorStudiesOffset, "12");
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(adjusted), dialogs::kIdOk);
    EXPECT_EQ(adjusted.offset, 12);
}

}  // namespace
