/*
 * Exercises a chart's time axis from three sides: the fields and return values its methods leave
 * behind, the notices and commands that reach a recording parent window, and the drawing calls or
 * pixels it produces. The fixture joins chart settings, that parent and the scale; Use then hands
 * over a series and lays the scale out, and bar positions follow from that layout. Many expected
 * numbers rest on a scale 600 pixels wide at 6 pixels a bar: 100 slots in view, the last centred
 * on x = 597. Several tests write chart settings directly and expect the scale's next call to
 * honour them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/gdi/recording_context.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

using namespace platform::ui;

namespace {

// One chart notice as received. In these tests code 1 follows a scroll, a spacing change or a
// reset, 2 a crosshair move, 3 a new anchor bar and 4 a thickness change. For code 2 lParam is the
// date of the bar.
struct TimeScaleNotice {
    WPARAM code;
    LPARAM lParam;
};

// Stands in for the chart window: records what its time scale tells it.
class TimeScaleChartSink final : public Window {
public:
    std::vector<TimeScaleNotice> notices;
    std::vector<WPARAM> commands;
    ~TimeScaleChartSink() override { DestroyWindow(); }

protected:
    // A command is noted and still goes on to the base class, while a chart notice is answered
    // here with 1. The mask keeps the low 16 bits of wParam, where a menu command carries its id.
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        if (message == kWmCommand) commands.push_back(wParam & 0xFFFF);
        if (message != kWmChartNotify) return Window::WindowProc(message, wParam, lParam);
        notices.push_back({wParam, lParam});
        return 1;
    }
};

// One-minute bars from 2026-03-02 09:00 with the given volumes (or 1000 each).
std::unique_ptr<CDataSeries> MinuteSeries(int n, const std::vector<double>& volumes = {}) {
    auto s = std::make_unique<CDataSeries>("IBM", 1, 0, 0);
    s->Reserve(n);
    s->AddPriceArrays();
    for (int i = 0; i < n; ++i) {
        // A non-empty list must hold at least n volumes, as it is indexed unchecked. Hours do not
        // roll over into the next day, so n must stay at or below 900 (bar 899 is 23:59).
        const double volume = volumes.empty() ? 1000.0 : volumes[static_cast<size_t>(i)];
        const double v[5] = {10, 12, 9, 11, volume};
        s->AppendBar(2026, 3, 2, 9 + i / 60, i % 60, v, 5);
    }
    return s;
}

class TimeScale : public ::testing::Test {
protected:
    void SetUp() override {
        // The buffer belongs to the class, not to one window, so it is released before and after
        // each test to keep one test's buffer from reaching the next.
        CBufferedWnd::FreeSharedBuffer();
        // Two text rows of this height fill the 28 pixels of the scale: hours in the upper one,
        // days in the lower.
        chart.lineHeight = 14;
        chart.spaceWidth = 4;
        ASSERT_TRUE(sink.Create(nullptr, {0, 0, 700, 300}, 0));
        ASSERT_TRUE(scale.Create(&sink, {0, 0, 600, 28}, 0, 0, "TimeScale"));
    }
    void TearDown() override {
        scale.DestroyWindow();
        CBufferedWnd::FreeSharedBuffer();
    }
    // The fixture keeps ownership and the scale gets a plain pointer. Layout comes last because
    // the last visible bar depends on the number of bars in the series.
    void Use(std::unique_ptr<CDataSeries> s) {
        series = std::move(s);
        scale.SetActiveSeries(series.get());
        scale.Layout(0);
    }
    void Send(uint32_t message, int32_t x) { scale.SendMessage(message, 0, MakePointParam(x, 5)); }

    CChartData chart;
    TimeScaleChartSink sink;
    CTimeScale scale{&chart};
    std::unique_ptr<CDataSeries> series;
};

// Bar 99 is the last of the series and the offset adds 5 empty slots, hence 104. Its centre is 600
// - 6 / 2 = 597, which leaves room for 99 more bars to the left, down to bar 5 at 597 - 99 * 6 =
// 3. Without a series the same 99 run back from bar 0.
TEST_F(TimeScale, LayoutPlacesTheLastBarBeforeTheOffset) {
    EXPECT_EQ(scale.GetHeight(), 28);
    scale.Layout(0);  // no series yet
    EXPECT_EQ(scale.lastVisibleBar, 0);
    EXPECT_EQ(scale.firstVisibleBar, -99);
    Use(MinuteSeries(100));
    EXPECT_EQ(scale.lastVisibleBar, 104);
    EXPECT_EQ(scale.lastBarX, 597);
    EXPECT_EQ(scale.firstVisibleBar, 5);
    EXPECT_EQ(scale.BarToX(104), 597);
    EXPECT_EQ(scale.BarToX(5), 3);
    // XToBar must undo BarToX for each visible slot, the empty ones included. XToValidBar differs
    // there: slot 100 has no bar yet, so it gives -1.
    for (int32_t i = scale.firstVisibleBar; i <= scale.lastVisibleBar; ++i) {
        ASSERT_EQ(scale.XToBar(scale.BarToX(i)), i);
    }
    EXPECT_EQ(scale.XToValidBar(scale.BarToX(99)), 99);
    EXPECT_EQ(scale.XToValidBar(scale.BarToX(100)), -1);
    EXPECT_EQ(scale.BarWidth(3), 6);

    chart.barSpacing = 0;  // a damaged setting must not divide by zero
    scale.Layout(0);
    EXPECT_EQ(scale.firstVisibleBar, 104 - 600);
}

TEST_F(TimeScale, ScrollsResetsAndSpacingChangesNotifyTheChart) {
    Use(MinuteSeries(100));
    scale.Scroll(10);
    EXPECT_EQ(scale.lastVisibleBar, 94);
    scale.ChangeSpacing(200);
    EXPECT_EQ(chart.barSpacing, 100);
    scale.ChangeThickness(-5);
    EXPECT_EQ(chart.barThickness, 1);
    scale.ResetView(1);
    EXPECT_EQ(chart.barSpacing, 6);
    EXPECT_EQ(scale.lastVisibleBar, 104);
    std::vector<WPARAM> codes;
    for (const TimeScaleNotice& n : sink.notices) codes.push_back(n.code);
    // The exact list shows one notice for each of the four calls, and none from the
    // SetActiveSeries and Layout inside Use.
    EXPECT_EQ(codes, (std::vector<WPARAM>{1, 1, 4, 1}));
}

TEST_F(TimeScale, DraggingChangesTheSpacingWithinItsBounds) {
    Use(MinuteSeries(100));
    Send(kWmLButtonDown, 300);
    EXPECT_EQ(GetCapture(), scale.GetHandle());
    Send(kWmMouseMove, 298);  // less than a step
    EXPECT_TRUE(sink.notices.empty());
    Send(kWmMouseMove, 296);  // 4 pixels left: one wider
    EXPECT_EQ(chart.barSpacing, 7);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].code, 1u);
    // A refused move leaves the reference point at 296. The next one is therefore measured from
    // there: 24 / 4 = 6 steps, from 7 down to 1.
    Send(kWmMouseMove, 296 + 40);  // ten narrower would go below 1
    EXPECT_EQ(chart.barSpacing, 7);
    Send(kWmMouseMove, 296 + 24);  // six narrower
    EXPECT_EQ(chart.barSpacing, 1);
    Send(kWmLButtonUp, 0);
    EXPECT_EQ(GetCapture(), kNoWindow);

    chart.barSpacing = 100;
    chart.barThickness = 1;
    Send(kWmLButtonDown, 300);
    Send(kWmMouseMove, 296);  // above 100 refused
    EXPECT_EQ(chart.barSpacing, 100);
    // The refused move left the reference at 300, so x = 292 counts as 8 pixels, two steps, and 40
    // becomes 42.
    chart.barSpacing = 40;
    Send(kWmMouseMove, 292);  // wider: thickness grows with it
    EXPECT_EQ(chart.barSpacing, 42);
    EXPECT_EQ(chart.barThickness, 10);
    Send(kWmLButtonUp, 0);
}

TEST_F(TimeScale, ANewBarMovesOnlyAViewAtTheEnd) {
    Use(MinuteSeries(100));
    scale.AdvanceOnNewBar();
    EXPECT_EQ(scale.lastVisibleBar, 105);
    EXPECT_EQ(scale.firstVisibleBar, 6);
    // This takes the last visible bar from 105 to 55, well short of bar 99, so a new bar must not
    // pull the reader away from older data.
    scale.Scroll(50);
    scale.AdvanceOnNewBar();
    EXPECT_EQ(scale.lastVisibleBar, 55);
}

TEST_F(TimeScale, EquivolumeWidthsFollowTheVolumes) {
    struct Case {
        std::vector<double> volumes;
        std::vector<int32_t> widths;
    };
    // The unit is the smallest volume above zero and each width is the volume in such units,
    // between 1 and 150. With 50 as the unit, 125 gives 2.5 and becomes 3; 30000 over 100 would be
    // 300 and is cut to 150. Zero and missing volumes get width 1.
    const Case cases[] = {
        {{100, 200, 300}, {1, 2, 3}},
        {{100, 30000}, {1, 150}},
        {{0, 50, kNoValue, 125}, {1, 1, 1, 3}},  // 0 left out of the unit
        {{0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        scale.volumeWidths.clear();
        Use(MinuteSeries(static_cast<int>(c.volumes.size()), c.volumes));
        EXPECT_EQ(scale.ComputeVolumeWidths(), static_cast<int32_t>(c.widths.size()));
        EXPECT_EQ(scale.volumeWidths, c.widths);
    }

    chart.chartType = CChartData::kEquivolume;
    chart.chartOffset = 0;
    Use(MinuteSeries(3, {100, 200, 300}));
    // The widths must be known before this second Layout, as the positions below are built from
    // them.
    scale.ComputeVolumeWidths();
    scale.Layout(0);
    EXPECT_EQ(scale.lastVisibleBar, 2);
    // Each bar takes the spacing of 6 plus its volume width: 9 pixels for bar 2, 8 for bar 1, 7
    // for bar 0, stacked leftwards from x = 600. Bar 3 has no volume, so it gets the plain 6 and
    // is centred at 603.
    EXPECT_EQ(scale.BarToX(2), 600 - 9 / 2);
    EXPECT_EQ(scale.BarToX(1), 600 - 9 - 8 / 2);
    EXPECT_EQ(scale.BarToX(3), 600 + 6 - 3);
    for (int32_t i = 0; i <= 2; ++i) EXPECT_EQ(scale.XToBar(scale.BarToX(i)), i);
    EXPECT_EQ(scale.XToValidBar(scale.BarToX(scale.firstVisibleBar) - 10), -1);
}

TEST_F(TimeScale, CrosshairAndAnchorBars) {
    scale.MoveCrosshair(300);  // no series: nothing
    EXPECT_TRUE(sink.notices.empty());
    Use(MinuteSeries(100));
    scale.MoveCrosshairBy(1);  // no crosshair bar yet
    EXPECT_TRUE(sink.notices.empty());
    // An x far right of the scale is held to the last bar, 99; the step of -100 from bar 40
    // further down is likewise held to bar 0.
    scale.MoveCrosshair(5000);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].code, 2u);
    EXPECT_EQ(sink.notices[0].lParam, series->GetDate(99));
    // The result tells whether the crosshair moved: 1 for a new bar, 0 when it is already there.
    EXPECT_EQ(scale.SetCrosshairTime(series->GetDate(40)), 1);
    EXPECT_EQ(scale.SetCrosshairTime(series->GetDate(40)), 0);
    EXPECT_EQ(scale.crosshairBar, 40);
    scale.MoveCrosshairBy(-100);
    EXPECT_EQ(sink.notices.back().lParam, series->GetDate(0));
    sink.notices.clear();
    // Of these three calls only the first has an effect: the second names the same bar, and slot
    // 102 holds none.
    scale.SetAnchorBar(scale.BarToX(20));
    scale.SetAnchorBar(scale.BarToX(20));
    scale.SetAnchorBar(scale.BarToX(102));  // past the bars
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].code, 3u);
    EXPECT_EQ(scale.anchorBar, 20);
}

// Chooses the first item of the menu and remembers how it was offered.
class TimeScaleScriptedMenu final : public MenuRunner {
public:
    std::vector<std::string> texts;
    bool checked = false;
    uint32_t Track(const Menu& menu, uint32_t, Point, WindowHandle) override {
        texts.push_back(menu.ItemAt(0)->text);
        checked = menu.ItemAt(0)->checked;
        return menu.ItemAt(0)->id;
    }
};

TEST_F(TimeScale, TheRightButtonOffersHideMinorAxisToTheChart) {
    TimeScaleScriptedMenu runner;
    // The runner is a local object, so it is unset again before the test ends; otherwise later
    // menus would call through a dangling pointer.
    SetMenuRunner(&runner);
    chart.hideMinorAxis = 1;
    Send(kWmRButtonUp, 10);
    SetMenuRunner(nullptr);
    EXPECT_EQ(runner.texts, (std::vector<std::string>{"Hide Minor Axis"}));
    EXPECT_TRUE(runner.checked);
    EXPECT_EQ(sink.commands, (std::vector<WPARAM>{35007}));
}

TEST_F(TimeScale, MinuteChartsLabelDaysBelowAndHoursAbove) {
    Use(MinuteSeries(100));  // Monday 2 March, 9:00 to 10:39
    chart.colors[15] = 0x123456;
    RecordingContext dc;
    scale.Draw(dc);
    // The day band runs from bar 5 at x = 3 to slot 100 at x = 573, just past the last bar, and
    // its label is centred at (3 + 573) / 2 = 288. The 10:00 bar is number 60, at 597 - 44 * 6 =
    // 333.
    EXPECT_EQ(dc.Calls("ExtTextOut"),
              (std::vector<std::string>{"ExtTextOut(288,14,4,3,14,573,28,\"MAR 02\")"}));
    EXPECT_EQ(dc.Calls("FillSolidRect").back(), "FillSolidRect(3,14,573,28,0x00123456)");
    EXPECT_EQ(dc.Calls("TextOut"), (std::vector<std::string>{"TextOut(333,0,\"10:00\")"}));

    chart.hideMinorAxis = 1;
    RecordingContext hidden;
    scale.Draw(hidden);
    EXPECT_TRUE(hidden.Calls("TextOut").empty());
}

TEST_F(TimeScale, QuarterlyChartsNameEveryFifthYear) {
    auto s = std::make_unique<CDataSeries>("IBM", -4, 0, 0);
    s->Reserve(12);
    s->AddPriceArrays();
    const double v[5] = {1, 1, 1, 1, 1};
    for (int i = 0; i < 12; ++i) s->AppendBar(2000 + i, 1, 3, 0, 0, v, 5);
    Use(std::move(s));
    RecordingContext dc;
    scale.Draw(dc);
    std::vector<std::string> texts;
    // Years between the named ones still get a call, with an empty text. Only the last argument is
    // kept, and cutting at the last comma works because no label contains one.
    for (const std::string& call : dc.Calls("ExtTextOut")) {
        texts.push_back(call.substr(call.rfind(',') + 1));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"\"2000\")", "\"\")", "\"\")", "\"\")", "\"\")",
                                               "\"2005\")", "\"\")", "\"\")", "\"\")", "\"\")",
                                               "\"2010\")", "\"\")"}));
    EXPECT_TRUE(dc.Calls("TextOut").empty());
}

TEST_F(TimeScale, GridCrosshairAndAnchorLinesAcrossAPane) {
    RecordingContext empty;
    const Rect pane{0, 0, 600, 100};
    scale.DrawTimeGrid(empty, &pane, 0);  // no series: nothing
    EXPECT_TRUE(empty.Log().empty());
    Use(MinuteSeries(100));
    chart.crosshairs = 1;
    scale.crosshairBar = 40;
    scale.anchorBar = 50;  // the anchor flag is off
    RecordingContext dc;
    scale.DrawTimeGrid(dc, &pane, 0);
    // The grid line stands at the 10:00 bar, x = 333, and the crosshair at bar 40, 597 - 64 * 6 =
    // 213. Passing 1 as the last argument below leaves out the grid line but not the crosshair or
    // the anchor, which is at 273.
    EXPECT_EQ(dc.Calls("LineTo"), (std::vector<std::string>{"LineTo(333,100)", "LineTo(213,100)"}));
    RecordingContext skipped;
    chart.anchor = 1;
    scale.DrawTimeGrid(skipped, &pane, 1);
    EXPECT_EQ(skipped.Calls("LineTo"),
              (std::vector<std::string>{"LineTo(213,100)", "LineTo(273,100)"}));
}

// The calendar behind labels and grid is split once per visible range: after
// a scroll, new bars or another series, the scale must draw what a scale
// that never drew before draws.
TEST_F(TimeScale, LabelsAndGridFollowScrollsNewBarsAndAnotherSeries) {
    const Rect pane{0, 0, 600, 100};
    const auto drawing = [&](CTimeScale& from) {
        RecordingContext dc;
        from.Draw(dc);
        from.DrawTimeGrid(dc, &pane, 0);
        return dc.Log();
    };
    // The fresh scale copies the visible range instead of calling Layout, which would place it at
    // the end of the series and lose the scrolled position.
    const auto expectFreshDrawing = [&](const char* step) {
        CTimeScale fresh{&chart};
        ASSERT_TRUE(fresh.Create(&sink, {0, 0, 600, 28}, 0, 0, "TimeScale"));
        fresh.SetActiveSeries(scale.GetActiveSeries());
        fresh.firstVisibleBar = scale.firstVisibleBar;
        fresh.lastVisibleBar = scale.lastVisibleBar;
        fresh.lastBarX = scale.lastBarX;
        EXPECT_EQ(drawing(scale), drawing(fresh)) << step;
        fresh.DestroyWindow();
    };
    Use(MinuteSeries(100));
    const auto first = drawing(scale);
    // Guards the comparisons below, which two empty logs would also pass.
    EXPECT_GT(first.size(), 5u);
    expectFreshDrawing("first paint");
    scale.Scroll(40);
    expectFreshDrawing("scrolled back");
    scale.Scroll(-40);
    EXPECT_EQ(drawing(scale), first);
    const double v[5] = {10, 12, 9, 11, 1000};
    // Slots 100 to 104 were empty and now hold bars while the visible range stays the same, so a
    // calendar split remembered by range alone would be out of date.
    for (int i = 100; i < 180; ++i) series->AppendBar(2026, 3, 2, 9 + i / 60, i % 60, v, 5);
    expectFreshDrawing("new bars, same range");
    scale.Layout(0);
    expectFreshDrawing("new bars in view");
    // The same bar count in another series, half an hour later on another day.
    auto other = std::make_unique<CDataSeries>("IBM", 1, 0, 0);
    other->Reserve(180);
    other->AddPriceArrays();
    for (int i = 0; i < 180; ++i) other->AppendBar(2026, 3, 5, 9 + (i + 30) / 60, (i + 30) % 60, v, 5);
    // Keeps the previous series alive while the scale still points at it, until SetActiveSeries
    // replaces the pointer.
    const std::unique_ptr<CDataSeries> old = std::move(series);
    series = std::move(other);
    scale.SetActiveSeries(series.get());
    expectFreshDrawing("another series");
}

TEST_F(TimeScale, PaintsItsBackgroundAndTopLine) {
    chart.colors[0] = 0x000000;
    chart.colors[1] = 0xFF0000;
    chart.colors[26] = 0x00FF00;
    const Bitmap image = scale.RenderClient();
    EXPECT_EQ(image.At(300, 0), 0x00FF00u);
    EXPECT_EQ(image.At(0, 10), 0x000000u);
    EXPECT_GT(image.At(590, 10), 0xE00000u);
}

}  // namespace
