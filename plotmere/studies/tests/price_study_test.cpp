// The chart's price study and the volume study: what the price study shows of
// the chart's series, how it follows loads, ticks and a change of symbol, its
// countdown, range, report rows and drawing by chart type; the volume study's
// calculation, range, rows, drawing and dialog.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/ui/gdi/recording_context.h"
#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/core/math/heikin_ashi.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/core/tests/fake_server_services.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/dialogs/style/dlg_line.h"
#include "plotmere/dialogs/style/style_control_ids.h"
#include "plotmere/studies/price/study_bars.h"
#include "plotmere/studies/price/study_volume.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"
#include "plotmere/studies/testing/tick_driver.h"
#include "zeb/fake/fake_adapter.h"
#include "zeb/zeb.h"

using namespace study_kit;

namespace {

using Lines = std::vector<std::string>;

// The pens and brushes a drawing selected, in order.
Lines Selections(const platform::ui::RecordingContext& dc) {
    // The log also holds calls such as TextOut and MoveTo, so it is filtered by prefix. Order is
    // kept because the tests below read only the first entry, which tells which drawing routine
    // ran.
    Lines out;
    for (const std::string& line : dc.Log()) {
        if (line.starts_with("SelectPen") || line.starts_with("SelectBrush")) out.push_back(line);
    }
    return out;
}

// Points the chart at another symbol and delivers its series with only a
// close array (a pair, a mutual fund or a series the server sends as closes).
CDataSeries& LoadCloseOnly(FakeChart& chart, const std::string& symbol, int32_t kind,
                           const SyntheticBars& bars) {
    // The steps depend on their order: the symbol is set first, RequestSeries then asks for that
    // symbol, and subscriptionId finds the series still pending. The pointer is dereferenced
    // unchecked, so the request must have left a pending series.
    CChartData& data = chart.Data();
    data.symbol = symbol;
    data.RequestSeries();
    CDataSeries& series = *data.subscriber.GetPendingSeries(data.subscriptionId);
    series.Lock();
    series.SetKind(kind);
    // With no other array added, the close sits at array 0 here, whereas a full series has it at
    // array 3. The study has to map it to output 3 either way.
    series.AddCloseArray();
    series.Reserve(bars.Size());
    for (int32_t i = 0; i < bars.Size(); ++i)
        series.AppendValueBar(bars.dates[static_cast<size_t>(i)],
                              bars.close[static_cast<size_t>(i)], 1);
    series.Unlock();
    // Delivery comes after Unlock, once the kind, the array and the bars are complete, since it is
    // what makes the chart and its studies take over the new series.
    chart.Deliver(series, bars, 0);
    return series;
}

class PriceStudyTest : public StudyTest {
protected:
    // The study under test is the chart's own root, not one the test adds, so loading or ticking
    // the chart drives it without further setup.
    CStudyBars& root = chart.Root();
    const SyntheticBars bars = MakeSyntheticBars(60, 4);
};

// Outputs 0 to 4 share the buffers of the chart's series; outputs 5 to 9 are calculated by the
// study. The loop checks the flags and lengths of all ten, and buffer identity only for the first
// five.
TEST_F(PriceStudyTest, OutputsShowTheChartsSeriesWithTheirFlags) {
    TickDriver driver(chart, bars, 1);
    // Only 59 of the 60 bars are loaded, which is why the output counts and the reference series
    // below use 59.
    driver.Load(59);
    const CDataSeries& series = *chart.Series();
    const Lines names{"Open",   "High",   "Low",    "Close", "Volume",
                      "AvgHLC", "HAOpen", "HAHigh", "HALow", "HAClose"};
    // The position in this list is the output's index. Close carries two bits, 0x800 and 0x004,
    // which make 0x804. The mask 0xF2C below also covers 0x008, which none of these entries has,
    // so a study setting that bit by mistake fails too.
    const std::vector<int32_t> flags{0x100, 0x200, 0x400, 0x804, 0x20, 0, 0, 0, 0, 0};
    ASSERT_EQ(root.GetOutputs().GetSize(), 10);
    for (int32_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const CSeries& output = *root.GetOutput(i);
        EXPECT_EQ(output.GetName(), names[static_cast<size_t>(i)]);
        // The study's bits, beside the series' own.
        EXPECT_EQ(output.GetFlags() & 0xF2C, flags[static_cast<size_t>(i)]);
        EXPECT_EQ(output.GetCount(), 59);
        // Comparing addresses, not values, proves that nothing was copied: a copy would hold the
        // same numbers and still fail here.
        if (i < 5) {
            EXPECT_EQ(output.GetBuffer(), series.GetArray(i)->GetBuffer());
            EXPECT_TRUE(output.GetFlags() & CSeries::kBorrowed);
        }
    }
    EXPECT_EQ(root.commandId, 33801);
    EXPECT_EQ(root.overlay, 1);
    EXPECT_EQ(root.studyId, 0);
    EXPECT_EQ(root.GetInput().studyId, -1);
    EXPECT_EQ(root.GetRootSeries(), &series);
    EXPECT_EQ(root.GetSeriesKind(), kKindStock);
    EXPECT_FALSE(root.IsSingleValue());
    const auto k = size_t{40};
    EXPECT_DOUBLE_EQ(root.GetOutput(5)->GetValue(40),
                     (bars.high[k] + bars.low[k] + bars.close[k]) / 3);

    // The reference is calculated from the study's own outputs 0 to 3, so this checks that the
    // study feeds the shared routine properly and puts its results in outputs 6 to 9 in open,
    // high, low, close order.
    CSeries haOpen, haHigh, haLow, haClose;
    for (CSeries* s : {&haOpen, &haHigh, &haLow, &haClose}) s->Reserve(59, 0);
    CalcHeikinAshiSeries(*root.GetOutput(0), *root.GetOutput(1), *root.GetOutput(2),
                         *root.GetOutput(3), haOpen, haHigh, haLow, haClose, 0);
    ExpectSameSeries(haOpen, *root.GetOutput(6));
    ExpectSameSeries(haHigh, *root.GetOutput(7));
    ExpectSameSeries(haLow, *root.GetOutput(8));
    ExpectSameSeries(haClose, *root.GetOutput(9));
}

TEST_F(PriceStudyTest, PriceAndVolumeFollowTicksIncrementally) {
    // The lambda can be run on any chart it is given. It adds one volume study with the default
    // histogram and one switched to a line, so both display kinds are compared alongside the price
    // study.
    ExpectIncrementalEqualsFull(router, bars,
                                [](FakeChart& c) {
                                    c.Add<CStudyVolume>(c.AddPane(), &c.Root());
                                    auto& line = c.Add<CStudyVolume>(c.AddPane(), &c.Root());
                                    line.displayKind = 0;
                                },
                                {.initialBars = 10, .checkEvery = 7});
}

TEST_F(PriceStudyTest, APaneDialogIsNotOfferedTheVolume) {
    CStudyInputList all, pane;
    // The second argument leaves the volume out, so ten entries become nine. A position in the
    // shorter list therefore can't stand for an output index; IndexOf looks an entry up by study
    // and output instead.
    root.RegisterOutputs(all, false);
    root.RegisterOutputs(pane, true);
    ASSERT_EQ(all.GetSize(), 10);
    EXPECT_EQ(all.GetAt(4)->text, "Price:Volume");
    EXPECT_EQ(all.GetAt(9)->text, "Price:HAClose");
    EXPECT_EQ(pane.GetSize(), 9);
    EXPECT_EQ(pane.IndexOf(&root, 4), -1);
    // No DialogDriver is set up here, unlike in the volume's dialog test, so the call has to
    // return OK with nobody to press a button.
    EXPECT_EQ(root.EditProperties(pane), CStudy::kDialogOk);
}

// A new series replaces every borrowed buffer; an array it lacks leaves its
// output empty, never pointing into the old series, which the cache may free
// at once (ASan watches the reads after it is gone).
TEST_F(PriceStudyTest, ASymbolChangeLetsGoOfTheOldSeriesBuffers) {
    chart.Load(bars, 40);
    auto& volume = chart.Add<CStudyVolume>(chart.AddPane(), &root);
    // The volume study must really hold 40 bars of the old series before the change; otherwise its
    // count of 0 further down would prove nothing.
    volume.Calculate();
    ASSERT_EQ(volume.GetOutput(0)->GetCount(), 40);
    DrawingRig rig(chart);

    const SyntheticBars closes = MakeSyntheticBars(30, 9);
    const CDataSeries& next = LoadCloseOnly(chart, "NEXT", kKindMutualFund, closes);
    // The purge comes after the new series has been delivered, when the chart no longer needs the
    // old one. Any pointer kept into the old buffers is stale from here on.
    router.cache.PurgeUnused();
    ASSERT_EQ(chart.Series(), &next);
    for (const int32_t i : {0, 1, 2, 4}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(root.GetOutput(i)->GetCount(), 0);
        EXPECT_EQ(root.GetOutput(i)->GetBuffer(), nullptr);
        // The study's flags outlive the buffers. 0x100 << i gives 0x100, 0x200 and 0x400 for
        // outputs 0, 1 and 2; for output 4 it would give 0x1000, which is outside the mask, so
        // volume is written out as 0x20.
        EXPECT_EQ(root.GetOutput(i)->GetFlags() & 0xF2C, i == 4 ? 0x20 : 0x100 << i);
    }
    EXPECT_EQ(root.GetOutput(3)->GetBuffer(), next.GetArray(0)->GetBuffer());
    EXPECT_EQ(root.GetOutput(3)->GetCount(), 30);
    // The volume study borrows through output 4 of the price study, so it must let go as well,
    // although it is a separate study with its own copy of the pointer.
    EXPECT_EQ(volume.GetOutput(0)->GetCount(), 0);
    EXPECT_EQ(volume.GetOutput(0)->GetBuffer(), nullptr);
    // A daily mutual fund is drawn and reported by its close.
    EXPECT_TRUE(root.IsSingleValue());
    // Several of these chart types normally need opens, highs, lows or volumes, which are all
    // empty now. The loop has no expectations of its own: it passes if drawing and reporting bar
    // 29, the last one, touch no missing buffer.
    for (const int32_t type : {CChartData::kBars, CChartData::kCandles, CChartData::kHeikinAshi,
                               CChartData::kEquivolume, CChartData::kLine}) {
        chart.Data().chartType = type;
        rig.Draw(root);
        rig.Draw(volume);
        root.AddReportRows(29, 3, chart.Data());
        volume.AddReportRows(29, 3, chart.Data());
    }
    EXPECT_LT(root.rangeMin, root.rangeMax);
}

TEST_F(PriceStudyTest, BeforeDataTheRangeIsOneToZeroAndNothingIsDrawnOrReported) {
    DrawingRig rig(chart);
    // Ten bars are asked for while none exist. The fallback has a height of 1, not 0, so the range
    // stays usable.
    root.ComputeValueRange(0, 10);
    EXPECT_EQ(root.rangeMax, 1.0);
    EXPECT_EQ(root.rangeMin, 0.0);
    EXPECT_TRUE(rig.Draw(root).empty());
    CReportTable& table = chart.Data().reportTable;
    // Neither bar 0 nor the INT_MAX anchor exists. The study must check against its computed bars
    // before using either as an index.
    root.AddReportRows(0, INT_MAX, chart.Data());
    EXPECT_EQ(table.GetCursor(), 0);
    EXPECT_FALSE(root.HasComputed());
}

// A chart of one bar has computed its bar 0: it is drawn and ranged.
TEST_F(PriceStudyTest, ASingleBarIsComputedDrawnAndRanged) {
    chart.Load(bars, 1);
    // The last computed bar is 0 here, which must be told apart from nothing computed, as in the
    // test above. A check for an index greater than 0 would lose this bar.
    EXPECT_TRUE(root.HasComputed());
    root.ComputeValueRange(0, 0);
    EXPECT_EQ(root.rangeMax, bars.high[0]);
    EXPECT_EQ(root.rangeMin, bars.low[0]);
    DrawingRig rig(chart);
    EXPECT_FALSE(rig.Draw(root).empty());
}

TEST_F(PriceStudyTest, TheRangeFollowsTheChartTypesHighsAndLowsAndLabelsTheClose) {
    chart.Load(bars, 50);
    // A plain scan serves as the reference. It skips bars without a value, as the study must, and
    // starts from extremes of 1e300 so that the first real price replaces them. It returns the
    // maximum first, matching the pairs built from rangeMax and rangeMin.
    const auto extremes = [&](int32_t high, int32_t low, int32_t first, int32_t last) {
        double max = -1e300, min = 1e300;
        for (int32_t i = first; i <= last; ++i) {
            const double h = root.GetOutput(high)->GetValue(i);
            const double l = root.GetOutput(low)->GetValue(i);
            if (!IsNoValue(h)) max = std::max(max, h);
            if (!IsNoValue(l)) min = std::min(min, l);
        }
        return std::pair{max, min};
    };
    // The last visible bar, 200, lies past the data, so the range must stop at bar 49. Outputs 1
    // and 2 are the plain high and low.
    root.ComputeValueRange(10, 200);
    EXPECT_EQ(std::pair(root.rangeMax, root.rangeMin), extremes(1, 2, 10, 49));
    // Label 0 is the crosshair's.
    ASSERT_EQ(root.valueScale.labelsInUse, 2);
    const CScaleLabel& label = *root.valueScale.labels[1];
    EXPECT_EQ(label.value, bars.close[49]);
    EXPECT_EQ(label.text, 0xFFFFFFu);
    EXPECT_EQ(label.background, 0u);
    EXPECT_EQ(label.formatCode, root.GetValueFormat());

    // Changing the chart type is enough to move the range to outputs 7 and 8, the Heikin-Ashi high
    // and low; no reload is needed before the next range call.
    chart.Data().chartType = CChartData::kHeikinAshi;
    root.ComputeValueRange(5, 30);
    EXPECT_EQ(std::pair(root.rangeMax, root.rangeMin), extremes(7, 8, 5, 30));

    // Visible bars past everything computed leave the range as it was.
    root.ComputeValueRange(60, 70);
    EXPECT_EQ(std::pair(root.rangeMax, root.rangeMin), extremes(7, 8, 5, 30));
    root.lastValueLabel = 0;
    // Labels left by the earlier range calls are dropped first so that they can't be counted. With
    // lastValueLabel off, the crosshair's label is the only one in use afterwards.
    root.valueScale.ResetLabels();
    root.ComputeValueRange(0, 49);
    EXPECT_EQ(root.valueScale.labelsInUse, 1);
}

// Theme colour i set to i: each routine's first pen or brush names the
// colour role, and so the routine the chart type chose.
TEST_F(PriceStudyTest, DrawCallsTheRoutineOfEachChartType) {
    chart.Load(bars, 50);
    // The log prints colours in hexadecimal, so theme entry 10 shows up as 0x0000000A and entry 23
    // as 0x00000017. Reordering the theme's colours changes the strings expected below.
    for (size_t i = 0; i < chart.Data().colors.size(); ++i)
        chart.Data().colors[i] = platform::ui::COLORREF(i);
    DrawingRig rig(chart);
    struct Case {
        int32_t chartType;
        const char* first;
    };
    const Case cases[] = {
        {CChartData::kBars, "SelectBrush(solid,0x00000007)"},
        {CChartData::kCandles, "SelectPen(0,1,0x0000000A)"},
        {CChartData::kLine, "SelectPen(0,1,0x0000000C)"},
        {CChartData::kCloseLine, "SelectPen(0,1,0x0000000B)"},
        {CChartData::kEquivolume, "SelectPen(0,1,0x00000017)"},
        {CChartData::kHeikinAshi, "SelectPen(0,1,0x00000023)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.chartType);
        chart.Data().chartType = test.chartType;
        rig.Draw(root);
        const Lines selections = Selections(rig.Context());
        // This must stop the test, since calling front() on an empty vector is undefined.
        ASSERT_FALSE(selections.empty());
        EXPECT_EQ(selections.front(), test.first);
    }
}

TEST_F(PriceStudyTest, ReportRowsByChartTypeWithTheAnchorsValuesAndTheBarsDate) {
    chart.Load(bars, 50);
    CChartData& data = chart.Data();
    data.colors[kColorOhlcBars] = 0x112233;
    struct Case {
        int32_t chartType;
        int32_t anchor;
        Lines names;
        int32_t first;  // the output of the first row
    };
    // The candle case has no anchor, which covers rows without a prior value. Row r is compared
    // with output first + r: for Heikin-Ashi, row 3 is output 9, HAClose. The close line starts at
    // output 3 and has a single row.
    const Case cases[] = {
        {CChartData::kBars, 1, {"Open", "High", "Low", "Close"}, 0},
        {CChartData::kCandles, 0, {"Open", "High", "Low", "Close"}, 0},
        {CChartData::kHeikinAshi, 1, {"HAOpen", "HAHigh", "HALow", "HAClose"}, 6},
        {CChartData::kCloseLine, 1, {"Close"}, 3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.chartType);
        data.chartType = test.chartType;
        data.anchor = test.anchor;
        // All the cases report bar 45, so a date left by one case would satisfy the next. Clearing
        // the date and rewinding the table makes each case fill in its own.
        data.reportTable.Rewind();
        data.reportTable.date = 0;
        root.AddReportRows(45, 12, data);
        ASSERT_EQ(data.reportTable.GetCursor(), static_cast<int32_t>(test.names.size()));
        EXPECT_EQ(data.reportTable.date, chart.Series()->GetDate(45));
        for (int32_t r = 0; r < data.reportTable.GetCursor(); ++r) {
            const CReportTable::Row& row = data.reportTable.GetRow(r);
            const CSeries& output = *root.GetOutput(test.first + r);
            EXPECT_EQ(row.name, test.names[static_cast<size_t>(r)]);
            EXPECT_EQ(row.format, 2);
            EXPECT_EQ(row.value, output.GetValue(45));
            if (test.anchor) {
                EXPECT_EQ(row.prior, output.GetValue(12));
            } else {
                EXPECT_TRUE(IsNoValue(row.prior));
            }
            EXPECT_EQ(row.valueColor, 0x112233u);
            EXPECT_EQ(row.priorColor, 0x112233u);
        }
    }
    data.reportTable.Rewind();
    // Bar 50 is one past the last bar, 49, and adds nothing. The next call asks for a good bar
    // with the report flag off. Either call adding a row would move the cursor, so one check at
    // the end covers both.
    root.AddReportRows(50, 12, data);
    root.report = 0;
    root.AddReportRows(45, 12, data);
    EXPECT_EQ(data.reportTable.GetCursor(), 0);
}

// A daily pair: drawn as its close line and reported as "Close" whatever the
// chart type, then its make-up: the long legs' weights, the short legs'
// negated, in the data window's positive and negative colours.
TEST_F(PriceStudyTest, ADailyPairShowsItsCloseAndItsComponents) {
    // This object is passed to nothing below, so its existence is what lets the study find the
    // pair. Keep it declared before the load and alive through the report. The pair's name must
    // equal the chart's symbol.
    FakeServerServices services;
    CPairSeries pair;
    pair.name = "#IBM*2:MSFT";
    pair.longLegs = {{"IBM", 2.0}};
    pair.shortLegs = {{"MSFT", 1.0}, {"AAPL", 0.5}};
    services.pairs.push_back(pair);
    const SyntheticBars closes = MakeSyntheticBars(30, 3);
    LoadCloseOnly(chart, pair.name, kKindPair, closes);
    EXPECT_TRUE(root.IsSingleValue());
    CChartData& data = chart.Data();
    // Candles would normally give four price rows and a candle drawing. Choosing them shows that
    // the single-value rule wins over the chart type.
    data.chartType = CChartData::kCandles;
    data.anchor = 1;
    data.reportTable.Rewind();
    root.AddReportRows(20, 4, data);
    struct Row {
        const char* name;
        double value;
        platform::ui::COLORREF color;
    };
    const Row expected[] = {{"Close", closes.close[20], data.colors[kColorOhlcBars]},
                            {"IBM", 2.0, data.colors[kColorDataWindowPositive]},
                            {"MSFT", -1.0, data.colors[kColorDataWindowNegative]},
                            {"AAPL", -0.5, data.colors[kColorDataWindowNegative]}};
    ASSERT_EQ(data.reportTable.GetCursor(), 4);
    for (int32_t r = 0; r < 4; ++r) {
        const CReportTable::Row& row = data.reportTable.GetRow(r);
        const Row& want = expected[r];
        EXPECT_EQ(row.name, want.name);
        EXPECT_EQ(row.value, want.value);
        EXPECT_EQ(row.valueColor, want.color);
    }
    // A weight belongs to the pair and not to a bar, so the anchor column repeats 2.0 instead of
    // looking up a value at bar 4.
    EXPECT_EQ(data.reportTable.GetRow(1).prior, 2.0);

    for (size_t i = 0; i < data.colors.size(); ++i) data.colors[i] = platform::ui::COLORREF(i);
    DrawingRig rig(chart);
    rig.Draw(root);
    EXPECT_EQ(Selections(rig.Context()).front(), "SelectPen(0,1,0x0000000B)");
    // The close alone ranges the pane.
    root.ComputeValueRange(0, 29);
    EXPECT_LT(root.rangeMin, root.rangeMax);
}

// Seconds to the end of the last minute bar, from the quote's trade time;
// never below 0, none on daily bars or without a quote, none after a load.
TEST(PriceStudyCountdown, FromTheQuotesTradeTimeOnMinuteBarsOnly) {
    struct Case {
        const char* name;
        int32_t interval;
        bool quote;
        int32_t tradeOffset;  // seconds after the last bar's start
        int32_t countdown;
    };
    // The countdown is the bar's length minus the trade's offset, held at 0: 5 * 60 - 15 = 285 and
    // 60 - 59 = 1, while 60 - 75 = -15 becomes 0.
    const Case cases[] = {
        {"five-minute bar, 15 s in", 5, true, 15, 285},
        {"one-minute bar, 59 s in", 1, true, 59, 1},
        {"trade past the bar's end", 1, true, 75, 0},
        {"trade long past the bar's end", 5, true, 100000, 0},
        {"no quote", 5, false, 15, 0},
        {"daily bars", -1, true, 15, 0},
    };
    int32_t n = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The interval is fixed when the chart is built, so every case makes its own router and
        // chart instead of using the fixture.
        TestSeriesRouter router;
        FakeChart chart(router, test.interval);
        const SyntheticBars bars = MakeSyntheticBars(30, 5, test.interval);
        chart.Load(bars, 30);
        CDataSeries& series = *chart.Series();
        if (test.quote) {
            // A new symbol for each quote, COUNTDOWN1 onwards, keeps a case from picking up the
            // trade time completed for an earlier one.
            const std::string symbol = "COUNTDOWN" + std::to_string(++n);
            zebfake::QuoteData quote;
            quote.values[ZEB_QF_TRADE_TIME] = double(bars.dates.back() + test.tradeOffset);
            zebfake::CompleteQuote(symbol, quote);
            series.SetFeedQuote(ZEBQCreate(symbol.c_str(), nullptr, 0));
        }
        // The quote was attached after the load, so a tick is needed to make the study read it and
        // work out the countdown.
        chart.SetLastBar(100, 101, 99, 100, 1000);
        EXPECT_EQ(chart.Root().GetCountdown(), test.countdown);
        if (test.countdown > 0) {
            DrawingRig rig(chart);
            rig.Draw(chart.Root());
            EXPECT_EQ(rig.Context().Calls("TextOut").size(), 1u);
        }
        // The quote is still attached, yet a load must clear the countdown; it stays 0 until
        // another tick arrives.
        chart.Root().OnSeriesLoaded(chart.Data().subscriptionId);
        EXPECT_EQ(chart.Root().GetCountdown(), 0);
    }
}

TEST_F(PriceStudyTest, SavesAndLoadsItsIdAndFlagsButNoScaleFlagsOrInput) {
    // Both flags are on by default, as the label and report tests show. Turning them off makes
    // sure the loaded study read them and didn't just keep its defaults.
    root.lastValueLabel = 0;
    root.report = 0;
    CStudyBars loaded(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, root, loaded);
    EXPECT_EQ(loaded.studyId, 0);
    EXPECT_EQ(loaded.lastValueLabel, 0);
    EXPECT_EQ(loaded.report, 0);
    EXPECT_EQ(loaded.GetInput().studyId, -1);
}

class VolumeTest : public StudyTest {
protected:
    // SetUp runs after the members are built, so the volume study is already in its pane when the
    // series arrives and is calculated by the load itself.
    void SetUp() override { chart.Load(bars, 50); }

    const SyntheticBars bars = MakeSyntheticBars(50, 6);
    CStudyVolume& volume = chart.Add<CStudyVolume>(chart.AddPane(), &chart.Root());
};

TEST_F(VolumeTest, ItBorrowsThePriceStudysVolumeEvenWithoutAnInput) {
    EXPECT_EQ(volume.GetInput().outputIndex, 4);
    const CSeries& output = *volume.GetOutput(0);
    // The same address is passed on twice: from the series to output 4 of the price study, and
    // from there to this output.
    EXPECT_EQ(output.GetBuffer(), chart.Series()->GetArray(4)->GetBuffer());
    EXPECT_EQ(output.GetCount(), 50);
    EXPECT_EQ(output.GetName(), "Volume");
    EXPECT_EQ(volume.MainOutputIndex(), 0);
    EXPECT_EQ(volume.GetLastComputedBar(), 49);

    // Built without an input, the study still defaults to study id 0 and output 4, which is the
    // price study's volume. Saving relies on this default, as the round-trip test below shows.
    CStudyVolume orphan(nullptr, &chart.Data(), -1);
    EXPECT_EQ(orphan.GetInput().outputIndex, 4);
    EXPECT_EQ(orphan.GetInput().studyId, 0);
    EXPECT_EQ(orphan.overlay, 0);
    std::string title;
    orphan.GetTitle(title);
    EXPECT_EQ(title, "Volume");
}

// All volumes are positive, yet the histogram's range reaches down to 0; the
// line's range is its values alone. The label shows the last visible value.
TEST_F(VolumeTest, AHistogramKeepsTheZeroLineInRangeALineDoesNot) {
    const CSeries& output = *volume.GetOutput(0);
    double max = 0, min = 1e300;
    for (int32_t i = 10; i <= 30; ++i) {
        if (IsNoValue(output.GetValue(i))) continue;
        max = std::max(max, output.GetValue(i));
        min = std::min(min, output.GetValue(i));
    }
    // Were the smallest volume 0, the histogram and the line would have the same lower bound and
    // the comparison would show nothing.
    ASSERT_GT(min, 0.0);
    volume.ComputeValueRange(10, 30);
    EXPECT_EQ(volume.rangeMax, max);
    EXPECT_EQ(volume.rangeMin, 0.0);
    volume.displayKind = 0;
    // Setting displayKind doesn't update the stored range, so it has to be computed again. After
    // two range calls there are still just two labels in use: the value label is not added twice.
    volume.ComputeValueRange(10, 30);
    EXPECT_EQ(volume.rangeMax, max);
    EXPECT_EQ(volume.rangeMin, min);
    ASSERT_EQ(volume.valueScale.labelsInUse, 2);
    EXPECT_EQ(volume.valueScale.labels[1]->value, output.GetValue(30));
    EXPECT_EQ(volume.valueScale.labels[1]->background, volume.style.m_penColor);

    DrawingRig rig(chart);
    rig.Draw(volume);
    // The line is drawn and checked before the histogram, so the absence of PatBlt can't be
    // spoiled by the histogram's own calls.
    EXPECT_FALSE(rig.Context().Calls("MoveTo").empty());
    EXPECT_TRUE(rig.Context().Calls("PatBlt").empty());
    volume.displayKind = 1;
    rig.Draw(volume);
    EXPECT_FALSE(rig.Context().Calls("PatBlt").empty());
}

TEST_F(VolumeTest, OneRowVolWithoutDecimalsInTheStyleColour) {
    volume.style.m_penColor = 0x00AA00;
    CReportTable& table = chart.Data().reportTable;
    table.Rewind();
    volume.AddReportRows(40, 7, chart.Data());
    ASSERT_EQ(table.GetCursor(), 1);
    const CReportTable::Row& row = table.GetRow(0);
    EXPECT_EQ(row.name, "Vol");
    EXPECT_EQ(row.format, 0);
    EXPECT_EQ(row.value, bars.volume[40]);
    EXPECT_EQ(row.prior, bars.volume[7]);
    EXPECT_EQ(row.valueColor, 0x00AA00u);
    // The table is not rewound, so the cursor must stay at 1: bar 50 is past the data, and the
    // last call has the report flag off.
    volume.AddReportRows(50, 7, chart.Data());
    volume.report = 0;
    volume.AddReportRows(40, 7, chart.Data());
    EXPECT_EQ(table.GetCursor(), 1);
}

// No input group: loaded without an input, id 0 and index 4 find the price
// study's volume again.
TEST_F(VolumeTest, SavesNoInputAndFindsThePriceVolumeAfterLoading) {
    // These settings differ from the study's defaults, for instance a line where a histogram is
    // standard, so a value that was not saved would show up after loading.
    volume.displayKind = 0;
    volume.scaleFlags = CStudy::kScaleLeft;
    volume.style.m_penWidth = 3;
    CStudyVolume loaded(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, volume, loaded);
    EXPECT_EQ(loaded.displayKind, 0);
    EXPECT_EQ(loaded.scaleFlags, CStudy::kScaleLeft);
    EXPECT_EQ(loaded.style.m_penWidth, 3);
    EXPECT_EQ(loaded.GetInputStudy(), &chart.Root());
    EXPECT_EQ(loaded.GetInput().outputIndex, 4);
}

TEST_F(VolumeTest, TheDialogEditsDisplayStyleAndScales) {
    CStudyInputList inputs = chart.InputsForDialog(volume);
    // The callback serves two dialogs. Clicking kSampleEdit opens the line style dialog, which
    // calls it again; EditLineThickness then sets the width to 5 and returns true, and the early
    // return keeps the volume dialog's checks from running on the wrong controls.
    DialogDriver ok([&](dialogs::FakeControls& c) {
        if (EditLineThickness(c, "5")) return;
        EXPECT_EQ(c.GetCaption(), "Volume");
        EXPECT_EQ(c.GetCurSel(ids::kDisplay), 1);
        EXPECT_EQ(c.GetStrings(ids::kDisplay), (Lines{"Line", "Histogram"}));
        c.Select(ids::kDisplay, 0);
        c.Click(ids::kSampleEdit);
        c.Click(dialogs::kIdScaleLeft);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(volume.EditProperties(inputs), dialogs::kIdOk);
    EXPECT_EQ(volume.displayKind, 0);
    EXPECT_EQ(volume.style.m_penWidth, 5);
    // The click on the left scale adds to the right one, which was already on, so both flags are
    // expected.
    EXPECT_EQ(volume.scaleFlags, CStudy::kScaleLeft | CStudy::kScaleRight);
    EXPECT_EQ(volume.GetInputStudy(), &chart.Root());
    EXPECT_EQ(volume.GetInput().outputIndex, 4);

    // The accepted edit above left displayKind at 0, so selecting 1 is a real change. Neither
    // Cancel nor Remove may store it, and the ending is returned for the caller to act on.
    for (const int32_t ending : {dialogs::kIdCancel, dialogs::kIdRemove}) {
        DialogDriver other([&](dialogs::FakeControls& c) {
            c.Select(ids::kDisplay, 1);
            c.Click(ending);
        });
        EXPECT_EQ(volume.EditProperties(inputs), ending);
        EXPECT_EQ(volume.displayKind, 0);
    }
}

}  // namespace
