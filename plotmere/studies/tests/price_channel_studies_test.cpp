// Donchian Channels, DMA Channel and the Linear Regression Channel: the
// series math they show, their sources, intervals, offsets, drawing, ranges,
// rows, records and dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/price_channels.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_dma_channel.h"
#include "plotmere/dialogs/studies/dlg_prop_donchian.h"
#include "plotmere/dialogs/studies/dlg_prop_lrc.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/bands/study_bollinger.h"
#include "plotmere/studies/channels/study_dma_channel.h"
#include "plotmere/studies/channels/study_donchian.h"
#include "plotmere/studies/channels/study_lrc.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/oscillators/study_rsi.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_bars_needed.h"
#include "plotmere/studies/testing/expect_factory.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

namespace ui = platform::ui;
// Each test puts studies on the fixture's fake chart, sets their fields, loads synthetic bars and
// compares the outputs with the same series math run directly on the chart's prices. The settings
// that shape a series are made before the load; the show flags are flipped later, and a fresh draw
// then shows their effect on pens, labels and range. The report tests rewind one shared table
// before adding rows, so the cursor counts just the rows of the last call. The record tests
// compare saved bytes and then load them into a new study. The dialog tests pass a script of
// control actions to a driver and read the study's fields once the dialog closes.
constexpr int32_t kPriceChannelStudiesOffset = dialogs::property_ids::kOffset;

// Shares one set of bars, held constant so that no test can alter what it compares against. The
// value checks read bar 100, so the set must stay longer than that.
class PriceChannels : public StudyTest {
protected:
    const SyntheticBars bars = MakeSyntheticBars(120, 57);
    // The pens of the colours given that a drawing selects.
    std::set<std::string> PensDrawn(DrawingRig& rig, CStudy& study,
                                    std::initializer_list<std::string> pens) {
        // A set drops repeats and order, so the result says which of the listed pens were
        // selected, not how often or in what sequence. Pens outside the list are ignored; a test
        // that needs a pen's absence must therefore list it and expect it not to come back.
        std::set<std::string> drawn;
        for (const std::string& line : rig.Draw(study))
            if (std::find(pens.begin(), pens.end(), line) != pens.end()) drawn.insert(line);
        return drawn;
    }
};

TEST_F(PriceChannels, EachShowsItsSeriesFunction) {
    auto& donchian = chart.Add<CStudyDonchian>(0, &chart.Root());
    // The offset is zero by default; a value of 3 makes the displacement part of what is compared.
    donchian.offset = 3;
    auto& dma = chart.Add<CStudyDMAChannel>(0, &chart.Root());
    auto& lrc = chart.Add<CStudyLRC>(0, &chart.Root());
    // Differs in size from the default lower deviation of -2, so exchanging the two channels or
    // their factors would show.
    lrc.upperDeviations = 1.5;
    chart.Load(bars, bars.Size());
    const CSeries& high = Price(CStudyBars::kHigh);
    const CSeries& low = Price(CStudyBars::kLow);

    // Makes an empty series for the expected values, one per result, since the channel functions
    // write three series in one call.
    const auto scratch = [](int32_t size) {
        auto series = std::make_unique<CSeries>();
        series->Reserve(size, 64);
        series->ClearTail();
        return series;
    };
    const int32_t n = bars.Size();
    // The displaced channels hold one value per bar plus the offset: 120 bars and an offset of 3
    // give 123 values, so the scratch series need that room too.
    auto upper = scratch(n + 3), lower = scratch(n + 3), mid = scratch(n + 3);
    // The length of 20 is the study's default, left unset above. This call therefore checks the
    // default as well as the math.
    CalcDonchianSeries(high, low, *upper, *lower, *mid, 0, 20, 3);
    ExpectSameSeries(*upper, *donchian.GetOutput(0));
    ExpectSameSeries(*lower, *donchian.GetOutput(1));
    ExpectSameSeries(*mid, *donchian.GetOutput(2));

    // The 6 and 4 are the default length and offset. Output 0 averages the highs and output 1 the
    // lows, with the same displacement.
    ExpectMatchesMath(*dma.GetOutput(0), [&](CSeries& out) { CalcSMASeries(high, out, 0, 6, 4); });
    ExpectMatchesMath(*dma.GetOutput(1), [&](CSeries& out) { CalcSMASeries(low, out, 0, 6, 4); });

    auto line = scratch(n), channelUp = scratch(n), channelDown = scratch(n);
    // The function takes the regression line first and then the two channels, while the study
    // keeps the channels at outputs 0 and 1 and the line at output 2. The lower factor carries its
    // own sign: -2.0 puts that channel below the line.
    CalcLinRegChannelSeries(Price(CStudyBars::kClose), *line, *channelUp, *channelDown, 0, 14, 1.5,
                            -2.0);
    ExpectSameSeries(*channelUp, *lrc.GetOutput(0));
    ExpectSameSeries(*channelDown, *lrc.GetOutput(1));
    ExpectSameSeries(*line, *lrc.GetOutput(2));
}

TEST_F(PriceChannels, AllFollowTicksAndDMAChannelWeeklyOnDaily) {
    // The setup is a function of the chart, so the helper can build the same studies on a chart of
    // its own making. It covers plain inputs, a study reading another study, a weekly interval,
    // and the last two together.
    ExpectIncrementalEqualsFull(router, bars,
                                [](FakeChart& c) {
                                    // Comes before any weekly study is added, as those studies
                                    // need bars of an interval other than the chart's.
                                    c.ServeOtherIntervals();
                                    CStudy& root = c.Root();
                                    auto& donchian = c.Add<CStudyDonchian>(0, &root);
                                    // Short lengths let values appear early. With 6 and an offset
                                    // of 3 the first ones need 9 bars, well inside the 25 loaded
                                    // at the start, where the defaults of 20 and 3 would need 23.
                                    donchian.length = 6;
                                    donchian.offset = 3;
                                    c.Add<CStudyDMAChannel>(0, &root);
                                    c.Add<CStudyLRC>(0, &root).length = 5;
                                    // Added ahead of the channels that read it, since they take a
                                    // reference to it as their input. Their values depend on its
                                    // bands being up to date on every tick.
                                    auto& bollinger = c.Add<CStudyBollinger>(0, &root);
                                    bollinger.length = 5;
                                    c.Add<CStudyDMAChannel>(0, &bollinger).offset = 2;
                                    auto& weekly = c.Add<CStudyDMAChannel>(0, &root);
                                    weekly.interval = kIntervalWeekly;
                                    weekly.length = 3;
                                    weekly.offset = 2;
                                    // Combines both dependencies: the input is another study and
                                    // the interval is not the chart's.
                                    auto& weeklyOnBands = c.Add<CStudyDMAChannel>(0, &bollinger);
                                    weeklyOnBands.interval = kIntervalWeekly;
                                    weeklyOnBands.length = 2;
                                    weeklyOnBands.offset = 1;
                                },
                                {.initialBars = 25, .checkEvery = 23});
}

// A weekly DMA Channel is the weekly chart's, each week's value on its days;
// "DMAHigh" and "DMALow" end at the chart's last bar, the raw lines run
// `offset` weeks on.
TEST_F(PriceChannels, WeeklyDMAChannelIsTheWeeklyChartsOnTheDays) {
    // Lets the daily chart obtain weekly bars; it is called before the study asks for that
    // interval.
    chart.ServeOtherIntervals();
    auto& dma = chart.Add<CStudyDMAChannel>(0, &chart.Root());
    dma.interval = kIntervalWeekly;
    dma.length = 3;
    dma.offset = 2;
    chart.Load(bars, bars.Size());
    // A second chart on the same router, weekly from the start, supplies the expected values. Its
    // study has the same length and offset but keeps the default interval, so it computes without
    // any conversion between intervals.
    FakeChart weeklyChart(router, kIntervalWeekly);
    auto& weekly = weeklyChart.Add<CStudyDMAChannel>(0, &weeklyChart.Root());
    weekly.length = 3;
    weekly.offset = 2;
    // The weekly bars are folded from the very daily bars the first chart loads, so both charts
    // describe the same prices.
    const SyntheticBars weeks = FoldToInterval(bars, kIntervalWeekly);
    weeklyChart.Load(weeks, weeks.Size());

    // Outputs 2 and 3 hold the weekly lines before they are spread over days, so they match the
    // weekly chart value for value.
    ExpectSameSeries(*weekly.GetOutput(0), *dma.GetOutput(2));
    ExpectSameSeries(*weekly.GetOutput(1), *dma.GetOutput(3));
    // The offset of 2 counts weeks and is already used up in the weekly lines, so the daily
    // outputs get no extra values: 120 bars give 120, not 122. The check is fatal because the
    // comparisons below walk the output bar by bar.
    ASSERT_EQ(dma.GetOutput(0)->GetCount(), bars.Size());
    ExpectEachPeriodOnItsBars(*dma.GetOutput(0), bars, *weekly.GetOutput(0), weeks);
    ExpectEachPeriodOnItsBars(*dma.GetOutput(1), bars, *weekly.GetOutput(1), weeks);
    // The interval is appended to the study's title alone; the names of the outputs keep just
    // length and offset.
    EXPECT_EQ(TitleOf(dma), "DMAChnl(3,2)-Weekly");
    EXPECT_EQ(dma.GetOutput(0)->GetName(), "DMAHigh(3,2)");
    EXPECT_EQ(dma.GetOutput(1)->GetName(), "DMALow(3,2)");
}

// DMA Channel averages the input's high and low sides whatever output it
// reads: the price study's high and low, a Bollinger study's bands, an RSI
// twice.
TEST_F(PriceChannels, DMAChannelAveragesItsInputsSides) {
    auto& onPrice = chart.Add<CStudyDMAChannel>(0, &chart.Root());
    auto& bollinger = chart.Add<CStudyBollinger>(0, &chart.Root());
    auto& onBands = chart.Add<CStudyDMAChannel>(0, &bollinger);
    const int32_t pane = chart.AddPane();
    auto& rsi = chart.Add<CStudyRSI>(pane, &chart.Root());
    auto& onRSI = chart.Add<CStudyDMAChannel>(pane, &rsi);
    chart.Load(bars, bars.Size());
    // The input reference names a single output, the close here and output 2 on the Bollinger
    // study. The cases below show that the averages come from the input's two sides all the same.
    EXPECT_EQ(onPrice.GetInput().outputIndex, CStudyBars::kClose);
    EXPECT_EQ(onBands.GetInput().outputIndex, 2);
    struct Case {
        const char* name;
        const CStudyDMAChannel& study;
        const CSeries& high;
        const CSeries& low;
    };
    // The cases hold references to the studies and their series, not copies, so the studies must
    // outlive the table.
    const Case cases[] = {
        {"price", onPrice, Price(CStudyBars::kHigh), Price(CStudyBars::kLow)},
        {"Bollinger", onBands, *bollinger.GetOutput(0), *bollinger.GetOutput(1)},
        {"RSI", onRSI, *rsi.GetOutput(0), *rsi.GetOutput(0)},
    };
    for (const Case& test : cases) {
        // Adds the case's name to a failure message, since the same two checks run for each input.
        SCOPED_TRACE(test.name);
        ExpectMatchesMath(*test.study.GetOutput(0),
                          [&](CSeries& out) { CalcSMASeries(test.high, out, 0, 6, 4); });
        ExpectMatchesMath(*test.study.GetOutput(1),
                          [&](CSeries& out) { CalcSMASeries(test.low, out, 0, 6, 4); });
    }
    // An RSI offers one line for both sides, so the channel has no width and its two outputs are
    // equal.
    ExpectSameSeries(*onRSI.GetOutput(0), *onRSI.GetOutput(1));
}

// Each computes nothing before it has its bars; the offsets run the outputs
// past the last bar. Donchian reads the low at output 2: on an input without
// it, nothing.
TEST_F(PriceChannels, EachWaitsForItsBarsAndDonchianForALow) {
    // The first number is the bars needed, length plus offset; the second is the outputs' count at
    // that point, which adds the offset once more. Donchian needs 20 + 3 = 23 bars and then holds
    // 23 + 3 = 26 values; DMA Channel needs 6 + 4 = 10 and holds 14. LRC has no offset, so both
    // are 14.
    ExpectEachWaitsForItsBars(
        {
            {"Donchian 20, offset 3", AddWith<CStudyDonchian>([](auto& s) { s.offset = 3; }), 23,
             26},
            {"DMA Channel 6, offset 4", AddOver<CStudyDMAChannel>, 10, 14},
            {"LRC 14", AddOver<CStudyLRC>, 14, 14},
        },
        bars, Filled::kShownOutputs);
    auto& ma = chart.Add<CStudyMA>(0, &chart.Root());
    auto& onAverage = chart.Add<CStudyDonchian>(0, &ma);
    chart.Load(bars, bars.Size());
    // The reference still points at the high's index although the input is an average. All three
    // outputs stay empty, even the upper channel, which by itself needs no low.
    EXPECT_EQ(onAverage.GetInput().outputIndex, CStudyBars::kHigh);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(onAverage.GetOutput(i)->GetCount(), 0);
}

TEST_F(PriceChannels, TitlesDefaultsAndRetitledOutputs) {
    auto& donchian = chart.Add<CStudyDonchian>(0, &chart.Root());
    // Set so that the second number in the title and the output names is not the default zero.
    donchian.offset = 3;
    auto& dma = chart.Add<CStudyDMAChannel>(0, &chart.Root());
    auto& lrc = chart.Add<CStudyLRC>(0, &chart.Root());
    chart.Load(bars, 80);
    EXPECT_EQ(TitleOf(donchian), "DC(20,3)");
    EXPECT_EQ(donchian.GetOutput(0)->GetName(), "DCUpper(20,3)");
    EXPECT_EQ(donchian.GetOutput(1)->GetName(), "DCLower(20,3)");
    EXPECT_EQ(donchian.GetOutput(2)->GetName(), "DCMid(20,3)");
    EXPECT_EQ(TitleOf(dma), "DMAChnl(6,4)");
    EXPECT_EQ(dma.GetOutput(0)->GetName(), "DMAHigh(6,4)");
    EXPECT_EQ(TitleOf(lrc), "LRC(14)");
    EXPECT_EQ(lrc.GetOutput(2)->GetName(), "LinReg");

    // These ids are among those the factory test uses to create the studies, so the two tests must
    // change together.
    EXPECT_EQ(donchian.commandId, 32817);
    EXPECT_EQ(dma.commandId, 32814);
    EXPECT_EQ(lrc.commandId, 32850);
    // The list's type is spelled out because the three pointers have different types and could not
    // be deduced as one.
    for (const CStudy* study : std::initializer_list<const CStudy*>{&donchian, &dma, &lrc}) {
        EXPECT_EQ(study->overlay, 1);
        EXPECT_EQ(study->GetValueFormat(), 4);
    }
    // Donchian and LRC take their colour from the chart's colours, so it follows the chart's
    // settings. DMA Channel has a fixed one, the same value its dialog shows as the fill colour.
    EXPECT_EQ(donchian.GetColor(), chart.Data().colors[kColorRightScaleText]);
    EXPECT_EQ(lrc.GetColor(), chart.Data().colors[kColorRightScaleText]);
    EXPECT_EQ(dma.GetColor(), 0x66FFFFu);
    EXPECT_EQ(donchian.upperStyle.m_penColor, 0x808000u);
    EXPECT_EQ(donchian.middleStyle.m_penColor, 0x808080u);
    EXPECT_EQ(dma.highStyle.m_penColor, 0x00FF00u);
    EXPECT_EQ(dma.lowStyle.m_penColor, 0x0000FFu);
    EXPECT_EQ(lrc.upperStyle.m_penWidth, 3);
    EXPECT_EQ(lrc.upperStyle.m_penColor, 0x99CC33u);
    // Output 2 is the raw high line, which the weekly test compares with the weekly chart. It is
    // flagged hidden even when the study runs on the chart's own interval.
    EXPECT_EQ(dma.GetOutput(2)->GetFlags(), CStudy::kHiddenOutput);
    EXPECT_EQ(lrc.GetOutput(0)->GetFlags(), CStudy::kHighField);
    EXPECT_EQ(lrc.GetOutput(1)->GetFlags(), CStudy::kLowField);
    EXPECT_EQ(lrc.GetInput().outputIndex, CStudyBars::kClose);
}

// Donchian with an offset of 3 and the defaults: the channels drawn,
// reported and labelled, the midpoint none of them; its range follows the
// channels to the end of its outputs.
TEST_F(PriceChannels, DonchianShowsItsChannelsAndNotItsMidpoint) {
    auto& donchian = chart.Add<CStudyDonchian>(0, &chart.Root());
    donchian.offset = 3;
    // Each channel gets a colour of its own, distinct from the midpoint's default 0x808080, so
    // that a pen identifies its line.
    donchian.upperStyle.m_penColor = 0x0000AA;
    donchian.lowerStyle.m_penColor = 0x00AA00;
    const SyntheticBars complete = MakeCompleteBars(120, 57);
    chart.Load(complete, complete.Size());
    // The midpoint is computed to the very end, 123 values with the last at index 122. Its absence
    // from the drawing below is therefore due to the show flag, not to a lack of values.
    ASSERT_EQ(donchian.GetOutput(2)->GetCount(), bars.Size() + 3);
    EXPECT_FALSE(IsNoValue(donchian.GetOutput(2)->GetValue(bars.Size() + 2)));
    DrawingRig rig(chart);
    EXPECT_EQ(
        PensDrawn(rig, donchian,
                  {SelectPenLine(0x0000AA), SelectPenLine(0x00AA00), SelectPenLine(0x808080)}),
        (std::set<std::string>{SelectPenLine(0x0000AA), SelectPenLine(0x00AA00)}));
    // The counter stands one above the number of labelled lines, hence the subtraction: two
    // channels here, three lines once the midpoint is on.
    EXPECT_EQ(donchian.valueScale.labelsInUse - 1, 2);
    CReportTable& table = chart.Data().reportTable;
    table.Rewind();
    donchian.AddReportRows(100, 90, chart.Data());
    // Fatal, because the rows read next exist only if both were added. The first argument above,
    // 100, is the bar whose values the rows carry.
    ASSERT_EQ(table.GetCursor(), 2);
    EXPECT_EQ(table.GetRow(0).name, "DC");
    EXPECT_EQ(table.GetRow(0).value, donchian.GetOutput(0)->GetValue(100));
    EXPECT_EQ(table.GetRow(1).value, donchian.GetOutput(1)->GetValue(100));
    // Past the last computed bar but below the outputs' count: still ranged.
    donchian.ComputeValueRange(bars.Size() + 1, bars.Size() + 10);
    // The range asked for is 121 to 130, but the outputs end at index 122, so just two bars count.
    // The equality also relies on these bars having their highest upper channel at the last of
    // them.
    EXPECT_EQ(donchian.rangeMax, donchian.GetOutput(0)->GetValue(bars.Size() + 2));

    // The flag alone brings the midpoint back; nothing is loaded or computed again before the next
    // draw.
    donchian.showMidpoint = 1;
    EXPECT_EQ(PensDrawn(rig, donchian, {SelectPenLine(0x808080)}),
              (std::set<std::string>{SelectPenLine(0x808080)}));
    EXPECT_EQ(donchian.valueScale.labelsInUse - 1, 3);
}

// An LRC with its channels off reports and draws only the regression line,
// but keeps taking its range from the channels.
TEST_F(PriceChannels, LRCWithChannelsOffKeepsTheirRange) {
    auto& lrc = chart.Add<CStudyLRC>(0, &chart.Root());
    chart.Load(bars, bars.Size());
    DrawingRig rig(chart);
    // The pen's width is part of the recorded line, so the channel's pen matches only with its
    // default width of 3. The list is initialised straight from braces, which keeps the strings
    // alive as long as the list itself.
    const std::initializer_list<std::string> pens{SelectPenLine(0x99CC33, 3),
                                                  SelectPenLine(0x808080)};
    EXPECT_EQ(PensDrawn(rig, lrc, pens), std::set<std::string>(pens));
    // Taken after a draw with the channels on and compared after a second draw with them off, over
    // the same visible bars. A range taken from the regression line alone would be narrower.
    const double max = lrc.rangeMax;
    const double min = lrc.rangeMin;
    lrc.showChannels = 0;
    EXPECT_EQ(PensDrawn(rig, lrc, pens), (std::set<std::string>{SelectPenLine(0x808080)}));
    EXPECT_EQ(lrc.rangeMax, max);
    EXPECT_EQ(lrc.rangeMin, min);
    EXPECT_EQ(lrc.valueScale.labelsInUse - 1, 1);
    CReportTable& table = chart.Data().reportTable;
    table.Rewind();
    lrc.AddReportRows(100, 90, chart.Data());
    ASSERT_EQ(table.GetCursor(), 1);
    EXPECT_EQ(table.GetRow(0).name, "LineReg");
    // With the channels back the rows run upper, regression, lower. The lower channel is thus row
    // 2 although it is output 1.
    lrc.showChannels = 1;
    table.Rewind();
    lrc.AddReportRows(100, 90, chart.Data());
    ASSERT_EQ(table.GetCursor(), 3);
    EXPECT_EQ(table.GetRow(0).name, "LRUpper");
    EXPECT_EQ(table.GetRow(2).name, "LRLower");
}

// The channel is filled behind the lines in the fill colour unless the
// fill is off; the range covers both lines; two rows "DMAC".
TEST_F(PriceChannels, DMAChannelFillsItsChannel) {
    auto& dma = chart.Add<CStudyDMAChannel>(0, &chart.Root());
    // A colour neither line uses, so that its pen can come only from the fill.
    dma.fillColor = 0x123456;
    chart.Load(bars, bars.Size());
    DrawingRig rig(chart);
    const std::initializer_list<std::string> pens{SelectPenLine(0x123456), SelectPenLine(0x00FF00),
                                                  SelectPenLine(0x0000FF)};
    EXPECT_EQ(PensDrawn(rig, dma, pens), std::set<std::string>(pens));
    ui::RecordingContext& dc = rig.Context();
    EXPECT_EQ(dma.DrawBackground(dc, rig.PaneRect(), rig.Scale(), rig.TimeScale()), 0);
    dma.showFill = 0;
    // Just the fill's pen goes; both lines are still drawn, and the labels count the two of them.
    EXPECT_EQ(PensDrawn(rig, dma, pens),
              (std::set<std::string>{SelectPenLine(0x00FF00), SelectPenLine(0x0000FF)}));
    EXPECT_EQ(dma.valueScale.labelsInUse - 1, 2);

    const int32_t first = rig.TimeScale().firstVisibleBar;
    // The visible range may end past the study's last value, so the end is clamped to the last
    // valid index.
    const int32_t last = std::min(rig.TimeScale().lastVisibleBar, dma.GetOutput(0)->GetCount() - 1);
    // Starts from the lowest finite double. The limits' min() would be the smallest positive
    // normal number and would be wrong as a start for a maximum.
    double max = -std::numeric_limits<double>::max();
    double min = std::numeric_limits<double>::max();
    for (int32_t line : {0, 1}) {
        for (int32_t i = first; i <= last; ++i) {
            const double v = dma.GetOutput(line)->GetValue(i);
            // Bars without a value hold a marker that must not enter the comparison as if it were
            // a price.
            if (IsNoValue(v)) continue;
            max = std::max(max, v);
            min = std::min(min, v);
        }
    }
    EXPECT_EQ(dma.rangeMax, max);
    EXPECT_EQ(dma.rangeMin, min);

    CReportTable& table = chart.Data().reportTable;
    table.Rewind();
    dma.AddReportRows(100, 90, chart.Data());
    ASSERT_EQ(table.GetCursor(), 2);
    // Both rows carry the same name, so value and colour are what tell them apart: row 1 has the
    // low line's value and its default pen colour.
    EXPECT_EQ(table.GetRow(0).name, "DMAC");
    EXPECT_EQ(table.GetRow(1).name, "DMAC");
    EXPECT_EQ(table.GetRow(1).value, dma.GetOutput(1)->GetValue(100));
    EXPECT_EQ(table.GetRow(1).valueColor, 0x0000FFu);
    // A study built with no input has no values, and drawing it must record nothing at all, not
    // even a pen.
    CStudyDMAChannel empty(nullptr, &chart.Data(), -1);
    EXPECT_TRUE(rig.Draw(empty).empty());
}

// Each record is its items and groups in the order older files hold: DMA
// Channel and LRC write the input reference after the drawing tools,
// Donchian none; none takes 146.
TEST_F(PriceChannels, RecordsRoundTripInTheirOrder) {
    auto& donchian = chart.Add<CStudyDonchian>(0, &chart.Root());
    // The values set from here on mostly differ from the defaults, so a field that loading skipped
    // would keep its default in the new study and be noticed.
    donchian.length = 12;
    donchian.offset = 3;
    donchian.showMidpoint = 1;
    auto& bollinger = chart.Add<CStudyBollinger>(0, &chart.Root());
    auto& dma = chart.Add<CStudyDMAChannel>(0, &bollinger);
    dma.length = 7;
    dma.showFill = 0;
    dma.fillColor = 0x010203;
    dma.interval = kIntervalWeekly;
    dma.lowStyle.m_penWidth = 2;
    auto& lrc = chart.Add<CStudyLRC>(0, &chart.Root());
    CStudyInputList inputs = chart.InputsForLoading();
    // Moves the input from the default close to the open, so the saved reference can be told from
    // a default one. It is fatal because the input checks further down depend on it.
    ASSERT_TRUE(lrc.SetInputFromList(inputs, inputs.IndexOf(&chart.Root(), CStudyBars::kOpen)));
    lrc.upperDeviations = 1.25;
    lrc.lowerDeviations = -3.0;
    lrc.showRegression = 0;

    // The items are length, offset, channels shown and midpoint shown. The channels' flag is 1 by
    // default and the midpoint's was set above.
    ExpectRecordLayout(donchian,
                       TaggedBytes().Int(133, 12).Int(145, 3).Int(185, 1).Int(186, 1).Get(),
                       {SavedGroup(donchian.upperStyle), SavedGroup(donchian.lowerStyle),
                        SavedGroup(donchian.middleStyle), SavedGroup(donchian.valueScale),
                        SavedGroup(donchian.GetLineTools())});
    // Tag 185 holds the fill flag here, while in the other two studies it holds the channels'
    // flag, so a tag has meaning only within its own study. The offset was not set and is written
    // as its default, 4.
    ExpectRecordLayout(
        dma,
        TaggedBytes()
            .Int(133, 7)
            .Int(145, 4)
            .Int(185, 0)
            .Int(163, 0x010203)
            .Int(103, kIntervalWeekly)
            .Get(),
        {SavedGroup(dma.highStyle), SavedGroup(dma.lowStyle), SavedGroup(dma.valueScale),
         SavedGroup(dma.GetLineTools()), InputRefBytes(dma)});
    // Here 186 is the regression flag and comes before 185, the reverse of Donchian's order. The
    // two deviations are stored as doubles, the lower one with its sign.
    ExpectRecordLayout(
        lrc,
        TaggedBytes()
            .Int(133, 14)
            .Double(147, 1.25)
            .Double(148, -3.0)
            .Int(186, 0)
            .Int(185, 1)
            .Get(),
        {SavedGroup(lrc.upperStyle), SavedGroup(lrc.lowerStyle), SavedGroup(lrc.middleStyle),
         SavedGroup(lrc.valueScale), SavedGroup(lrc.GetLineTools()), InputRefBytes(lrc)});

    CStudyDonchian loadedDonchian(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, donchian, loadedDonchian);
    EXPECT_EQ(loadedDonchian.offset, 3);
    // No input reference is in Donchian's record, so the high comes from the study's own default.
    EXPECT_EQ(loadedDonchian.GetInput().outputIndex, CStudyBars::kHigh);
    CStudyDMAChannel loadedDMA(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, dma, loadedDMA);
    // The reference resolves to the same study object on the chart, not to an equal copy.
    EXPECT_EQ(loadedDMA.GetInputStudy(), &bollinger);
    EXPECT_EQ(loadedDMA.interval, kIntervalWeekly);
    EXPECT_EQ(loadedDMA.fillColor, 0x010203u);
    EXPECT_EQ(loadedDMA.lowStyle.m_penWidth, 2);
    CStudyLRC loadedLRC(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, lrc, loadedLRC);
    EXPECT_EQ(loadedLRC.GetInput().outputIndex, CStudyBars::kOpen);
    EXPECT_EQ(loadedLRC.lowerDeviations, -3.0);
    EXPECT_EQ(loadedLRC.showRegression, 0);
}

// The band and channel studies as the chart's "Add Study" makes them: from
// their command ids, on the price study, drawn over the prices, computing
// when the chart's bars come and following a tick.
TEST_F(PriceChannels, EachComesFromTheFactoryOntoThePricePane) {
    // The DMA channel, displaced by its offset, reaches past the last bar.
    ExpectEachFromTheFactoryFollowsTheBars(chart, {32811, 32818, 32857, 32824, 32817, 32814, 32850},
                                           1, MakeCompleteBars(80, 9), 80, true);
}

using PriceChannelDialogs = PriceChannels;

// The alias gives the dialog tests a suite name of their own while they keep the same fixture.
TEST_F(PriceChannelDialogs, TheDonchianDialogEditsOffsetAndShowFlags) {
    auto& donchian = chart.Add<CStudyDonchian>(0, &chart.Root());
    // The script runs while the properties dialog is open, so the driver has to exist before
    // EditProperties is called. The checks before the first action see the values the dialog took
    // from the study, here all defaults.
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Donchian Channels");
        EXPECT_EQ(c.GetText(kLength), "20");
        EXPECT_EQ(c.GetText(kPriceChannelStudiesOffset), "0");
        EXPECT_EQ(c.GetCheck(CDlgPropDonchian::kShowChannels), 1);
        EXPECT_EQ(c.GetCheck(CDlgPropDonchian::kShowMidpoint), 0);
        c.Type(kPriceChannelStudiesOffset, "3");
        // A click flips a check box: the midpoint goes from 0 to 1 and the channels from 1 to 0.
        c.Click(CDlgPropDonchian::kShowMidpoint);
        c.Click(CDlgPropDonchian::kShowChannels);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(donchian), dialogs::kIdOk);
    EXPECT_EQ(donchian.offset, 3);
    EXPECT_EQ(donchian.showMidpoint, 1);
    EXPECT_EQ(donchian.showChannels, 0);
}

TEST_F(PriceChannelDialogs, TheDMAChannelDialogEditsFillAndInterval) {
    auto& dma = chart.Add<CStudyDMAChannel>(0, &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "DMA Channel");
        EXPECT_EQ(c.GetText(kLength), "6");
        EXPECT_EQ(c.GetText(kPriceChannelStudiesOffset), "4");
        EXPECT_EQ(c.GetCheck(CDlgPropDMAChannel::kShowFill), 1);
        EXPECT_EQ(c.GetColor(CDlgPropDMAChannel::kFillColor), 0x66FFFFu);
        EXPECT_EQ(c.GetText(kInterval), "*(Default)");
        // One above the upper limit of 1000. OK is then refused and the dialog stays open, so the
        // same script can go on to enter a valid length.
        c.Type(kLength, "1001");
        c.Click(dialogs::kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Type(kLength, "8");
        c.Type(kInterval, "Weekly");
        c.SetColor(CDlgPropDMAChannel::kFillColor, 0x808080);
        c.Click(CDlgPropDMAChannel::kShowFill);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(dma), dialogs::kIdOk);
    // Exactly one message is expected: the refused 1001 gives it and the accepted 8 adds none.
    EXPECT_EQ(driver.service.messages,
              std::vector<std::string>{"Please enter an integer between 1 and 1000."});
    EXPECT_EQ(dma.length, 8);
    EXPECT_EQ(dma.interval, kIntervalWeekly);
    EXPECT_EQ(dma.fillColor, 0x808080u);
    EXPECT_EQ(dma.showFill, 0);
    // The title reflects the new length and interval as soon as the dialog closes, without a load.
    // The 4 is the offset the script left alone.
    EXPECT_EQ(TitleOf(dma), "DMAChnl(8,4)-Weekly");
}

TEST_F(PriceChannelDialogs, TheLRCDialogEditsDeviationsFlagsAndInput) {
    auto& lrc = chart.Add<CStudyLRC>(0, &chart.Root());
    chart.Load(bars, 60);
    // The dialog selects a source by its position in the list, which is not the output's index, so
    // the position is looked up instead of assumed.
    const int32_t open = chart.InputsForDialog(lrc).IndexOf(&chart.Root(), CStudyBars::kOpen);
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Linear Regression Channel (LRC)");
        EXPECT_EQ(c.GetText(CDlgPropLRC::kUpperDeviations), "2");
        EXPECT_EQ(c.GetText(CDlgPropLRC::kLowerDeviations), "-2");
        EXPECT_EQ(c.GetCheck(CDlgPropLRC::kShowRegression), 1);
        EXPECT_EQ(c.GetCheck(CDlgPropLRC::kShowChannels), 1);
        // The lower deviation is typed with its sign, as it is stored; -1.5 also shows that
        // fractions are accepted.
        c.Type(CDlgPropLRC::kLowerDeviations, "-1.5");
        c.Click(CDlgPropLRC::kShowRegression);
        c.Select(ids::kSource, open);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(lrc), dialogs::kIdOk);
    EXPECT_EQ(lrc.lowerDeviations, -1.5);
    EXPECT_EQ(lrc.showRegression, 0);
    EXPECT_EQ(lrc.GetInput().outputIndex, CStudyBars::kOpen);
}

}  // namespace
