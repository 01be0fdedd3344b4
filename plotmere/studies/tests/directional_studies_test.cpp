// ADX-DMI, ATR, Choppiness and Aroon: the series math they show, their
// minimum bars, titles, ranges, rows, drawing, records, script sources and
// dialogs.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gdi/image_context.h"
#include "plotmere/core/math/aroon.h"
#include "plotmere/core/math/choppiness.h"
#include "plotmere/core/math/directional_movement.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/true_range_view.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_adx.h"
#include "plotmere/dialogs/studies/dlg_prop_choppiness.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/dialogs/style/dlg_line.h"
#include "plotmere/dialogs/style/style_control_ids.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/directional/study_adx.h"
#include "plotmere/studies/directional/study_aroon.h"
#include "plotmere/studies/directional/study_atr.h"
#include "plotmere/studies/directional/study_choppiness.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/oscillators/study_rsi.h"
#include "plotmere/studies/sources/script_adx_source.h"
#include "plotmere/studies/sources/script_atr_source.h"
#include "plotmere/studies/sources/script_chop_source.h"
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
constexpr int32_t kOffset = dialogs::property_ids::kOffset;

using DirectionalStudies = StudyTestWithBars<120, 33>;

// Each study shows its series function's values bit for bit, gaps and flat
// runs included; ATR averages the true range by its method, shift bars on.
TEST_F(DirectionalStudies, EachShowsItsSeriesFunction) {
    const int32_t pane = chart.AddPane();
    auto& adx = chart.Add<CStudyADX>(pane, &chart.Root());
    // Two different periods, neither of them the default 14: a study that swapped them, or kept
    // its defaults, would not match the series computed below with 10 and 6.
    adx.dmiPeriod = 10;
    adx.adxPeriod = 6;
    auto& atr = chart.Add<CStudyATR>(pane, &chart.Root());
    auto& shifted = chart.Add<CStudyATR>(pane, &chart.Root());
    shifted.shift = 5;
    shifted.method = 1;
    auto& chop = chart.Add<CStudyChoppiness>(pane, &chart.Root());
    auto& aroon = chart.Add<CStudyAroon>(pane, &chart.Root());
    chart.Load(bars, bars.Size());
    const CSeries& high = Price(CStudyBars::kHigh);
    const CSeries& low = Price(CStudyBars::kLow);
    const CSeries& close = Price(CStudyBars::kClose);
    const int32_t n = bars.Size();

    auto plus = MakeScratchSeries(n), minus = MakeScratchSeries(n), index = MakeScratchSeries(n);
    double tr = kNoValue, plusDM = 0.0, minusDM = 0.0;
    CalcADXSeries(high, low, close, *plus, *minus, *index, 0, 10, 6, tr, plusDM, minusDM);
    ExpectSameSeries(*plus, *adx.GetOutput(0));
    ExpectSameSeries(*minus, *adx.GetOutput(1));
    ExpectSameSeries(*index, *adx.GetOutput(2));

    // The view takes pointers to the three price series and is the input of both averages below,
    // so the expected ATR is a moving average of the true range and not of a price.
    const CTrueRangeView trueRange(&high, &low, &close);
    // The last three arguments are period, shift and method: 14, 0, 0 for the untouched ATR and
    // 14, 5, 1 for the shifted one, where method 1 is the one the title calls Exp.
    ExpectMatchesMath(*atr.GetOutput(0),
                      [&](CSeries& out) { CalcMASeriesByType(trueRange, out, 0, 14, 0, 0); });
    ExpectMatchesMath(*shifted.GetOutput(0),
                      [&](CSeries& out) { CalcMASeriesByType(trueRange, out, 0, 14, 5, 1); });
    // A shift makes the output longer than the chart by its own amount, so code that walks an ATR
    // output must not take the bar count as its end.
    EXPECT_EQ(shifted.GetOutput(0)->GetCount(), n + 5);

    auto chopOut = MakeScratchSeries(n), trueHigh = MakeScratchSeries(n),
         trueLow = MakeScratchSeries(n);
    CalcChopSeries(high, low, close, *chopOut, *trueHigh, *trueLow, 0, 14);
    ExpectSameSeries(*chopOut, *chop.GetOutput(0));
    ExpectSameSeries(*trueHigh, *chop.GetOutput(1));
    ExpectSameSeries(*trueLow, *chop.GetOutput(2));

    auto up = MakeScratchSeries(n), down = MakeScratchSeries(n);
    CalcAroonSeries(high, low, *up, *down, 0, 25);
    ExpectSameSeries(*up, *aroon.GetOutput(0));
    ExpectSameSeries(*down, *aroon.GetOutput(1));
}

// Ticks and new bars give what a full run gives, for the studies and for
// studies on them, on the chart's bars and weekly through their sources.
TEST_F(DirectionalStudies, AllFollowTicksAndCarryWeeklyStudiesOnThem) {
    ExpectIncrementalEqualsFull(
        router, bars,
        [](FakeChart& c) {
            // Without this no weekly bars arrive, and the weekly averages below would stay empty
            // on both sides, which would compare as equal.
            c.ServeOtherIntervals();
            const int32_t pane = c.AddPane();
            CStudy& root = c.Root();
            auto& adx = c.Add<CStudyADX>(pane, &root);
            // Short periods give values early: by the rule dmiPeriod + adxPeriod - 1 this ADX
            // needs 5 + 4 - 1 = 8 bars, well inside the 30 loaded at first.
            adx.dmiPeriod = 5;
            adx.adxPeriod = 4;
            auto& atr = c.Add<CStudyATR>(pane, &root);
            atr.period = 5;
            atr.shift = 3;
            atr.method = 2;
            auto& chop = c.Add<CStudyChoppiness>(pane, &root);
            chop.period = 6;
            c.Add<CStudyAroon>(pane, &root).period = 7;
            // The ADX's last value vanishes when a tick turns the bar
            // flat: the averages on it must lose theirs too.
            for (CStudy* study : std::initializer_list<CStudy*>{&adx, &atr, &chop})
                c.Add<CStudyMA>(pane, study);
            // The weekly averages cover two weeks and sit on ATR and Choppiness only. The ADX's
            // source is read in the next test, and Aroon has none, so a weekly study on it would
            // run on the daily bars.
            for (CStudy* study : std::initializer_list<CStudy*>{&atr, &chop})
                c.Add<IntervalAverageStudy>(pane, study, 2, kIntervalWeekly);
        },
        {.initialBars = 30, .checkEvery = 29});
}

// A weekly study on each reads the study's script source: the same lines
// as the study shows on the weekly chart.
TEST_F(DirectionalStudies, EachBecomesItsScriptSourceInAnIntervalChain) {
    chart.ServeOtherIntervals();
    // The periods have to suit weeks, not days: a default ADX would wait for 27 weekly bars, while
    // 4 and 3 need 4 + 3 - 1 = 6.
    auto& adx = chart.Add<CStudyADX>(0, &chart.Root());
    adx.dmiPeriod = 4;
    adx.adxPeriod = 3;
    auto& atr = chart.Add<CStudyATR>(0, &chart.Root());
    atr.period = 4;
    auto& chop = chart.Add<CStudyChoppiness>(0, &chart.Root());
    chop.period = 4;
    auto& aroon = chart.Add<CStudyAroon>(0, &chart.Root());
    // The order of the loop below fixes the indices used later: 0 is ADX, 1 ATR, 2 Choppiness and
    // 3 Aroon.
    std::vector<IntervalAverageStudy*> weekly;
    for (CStudy* study : std::initializer_list<CStudy*>{&adx, &atr, &chop, &aroon})
        weekly.push_back(&chart.Add<IntervalAverageStudy>(0, study, 2, kIntervalWeekly));
    chart.Load(bars, bars.Size());

    // The reference chart has weekly bars as its own interval, so its studies compute on them
    // directly. Their periods must repeat those set above, or the two sides compute different
    // things.
    FakeChart weeklyChart(router, kIntervalWeekly);
    CStudy& root = weeklyChart.Root();
    auto& weeklyADX = weeklyChart.Add<CStudyADX>(0, &root);
    weeklyADX.dmiPeriod = 4;
    weeklyADX.adxPeriod = 3;
    weeklyChart.Add<CStudyATR>(0, &root).period = 4;
    weeklyChart.Add<CStudyChoppiness>(0, &root).period = 4;
    weeklyChart.Load(FoldToInterval(bars, kIntervalWeekly), bars.Size());
    // The root comes first in this list, so ADX is at 1, ATR at 2 and Choppiness at 3, one more
    // than the index of the weekly study each is compared with.
    const std::vector<CStudy*> expected = weeklyChart.Studies();
    ExpectReadsThroughSource<CScriptADXSource>(*weekly[0], MainOutputOf(*expected[1]));
    ExpectReadsThroughSource<CScriptATRSource>(*weekly[1], MainOutputOf(*expected[2]));
    ExpectReadsThroughSource<CScriptChopSource>(*weekly[2], MainOutputOf(*expected[3]));
    // Aroon has no source: the study on it stays on the chart's bars.
    EXPECT_TRUE(weekly[3]->GetScriptSources().empty());
}

// The bars each waits for; on an input without a high and a low (an RSI)
// none computes at all.
TEST_F(DirectionalStudies, EachWaitsForItsBarsAndForAHighAndLow) {
    // Complete bars are used because a missing price could move the first value. ATR(14,5) waits
    // for 14 + 5 = 19 bars, and its output then holds 19 + 5 = 24 values, as the shift adds five.
    ExpectEachWaitsForItsBarsAndPrices(
        {
            {"ADX 14/14", AddOver<CStudyADX>, 27},
            {"ADX 5/1", AddWith<CStudyADX>([](auto& adx) {
                 // An ADX period of 1 adds no wait of its own: 5 + 1 - 1 = 5 bars, against 14 + 14
                 // - 1 = 27 in the row above.
                 adx.dmiPeriod = 5;
                 adx.adxPeriod = 1;
             }),
             5},
            {"ATR(14,5)", AddWith<CStudyATR>([](auto& atr) { atr.shift = 5; }), 19, 24},
            {"Choppiness", AddOver<CStudyChoppiness>, 14},
            {"Aroon", AddOver<CStudyAroon>, 25},
        },
        MakeCompleteBars(40, 4), Filled::kShownOutputs);
}

// Titles by parameters and flags; ADX names its lines after the first full
// run and ATR and Choppiness their main lines after every run, while the
// registered names stay their keys.
TEST_F(DirectionalStudies, TitlesAndRetitledOutputs) {
    const int32_t pane = chart.AddPane();
    auto& adx = chart.Add<CStudyADX>(pane, &chart.Root());
    adx.adxPeriod = 9;
    auto& atr = chart.Add<CStudyATR>(pane, &chart.Root());
    atr.shift = 5;
    auto& chop = chart.Add<CStudyChoppiness>(pane, &chart.Root());
    auto& aroon = chart.Add<CStudyAroon>(pane, &chart.Root());
    // Output names are set by a run, so this load decides the ones checked below; the later
    // changes of flags and method reach the titles but not the names.
    chart.Load(bars, 60);

    struct Flags {
        int32_t dmi;
        int32_t adx;
        const char* title;
    };
    for (const Flags& f : {Flags{1, 1, " ADX(9)-DMI(14)"}, Flags{1, 0, "DMI(14)"},
                           Flags{0, 1, "ADX(9)"}, Flags{0, 0, "ADX-DMI"}}) {
        adx.showDMI = f.dmi;
        adx.showADX = f.adx;
        EXPECT_EQ(TitleOf(adx), f.title);
    }
    EXPECT_EQ(adx.GetOutput(0)->GetName(), "+DI(14)");
    EXPECT_EQ(adx.GetOutput(1)->GetName(), "-DI(14)");
    EXPECT_EQ(adx.GetOutput(2)->GetName(), "ADX(9)");
    EXPECT_EQ(adx.OutputKey(0), "+DI");
    EXPECT_EQ(adx.OutputKey(2), "ADX");

    // Indexed by method; method 0 adds no suffix. No run is needed between the changes, as the
    // title is built from the current fields.
    const char* suffixed[] = {"ATR(14,5)", "ATR(14,5,Exp)", "ATR(14,5,Wted)"};
    for (int32_t method = 0; method < 3; ++method) {
        atr.method = method;
        EXPECT_EQ(TitleOf(atr), suffixed[method]);
    }
    // The method is 2 by now, but the name shows no suffix: it dates from the load, when the
    // method was still 0.
    EXPECT_EQ(atr.GetOutput(0)->GetName(), "ATR(14,5)");
    EXPECT_EQ(atr.OutputKey(0), "ATR");
    EXPECT_EQ(TitleOf(chop), "Choppiness(14)");
    EXPECT_EQ(chop.GetOutput(0)->GetName(), "Choppiness(14)");
    EXPECT_EQ(TitleOf(aroon), "Aroon(25)");
    EXPECT_EQ(aroon.GetOutput(0)->GetName(), "AroonHigh");
}

// ATR's values sit `shift` bars after the bars they come from, up to shift
// bars past the last bar; a tick moves the last of them.
TEST_F(DirectionalStudies, ATRShiftedReachesPastTheLastBar) {
    const SyntheticBars complete = MakeCompleteBars(60, 8);
    auto& plain = chart.Add<CStudyATR>(chart.AddPane(), &chart.Root());
    auto& shifted = chart.Add<CStudyATR>(1, &chart.Root());
    shifted.shift = 5;
    chart.Load(complete, 60);
    const CSeries& values = *shifted.GetOutput(0);
    ASSERT_EQ(values.GetCount(), 65);
    // The first average needs 14 true ranges, those of bars 0 to 13, so it sits at 13 in the plain
    // output and at 18 in the shifted one; the last goes from 59 to 64.
    for (int32_t bar = 13; bar < 60; ++bar)
        EXPECT_EQ(values.GetValue(bar + 5), plain.GetOutput(0)->GetValue(bar)) << bar;
    // The tick sets the last bar's range to 90 to 140 and so reaches the ATR of bar 59. No bar is
    // added, so the count stays 65 and the new value must land at 64.
    chart.SetLastBar(100, 140, 90, 120, 1000);
    EXPECT_EQ(values.GetCount(), 65);
    EXPECT_EQ(values.GetValue(64), plain.GetOutput(0)->GetValue(59));
}

// ADX ranges its three lines and labels those shown; Aroon always spans 0 to
// 100; Choppiness and ATR range their one line.
TEST_F(DirectionalStudies, Ranges) {
    const int32_t pane = chart.AddPane();
    auto& adx = chart.Add<CStudyADX>(pane, &chart.Root());
    auto& aroon = chart.Add<CStudyAroon>(pane, &chart.Root());
    auto& chop = chart.Add<CStudyChoppiness>(pane, &chart.Root());
    auto& atr = chart.Add<CStudyATR>(pane, &chart.Root());
    // The loops below take the values as they are, so a missing one would spoil the expected
    // maximum or minimum. The range starts at 40, past the 27 bars the ADX waits for.
    const SyntheticBars complete = MakeCompleteBars(80, 5);
    chart.Load(complete, 80);

    // The range takes in all three lines even while the DMI pair is hidden, so hiding the pair
    // changes the labels but not the range.
    for (const int32_t shown : {0, 1}) {
        adx.showDMI = shown;
        adx.ComputeValueRange(40, 79);
        double max = -1e300, min = 1e300;
        for (int32_t i = 0; i < 3; ++i) {
            for (int32_t bar = 40; bar < 80; ++bar) {
                max = std::max(max, adx.GetOutput(i)->GetValue(bar));
                min = std::min(min, adx.GetOutput(i)->GetValue(bar));
            }
        }
        EXPECT_EQ(adx.rangeMax, max);
        EXPECT_EQ(adx.rangeMin, min);
        // One label comes before those of the lines: 1 + 3 = 4 with all lines shown, 1 + 1 = 2
        // with the ADX alone. The ADX's label is last in both cases and holds its value at the end
        // of the range.
        ASSERT_EQ(adx.valueScale.labelsInUse, shown ? 4 : 2);
        EXPECT_EQ(adx.valueScale.Label(adx.valueScale.labelsInUse - 1).value,
                  adx.GetOutput(2)->GetValue(79));
    }

    aroon.ComputeValueRange(10, 50);
    EXPECT_EQ(aroon.rangeMax, 100.0);
    EXPECT_EQ(aroon.rangeMin, 0.0);
    ASSERT_EQ(aroon.valueScale.labelsInUse, 3);
    EXPECT_EQ(aroon.valueScale.Label(1).value, aroon.GetOutput(0)->GetValue(50));
    EXPECT_EQ(aroon.valueScale.Label(2).value, aroon.GetOutput(1)->GetValue(50));

    // The range asked for reaches past the 80 loaded bars; the label then takes the last bar, 79,
    // instead of reading at 200.
    chop.ComputeValueRange(70, 200);
    ASSERT_EQ(chop.valueScale.labelsInUse, 2);
    EXPECT_EQ(chop.valueScale.Label(1).value, chop.GetOutput(0)->GetValue(79));
    atr.ComputeValueRange(30, 60);
    ASSERT_EQ(atr.valueScale.labelsInUse, 2);
    EXPECT_EQ(atr.valueScale.Label(1).value, atr.GetOutput(0)->GetValue(60));
    EXPECT_GT(atr.rangeMax, atr.rangeMin);
}

// Rows name the registered outputs in each study's format; ADX lists the
// lines it shows, none with both hidden.
TEST_F(DirectionalStudies, RowsNameTheirValuesInTheirFormats) {
    const int32_t pane = chart.AddPane();
    auto& adx = chart.Add<CStudyADX>(pane, &chart.Root());
    auto& atr = chart.Add<CStudyATR>(pane, &chart.Root());
    auto& chop = chart.Add<CStudyChoppiness>(pane, &chart.Root());
    auto& aroon = chart.Add<CStudyAroon>(pane, &chart.Root());
    chart.Load(bars, 80);
    // An expected row is name, format, series and colour. The names are the registered keys, so
    // "ADX" and not "ADX(14)", and the colours are COLORREFs with red in the low byte: 0x0000FF is
    // red, 0xFF0000 blue. The rows follow the order of the studies.
    ExpectReportRows(chart, {&adx, &atr, &chop, &aroon}, 70, 60,
                     {{"+DI", 2, *adx.GetOutput(0), 0x008000},
                      {"-DI", 2, *adx.GetOutput(1), 0x0000FF},
                      {"ADX", 2, *adx.GetOutput(2), 0xFF00FF},
                      {"ATR", 4, *atr.GetOutput(0), 0xFF0000},
                      {"Chop", 0, *chop.GetOutput(0), 0xFF0000},
                      {"AroonHigh", 4, *aroon.GetOutput(0), 0x00FF00},
                      {"AroonLow", 4, *aroon.GetOutput(1), 0x0000FF}});

    CReportTable& table = chart.Data().reportTable;
    struct Shown {
        int32_t dmi;
        int32_t adx;
        std::vector<std::string> names;
    };
    for (const Shown& s : {Shown{1, 0, {"+DI", "-DI"}}, Shown{0, 1, {"ADX"}}, Shown{0, 0, {}}}) {
        adx.showDMI = s.dmi;
        adx.showADX = s.adx;
        // Rewinding puts the cursor back at the start, so the rows counted up to it afterwards
        // come from this call alone.
        table.Rewind();
        adx.AddReportRows(70, 60, chart.Data());
        std::vector<std::string> names;
        for (int32_t r = 0; r < table.GetCursor(); ++r) names.push_back(table.GetRow(r).name);
        EXPECT_EQ(names, s.names);
    }
    // No anchor: Choppiness's comparison value is missing.
    table.Rewind();
    chop.AddReportRows(70, INT_MAX, chart.Data());
    ASSERT_EQ(table.GetCursor(), 1);
    EXPECT_TRUE(IsNoValue(table.GetRow(0).prior));
}

// Display mode 0 draws only the lines; mode 3 the two level lines first.
// ADX draws the lines it shows.
TEST_F(DirectionalStudies, LinesAndLevelsDrawnByFlagsAndModes) {
    const int32_t pane = chart.AddPane();
    auto& adx = chart.Add<CStudyADX>(pane, &chart.Root());
    auto& chop = chart.Add<CStudyChoppiness>(pane, &chart.Root());
    auto& aroon = chart.Add<CStudyAroon>(pane, &chart.Root());
    chart.Load(bars, 80);
    DrawingRig rig(chart);
    using Pens = std::vector<std::string>;
    // Pens are selected in drawing order, so the ADX line comes last and lies over the two DMI
    // lines. The second argument is the width, 3 for the ADX.
    EXPECT_EQ(PensSelected(rig.Draw(adx)),
              (Pens{SelectPenLine(0x008000), SelectPenLine(0x0000FF), SelectPenLine(0xFF00FF, 3)}));
    adx.showDMI = 0;
    EXPECT_EQ(PensSelected(rig.Draw(adx)), (Pens{SelectPenLine(0xFF00FF, 3)}));
    adx.showADX = 0;
    EXPECT_TRUE(PensSelected(rig.Draw(adx)).empty());

    EXPECT_EQ(PensSelected(rig.Draw(chop)),
              (Pens{SelectPenLine(0xC0C0C0), SelectPenLine(0xC0C0C0), SelectPenLine(0xFF0000)}));
    // Aroon's level lines have a colour each, the upper one first, and the high and low lines
    // follow. Being drawn first, the levels stay under the lines where they cross.
    EXPECT_EQ(PensSelected(rig.Draw(aroon)),
              (Pens{SelectPenLine(0x008000), SelectPenLine(0x000080), SelectPenLine(0x00FF00, 3),
                    SelectPenLine(0x0000FF, 3)}));
    chop.levels.mode = 0;
    aroon.levels.mode = 0;
    EXPECT_EQ(PensSelected(rig.Draw(chop)), (Pens{SelectPenLine(0xFF0000)}));
    EXPECT_EQ(PensSelected(rig.Draw(aroon)),
              (Pens{SelectPenLine(0x00FF00, 3), SelectPenLine(0x0000FF, 3)}));

    CStudyADX empty(nullptr, &chart.Data(), -1);
    EXPECT_TRUE(rig.Draw(empty).empty());
}

// The zone is painted by exclusive or in theme colour 0 XOR the zone colour:
// where the pane shows theme colour 0 the zone shows exactly the zone
// colour, elsewhere the colours under it stay distinguishable; outside the
// levels nothing changes.
TEST_F(DirectionalStudies, ChoppinessZoneShowsTheZoneColourOverTheBackground) {
    auto& chop = chart.Add<CStudyChoppiness>(chart.AddPane(), &chart.Root());
    chop.zoneOn = 1;
    // With mode 0 no level lines are drawn, so the pixel rows on the two levels show the zone
    // alone.
    chop.levels.mode = 0;
    chop.style.m_penStyle = 5;  // no line over the zone
    // Set before the image is made: the XOR gives the exact zone colour only if the image's
    // background equals theme colour 0.
    chart.Data().colors[0] = 0x203040;
    chart.Load(bars, 80);
    DrawingRig rig(chart, 60, 200);
    rig.Fit(chop);
    const ui::COLORREF background = chart.Data().colors[0];
    constexpr ui::COLORREF kGrid = 0x808080;
    ui::ImageContext image(60, 200, background);
    // A column one pixel wide at x = 30, as the right edge is exclusive. It stands for a grid line
    // that is already there when the zone is painted.
    image.FillSolidRect({30, 0, 31, 200}, kGrid);
    chop.Draw(image, rig.PaneRect(), rig.Scale(), rig.TimeScale());

    const auto ctx = StudyPlotContext(chop, image, rig.PaneRect(), rig.Scale(), rig.TimeScale());
    const int32_t top = ctx->ValueToY(61.8);
    const int32_t bottom = ctx->ValueToY(38.2);
    ASSERT_LT(top, bottom);
    for (int32_t y = 0; y < 200; ++y) {
        // Both edge rows belong to the zone, so a fill that left out its last row would fail at y
        // == bottom.
        const bool inZone = y >= top && y <= bottom;
        // The ink is 0x203040 ^ 0x66FFFF = 0x46CFBF. Over the background it gives 0x203040 ^
        // 0x46CFBF = 0x66FFFF, the zone colour.
        ASSERT_EQ(image.GetPixel(10, y), inZone ? chop.zoneColor : background) << y;
        // Over the grid column the same ink gives 0x808080 ^ 0x46CFBF = 0xC64F3F, which is neither
        // the grid's colour nor the zone's, so the line can still be seen.
        ASSERT_EQ(image.GetPixel(30, y), inZone ? (kGrid ^ background ^ chop.zoneColor) : kGrid)
            << y;
    }
    EXPECT_NE(image.GetPixel(30, top), chop.zoneColor);
}

// Built straight from their constructors, without an input and without a load, the studies show
// the values a new one starts with.
TEST_F(DirectionalStudies, DefaultsOfTheTable) {
    CStudyADX adx(nullptr, &chart.Data(), -1);
    CStudyATR atr(nullptr, &chart.Data(), -1);
    CStudyChoppiness chop(nullptr, &chart.Data(), -1);
    CStudyAroon aroon(nullptr, &chart.Data(), -1);
    EXPECT_EQ(adx.commandId, 32816);
    EXPECT_EQ(atr.commandId, 32831);
    EXPECT_EQ(chop.commandId, 32826);
    EXPECT_EQ(aroon.commandId, 32849);
    EXPECT_EQ(adx.MainOutputIndex(), 2);
    // The qualified call goes past any override, so this line says that ADX leaves its colour to
    // the base class, while the other three answer with the colour of a line of theirs.
    EXPECT_EQ(adx.GetColor(), adx.CStudy::GetColor());
    EXPECT_EQ(atr.GetColor(), 0xFF0000u);
    EXPECT_EQ(chop.GetColor(), 0xFF0000u);
    EXPECT_EQ(aroon.GetColor(), 0x00FF00u);
    EXPECT_EQ(chop.levels.upper, 61.8);
    EXPECT_EQ(chop.zoneColor, 0x66FFFFu);
    EXPECT_EQ(aroon.levels.lowerColor, 0x000080u);
    EXPECT_EQ(adx.GetValueFormat(), 2);
    EXPECT_EQ(chop.GetValueFormat(), 0);
}

TEST_F(DirectionalStudies, RecordsHoldTheirItemsInOrderAndRoundTrip) {
    const int32_t pane = chart.AddPane();
    auto& adx = chart.Add<CStudyADX>(pane, &chart.Root());
    adx.dmiPeriod = 10;
    adx.adxPeriod = 7;
    adx.showDMI = 0;
    adx.adxStyle.m_penWidth = 2;
    auto& atr = chart.Add<CStudyATR>(pane, &chart.Root());
    atr.period = 9;
    atr.shift = 4;
    atr.method = 2;
    auto& chop = chart.Add<CStudyChoppiness>(pane, &chart.Root());
    chop.levels = {LevelDisplay::kShading, 65.0, 35.0, 0x112233, 0x445566};
    chop.zoneOn = 1;
    chop.zoneColor = 0x00FF00;
    auto& aroon = chart.Add<CStudyAroon>(pane, &chart.Root());
    aroon.period = 12;
    aroon.lowStyle.m_penWidth = 1;

    // The items come in this fixed order, followed by the styles, the scale and the line tools.
    // Item 183 is the DMI flag and 184 the ADX flag, hence 0 and then 1 after showDMI was cleared.
    ExpectRecordLayout(
        adx, TaggedBytes().Int(133, 10).Int(182, 7).Int(183, 0).Int(184, 1).Get(),
        {SavedGroup(adx.plusStyle), SavedGroup(adx.minusStyle), SavedGroup(adx.adxStyle),
         SavedGroup(adx.valueScale), SavedGroup(adx.GetLineTools())});
    // An item number does not mean the same in each record: 133 is the period, or ADX's DMI
    // period, but 132 is the method here and the display mode in Choppiness and Aroon.
    ExpectRecordLayout(
        atr, TaggedBytes().Int(133, 9).Int(145, 4).Int(132, 2).Get(),
        {SavedGroup(atr.style), SavedGroup(atr.valueScale), SavedGroup(atr.GetLineTools())});
    // The mode is written as 5, the value of kShading, and the period as 14, since it was left
    // alone. The zone's flag and colour come last as 185 and 163, so item numbers need not ascend.
    ExpectRecordLayout(
        chop,
        TaggedBytes()
            .Int(132, 5)
            .Int(133, 14)
            .Double(147, 65.0)
            .Double(148, 35.0)
            .Int(149, 0x112233)
            .Int(150, 0x445566)
            .Int(185, 1)
            .Int(163, 0x00FF00)
            .Get(),
        {SavedGroup(chop.style), SavedGroup(chop.valueScale), SavedGroup(chop.GetLineTools())});
    ExpectRecordLayout(aroon,
                       TaggedBytes()
                           .Int(132, 3)
                           .Int(133, 12)
                           .Double(147, 70.0)
                           .Double(148, 30.0)
                           .Int(149, 0x008000)
                           .Int(150, 0x000080)
                           .Get(),
                       {SavedGroup(aroon.highStyle), SavedGroup(aroon.lowStyle),
                        SavedGroup(aroon.valueScale), SavedGroup(aroon.GetLineTools())});

    CStudyADX loadedADX(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, adx, loadedADX);
    EXPECT_EQ(loadedADX.adxPeriod, 7);
    EXPECT_EQ(loadedADX.showDMI, 0);
    EXPECT_EQ(loadedADX.adxStyle.m_penWidth, 2);
    CStudyATR loadedATR(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, atr, loadedATR);
    EXPECT_EQ(loadedATR.shift, 4);
    EXPECT_EQ(loadedATR.method, 2);
    CStudyChoppiness loadedChop(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, chop, loadedChop);
    EXPECT_EQ(loadedChop.levels.mode, LevelDisplay::kShading);
    EXPECT_EQ(loadedChop.zoneColor, 0x00FF00u);
    CStudyAroon loadedAroon(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, aroon, loadedAroon);
    EXPECT_EQ(loadedAroon.period, 12);
    EXPECT_EQ(loadedAroon.lowStyle.m_penWidth, 1);
}

using DirectionalLayouts = StudyLayoutTest;

// Periods below 1 read as 1 (they divide); an unknown method or display
// mode, or a shift past the dialogs' limit, keeps the default.
TEST_F(DirectionalLayouts, DamagedItemsAreClampedOrRefused) {
    CStudyADX adx(nullptr, &chart.Data(), -1);
    LoadItems(adx, TaggedBytes().Int(133, 0).Int(182, -3).Get());
    EXPECT_EQ(adx.dmiPeriod, 1);
    EXPECT_EQ(adx.adxPeriod, 1);
    CStudyATR atr(nullptr, &chart.Data(), -1);
    // The three items fare differently: the period -1 is raised to 1, while shift 100000 and
    // method 7 are dropped for the default 0 and not brought to the nearest limit.
    LoadItems(atr, TaggedBytes().Int(133, -1).Int(145, 100000).Int(132, 7).Get());
    EXPECT_EQ(atr.period, 1);
    EXPECT_EQ(atr.shift, 0);
    EXPECT_EQ(atr.method, 0);
    CStudyChoppiness chop(nullptr, &chart.Data(), -1);
    LoadItems(chop, TaggedBytes().Int(133, 0).Int(132, 2).Get());
    EXPECT_EQ(chop.period, 1);
    EXPECT_EQ(chop.levels.mode, LevelDisplay::kLines);
    CStudyAroon aroon(nullptr, &chart.Data(), -1);
    LoadItems(aroon, TaggedBytes().Int(133, -25).Get());
    EXPECT_EQ(aroon.period, 1);
}

// The four as the chart's "Add Study" makes them: from their command ids,
// in panes of their own, computing and following a tick.
TEST_F(DirectionalStudies, EachComesFromTheFactoryIntoAPaneOfItsOwn) {
    // 80 complete bars are well past the longest wait among the four, the 27 bars of a default
    // ADX, so all of them can have values when the tick comes.
    ExpectEachFromTheFactoryFollowsTheBars(chart, {32816, 32831, 32826, 32849}, 0,
                                           MakeCompleteBars(80, 9), 80);
}

using DirectionalDialogs = DirectionalStudies;

TEST_F(DirectionalDialogs, TheADXDialogEditsPeriodsFlagsAndLines) {
    auto& adx = chart.Add<CStudyADX>(chart.AddPane(), &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        // Clicking a line's sample opens a second dialog, which comes to this same function.
        // EditLineThickness deals with that one and returns true, so the checks below run on the
        // property dialog alone.
        if (EditLineThickness(c, "4")) return;
        EXPECT_EQ(c.GetCaption(), "Average Directional Movement (ADX-DMI)");
        EXPECT_EQ(c.GetText(kLength), "14");
        EXPECT_EQ(c.GetText(CDlgPropADX::kSmoothing), "14");
        EXPECT_EQ(c.GetCheck(CDlgPropADX::kShowDMI), 1);
        EXPECT_EQ(c.GetCheck(CDlgPropADX::kShowADX), 1);
        // Zero lies outside 1 to 1000: OK reports it and leaves the dialog open, so the entry can
        // be corrected and OK clicked again. That refusal accounts for the single message expected
        // at the end.
        c.Type(CDlgPropADX::kSmoothing, "0");
        c.Click(dialogs::kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Type(CDlgPropADX::kSmoothing, "20");
        c.Type(kLength, "8");
        c.Click(CDlgPropADX::kShowDMI);
        c.Click(ids::kSecondSampleEdit);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(adx), dialogs::kIdOk);
    EXPECT_EQ(driver.service.messages,
              std::vector<std::string>{"Please enter an integer between 1 and 1000."});
    EXPECT_EQ(adx.dmiPeriod, 8);
    EXPECT_EQ(adx.adxPeriod, 20);
    EXPECT_EQ(adx.showDMI, 0);
    EXPECT_EQ(adx.minusStyle.m_penWidth, 4);
    EXPECT_EQ(TitleOf(adx), "ADX(20)");
}

TEST_F(DirectionalDialogs, TheATRDialogEditsShiftAndMethodAndCancelKeepsThem) {
    auto& atr = chart.Add<CStudyATR>(chart.AddPane(), &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Average True Range");
        EXPECT_EQ(c.GetText(kLength), "14");
        EXPECT_EQ(c.GetText(kOffset), "0");
        EXPECT_EQ(c.GetCurSel(ids::kAverageType), 0);
        c.Type(kOffset, "5");
        c.Select(ids::kAverageType, 1);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(atr), dialogs::kIdOk);
    EXPECT_EQ(TitleOf(atr), "ATR(14,5,Exp)");
    // The second driver is created while the first still exists and handles the next dialog. The 9
    // typed there is lost with Cancel, so the shift is still the 5 from before.
    DialogDriver cancel([&](FakeControls& c) {
        c.Type(kOffset, "9");
        c.Click(dialogs::kIdCancel);
    });
    EXPECT_EQ(chart.EditProperties(atr), dialogs::kIdCancel);
    EXPECT_EQ(atr.shift, 5);
}

// Mode 5 shows as list index 3; the zone's check and colour come back.
TEST_F(DirectionalDialogs, TheChoppinessDialogEditsLevelsAndZone) {
    auto& chop = chart.Add<CStudyChoppiness>(chart.AddPane(), &chart.Root());
    chop.levels.mode = LevelDisplay::kShading;
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Choppiness");
        EXPECT_EQ(c.GetCurSel(ids::kBandDisplay), 3);
        EXPECT_EQ(c.GetText(ids::kUpperBand), "61.8");
        EXPECT_EQ(c.GetCheck(CDlgPropChoppiness::kZoneOn), 0);
        EXPECT_EQ(c.GetColor(CDlgPropChoppiness::kZoneColor), 0x66FFFFu);
        // Unlike the ADX dialog, this one closes on OK with a length of 0, and the study ends up
        // with period 1.
        c.Type(kLength, "0");
        c.Select(ids::kBandDisplay, 0);
        c.Click(CDlgPropChoppiness::kZoneOn);
        c.SetColor(CDlgPropChoppiness::kZoneColor, 0x808080);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(chop), dialogs::kIdOk);
    EXPECT_EQ(chop.period, 1);
    EXPECT_EQ(chop.levels.mode, 0);
    EXPECT_EQ(chop.zoneOn, 1);
    EXPECT_EQ(chop.zoneColor, 0x808080u);
}

TEST_F(DirectionalDialogs, TheAroonDialogEditsPeriodLevelsAndBothLines) {
    auto& aroon = chart.Add<CStudyAroon>(chart.AddPane(), &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        if (EditLineThickness(c, "2")) return;
        EXPECT_EQ(c.GetCaption(), "Aroon");
        EXPECT_EQ(c.GetText(kLength), "25");
        // Index 1 stands for the default display mode 3. With mode 0 at index 0 and mode 5 at
        // index 3, the list's index must not be taken for the mode's number.
        EXPECT_EQ(c.GetCurSel(ids::kBandDisplay), 1);
        c.Type(kLength, "10");
        c.Type(ids::kLowerBand, "20");
        // The second sample belongs to the low line: its width becomes 2, while the high line
        // keeps its default of 3.
        c.Click(ids::kSecondSampleEdit);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(aroon), dialogs::kIdOk);
    EXPECT_EQ(aroon.period, 10);
    EXPECT_EQ(aroon.levels.lower, 20.0);
    EXPECT_EQ(aroon.lowStyle.m_penWidth, 2);
    EXPECT_EQ(aroon.highStyle.m_penWidth, 3);
}

}  // namespace
