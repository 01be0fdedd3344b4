// The seasonality window: its series (pending, current, failed), the
// statistics and title, the symbol lock, records and ".slo" files, where
// values and slots lie, the year legend, and its dialogs.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/dialog_service.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/window_input.h"
#include "platform/ui/window/window_messages.h"
#include "plotmere/charts/view/child_frames.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/routing/series_router.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/season_bars.h"
#include "plotmere/dialogs/chart/dlg_expression.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/fake_controls.h"
#include "plotmere/dialogs/engine/modal_host.h"
#include "plotmere/dialogs/seasonality/dlg_seasonality.h"
#include "plotmere/dialogs/seasonality/dlg_seasonality_colors.h"
#include "plotmere/dialogs/seasonality/dlg_seasonality_lines.h"
#include "plotmere/dialogs/tests/dialog_round_trip.h"
#include "plotmere/dialogs/tests/scripted_services.h"
#include "plotmere/windows/install_market_windows.h"
#include "plotmere/windows/seasonality/seas_plot_area.h"
#include "plotmere/windows/seasonality/seas_view.h"

using namespace platform::ui;

namespace {

// Hands out series the test fills and keeps every request and release.
class Router final : public ISeriesRouter {
public:
    struct Ask {
        std::string symbol;
        int32_t interval;
        int32_t barCount;
        bool seasonal;
    };
    // Builds a fresh series for each request, even for a symbol already asked for, with one close
    // array and no bars. The name is the symbol plus " Inc", so SEAS gives "SEAS Inc", the form
    // the window titles are checked against. The returned pointer stays good as the vector grows,
    // since growth moves the owners and not the series.
    CDataSeries* GetSeries(const std::string& symbol, int32_t interval, int32_t, int32_t,
                           int32_t barCount, WindowHandle, bool seasonal) override {
        asks.push_back({symbol, interval, barCount, seasonal});
        series.push_back(std::make_unique<CDataSeries>(symbol, interval, 0, 0));
        series.back()->AddCloseArray();
        series.back()->SetName(symbol + " Inc");
        return series.back().get();
    }
    // Notes the release but frees nothing: the series stays owned by the router. A test can
    // therefore still compare a released pointer, and no later series can turn up at the same
    // address and be taken for it.
    void ReleaseSeries(CDataSeries* released, WindowHandle) override {
        releases.push_back(released);
    }
    void RequestFieldValues(CDataSeries*, int32_t, const std::vector<std::string>&) override {}

    std::vector<Ask> asks;
    std::vector<std::unique_ptr<CDataSeries>> series;
    std::vector<CDataSeries*> releases;
};

// Weekday closes with a yearly wave from the first of January.
void Fill(CDataSeries& series, int32_t firstYear, int32_t calendarDays) {
    // The bars start on the first of January of firstYear and run for calendarDays days of the
    // calendar, so there are fewer bars than days because weekends have none.
    const season_test::DailyCloses bars =
        season_test::MakeSeasonalCloses(firstYear, 1, 1, calendarDays, 7);
    series.Reserve(bars.Size());
    for (int32_t i = 0; i < bars.Size(); ++i) {
        series.AppendValueBar(bars.times[static_cast<size_t>(i)],
                              bars.closes[static_cast<size_t>(i)], 1);
    }
    // Bars are appended to what the series already holds, so a caller that fills a series again
    // has to clear it first, as the reload test does. Array 0 is marked valid and the series
    // loaded only after the last bar is in.
    series.SetArrayValid(0);
    series.SetLoaded(true);
}

// Puts a real main frame and real seasonality windows on top of a fake router and scripted
// dialogs. No data arrives by itself: a test takes the pending series from the view, fills it and
// sends kWmSeriesUpdate, which makes each step of loading explicit.
class SeasonalityWindow : public ::testing::Test {
protected:
    // The router and the dialog service go in before any window exists, so that nothing a window
    // does while being made can miss them.
    void SetUp() override {
        SetSeriesRouter(&router);
        SetDialogService(&answers);
        ASSERT_TRUE(main.CreateFrame({0, 0, 1000, 700}, "PlotmereRT", false));
        InstallMarketWindows();
        // Both services capture the fixture. The current symbol is read at each call, so a test
        // changes what windows see by assigning to current, and modified counts how often a window
        // reports a change the user made.
        GetViewServices().currentSymbol = [this] { return CurrentSymbol{current, 0, 0}; };
        GetViewServices().markMainFrameModified = [this] {
            ++modified;
            return &main;
        };
    }
    // The main frame goes first, while the router and the services are still in place, because
    // windows release their series as they close. The rest is global state: the installed view
    // kinds and the lambdas holding this fixture would otherwise reach into the next test.
    void TearDown() override {
        main.DestroyWindow();
        InstallChildViewKind(kViewKindLevel2, {});
        InstallChildViewKind(kViewKindQuoteSheet, {});
        InstallChildViewKind(kViewKindSeasonality, {});
        GetViewServices() = {};
        dialogs::SetModalHost(nullptr);
        SetDialogService(nullptr);
        SetSeriesRouter(nullptr);
        PumpPostedMessages();
    }

    // The frame must be created as a child of the main frame before it is adopted. Adoption hands
    // over ownership, so the pointer returned is only borrowed; a failed creation gives null and
    // the frame is destroyed here.
    CBaseFrame* MakeFrame() {
        std::unique_ptr<CBaseFrame> frame = MakeChildFrame(kViewKindSeasonality);
        if (!frame->CreateChild(main, {10, 10, 810, 510}, frame->Traits().kindName)) return nullptr;
        return static_cast<CBaseFrame*>(&main.AdoptChild(std::move(frame)));
    }
    CSeasView& Make() {
        CBaseFrame* frame = MakeFrame();
        EXPECT_NE(frame, nullptr);
        return dynamic_cast<CSeasView&>(*frame->GetView());
    }
    // The symbol's series loads with the given days of bars from 2010.
    CSeasView& Loaded(int32_t calendarDays = 16 * 365 + 200) {
        // SetSymbol only asks the router, which leaves an empty series pending. The view takes it
        // as current when the loaded message names that same pointer.
        CSeasView& view = Make();
        view.SetSymbol("SEAS", 0, 0, true);
        CDataSeries* pending = view.GetPendingSeries();
        EXPECT_NE(pending, nullptr);
        // The default of 16 * 365 + 200 is 6040 days. The years 2010 to 2025 take 5844 of them,
        // four being leap years, and the other 196 reach into July 2026. That gives sixteen whole
        // years and a current year that is still running.
        Fill(*pending, 2010, calendarDays);
        view.SendMessage(kWmSeriesUpdate, kSeriesLoaded, reinterpret_cast<LPARAM>(pending));
        return view;
    }
    static CBaseFrame& FrameOf(CSeasView& view) {
        return dynamic_cast<CBaseFrame&>(*view.GetParent());
    }
    std::string TempPath(const std::string& name) const {
        return dir.filePath(name.c_str()).toStdString();
    }

    // Members are destroyed in reverse order, so the router, which owns each series, outlives the
    // main frame and its windows.
    Router router;
    dialogs::testing::ScriptedDialogService answers;
    MdiFrame main;
    QTemporaryDir dir;
    std::string current = "MSFT";
    int32_t modified = 0;
};

TEST_F(SeasonalityWindow, FifteenYearsGiveStatisticsAndTheTitle) {
    CSeasView& view = Loaded();
    ASSERT_EQ(router.asks.size(), 1u);
    EXPECT_EQ(router.asks[0].interval, CSeasView::kDailyInterval);
    EXPECT_EQ(router.asks[0].barCount, 4200);
    EXPECT_TRUE(router.asks[0].seasonal);
    ASSERT_TRUE(view.HasResult());
    const CSeasonData& data = view.Data();
    char expected[160];
    // The expected text is built from the view's own data, so this checks the wording and the
    // rounding to two places. The literal checks on 15 and 2026 below tie the numbers themselves
    // down.
    std::snprintf(expected, sizeof expected, "%d Years, Cycle r = %0.2f, %d r = %0.2f",
                  data.yearsUsedPlusOne - 1, data.cycleR, data.firstYear + data.yearCount - 1,
                  data.currentYearR);
    EXPECT_EQ(view.GetStatistics(), expected);
    // yearsUsedPlusOne counts the current year too, hence the minus one. The data has sixteen
    // whole years, but the years setting starts at 15, so 15 are used.
    EXPECT_EQ(data.yearsUsedPlusOne - 1, 15);
    EXPECT_EQ(data.firstYear + data.yearCount - 1, 2026);
    EXPECT_EQ(view.GetWindowText(), "Seasonality - SEAS Inc");
    EXPECT_EQ(FrameOf(view).GetTitleText(), "Seasonality - SEAS Inc");
    EXPECT_FALSE(view.HasPendingRequests());
}

TEST_F(SeasonalityWindow, ASeriesThatCannotFoldShowsNoStats) {
    // With 200 days the bars end in July 2010, so there is no whole year to fold. The load still
    // goes through, but there is no result, and the title stays without the series name.
    CSeasView& view = Loaded(200);
    EXPECT_FALSE(view.HasResult());
    EXPECT_EQ(view.GetStatistics(), "No Stats");
    EXPECT_EQ(FrameOf(view).GetTitleText(), "Seasonality");
    // Nothing but the background is painted.
    ImageContext image(800, 480);
    view.Draw(image);
    EXPECT_EQ(image.GetPixel(400, 240), 0x660000u);
}

TEST_F(SeasonalityWindow, PendingBecomesCurrentAndAFailureIsForgotten) {
    CSeasView& view = Make();
    view.SetSymbol("AAA", 0, 0, true);
    CDataSeries* first = view.GetPendingSeries();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(view.HasPendingRequests());
    // A failure must both clear the pending slot and give the series back to the router. Nothing
    // was current before, so nothing is current afterwards.
    view.SendMessage(kWmSeriesUpdate, kSeriesFailed, reinterpret_cast<LPARAM>(first));
    EXPECT_EQ(view.GetPendingSeries(), nullptr);
    EXPECT_EQ(view.GetCurrentSeries(), nullptr);
    EXPECT_NE(std::find(router.releases.begin(), router.releases.end(), first),
              router.releases.end());

    view.SetSymbol("BBB", 0, 0, true);
    CDataSeries* second = view.GetPendingSeries();
    Fill(*second, 2010, 16 * 365 + 200);
    view.SendMessage(kWmSeriesUpdate, kSeriesLoaded, reinterpret_cast<LPARAM>(second));
    EXPECT_EQ(view.GetCurrentSeries(), second);
    EXPECT_EQ(view.GetPendingSeries(), nullptr);
    EXPECT_TRUE(view.HasResult());

    // The next symbol's series replaces the current one only once it loads.
    view.SetSymbol("CCC", 0, 0, true);
    CDataSeries* third = view.GetPendingSeries();
    // While CCC is still loading the window keeps BBB on show, so a slow or failed request does
    // not blank it. BBB is released when CCC takes its place.
    EXPECT_EQ(view.GetCurrentSeries(), second);
    Fill(*third, 2012, 3 * 365);
    view.SendMessage(kWmSeriesUpdate, kSeriesLoaded, reinterpret_cast<LPARAM>(third));
    EXPECT_EQ(view.GetCurrentSeries(), third);
    EXPECT_NE(std::find(router.releases.begin(), router.releases.end(), second),
              router.releases.end());

    // A reload of the history computes again; a series the cache lets go is
    // forgotten, and new settings then compute nothing from it.
    third->ClearBars();
    Fill(*third, 2010, 16 * 365 + 200);
    // The reload message names the series that is already current, so the pointer stays and only
    // the result is computed anew from the refilled bars.
    view.SendMessage(kWmSeriesUpdate, kSeriesReloaded, reinterpret_cast<LPARAM>(third));
    EXPECT_TRUE(view.HasResult());
    view.SendMessage(kWmSeriesUpdate, kSeriesRelease, reinterpret_cast<LPARAM>(third));
    EXPECT_EQ(view.GetCurrentSeries(), nullptr);
    view.ApplySettings(view.Settings());
    // The result from the reload survives the loss of its series: with no current series,
    // ApplySettings leaves the old result alone instead of clearing it.
    EXPECT_TRUE(view.HasResult());
}

TEST_F(SeasonalityWindow, TheLockStopsBroadcastsButNotChangeSymbol) {
    CSeasView& view = Make();
    view.ApplyCurrentSymbol(false);
    EXPECT_EQ(view.Settings().symbol, "MSFT");
    // The lock command is a toggle. It counts as a change to the window, so the main frame is
    // marked modified once.
    view.SendMessage(kWmCommand, CSeasView::kCmdSymbolLock, 0);
    EXPECT_EQ(modified, 1);
    current = "IBM";
    // Both ways of following the current symbol are tried, the broadcast and the direct call. With
    // the lock on, neither changes the symbol nor sends a second request.
    view.SendMessage(kWmViewBroadcast, kBroadcastApplySymbol, 0);
    view.ApplyCurrentSymbol(false);
    EXPECT_EQ(view.Settings().symbol, "MSFT");
    EXPECT_EQ(router.asks.size(), 1u);

    // The script plays the user while the dialog is open, inside the SendMessage call below, so
    // the new symbol can be checked as soon as that call returns.
    dialogs::ScriptedFakeHost host([](dialogs::FakeControls& c) {
        EXPECT_EQ(c.GetText(CDlgExpression::kIdSymbol), "MSFT");
        c.Type(CDlgExpression::kIdSymbol, "ORCL");
        c.Click(dialogs::kIdOk);
    });
    dialogs::SetModalHost(&host);
    view.SendMessage(kWmCommand, CSeasView::kCmdChangeSymbol, 0);
    EXPECT_EQ(view.Settings().symbol, "ORCL");
    EXPECT_EQ(router.asks.back().symbol, "ORCL");

    // The second toggle takes the lock off. The current symbol has been IBM since before the
    // dialog, so the next broadcast replaces the ORCL typed by hand.
    view.SendMessage(kWmCommand, CSeasView::kCmdSymbolLock, 0);
    view.SendMessage(kWmViewBroadcast, kBroadcastApplySymbol, 0);
    EXPECT_EQ(view.Settings().symbol, "IBM");
}

// A symbol no request can carry is told as an unknown one; the window keeps
// its symbol and asks for nothing.
TEST_F(SeasonalityWindow, ChangeSymbolToARefusedSymbolIsNotFound) {
    CSeasView& view = Make();
    view.ApplyCurrentSymbol(false);
    ASSERT_EQ(router.asks.size(), 1u);
    for (const std::string& refused : std::vector<std::string>{"AB\"CD", "AB,CD"}) {
        SCOPED_TRACE(refused);
        answers.messages.clear();
        dialogs::ScriptedFakeHost host([&refused](dialogs::FakeControls& c) {
            c.Type(CDlgExpression::kIdSymbol, refused);
            c.Click(dialogs::kIdOk);
        });
        dialogs::SetModalHost(&host);
        view.SendMessage(kWmCommand, CSeasView::kCmdChangeSymbol, 0);
        // Queued messages are run before checking, so a notice that is posted and not shown at
        // once is counted as well. The list must hold exactly one text, which is why it is cleared
        // for each symbol.
        PumpPostedMessages();
        EXPECT_EQ(answers.messages,
                  std::vector<std::string>{"The symbol " + refused + " was not found."});
        EXPECT_EQ(view.Settings().symbol, "MSFT");
        EXPECT_EQ(router.asks.size(), 1u);
    }
}

TEST(SeasPlotArea, ValuesAndSlotsMapIntoThePlot) {
    // 20 pixels of legend each side, text 10 high: the plot is 760 x 270.
    const SeasPlotArea area({0, 0, 800, 300}, 20, 10, 380);
    // The scale runs from 0 at the bottom to 100 at the top. The plot spans y from 10 to 280, so
    // 50 lies 135 pixels down from the top, at 145.
    EXPECT_EQ(area.ValueToY(100.0), 10);
    EXPECT_EQ(area.ValueToY(0.0), 280);
    EXPECT_EQ(area.ValueToY(50.0), 145);
    EXPECT_EQ(area.SlotToX(0), 20);
    // Slots spread evenly over the width: 190 of 380 slots is half of 760 pixels, so 20 + 380
    // gives 400. Slot 380 falls on the right edge at 780.
    EXPECT_EQ(area.SlotToX(190), 400);
    EXPECT_EQ(area.SlotToX(380), 780);
    // A plot narrower than the row still spreads its slots.
    const SeasPlotArea narrow({0, 0, 140, 300}, 20, 10, 260);
    // Here 100 pixels hold 260 slots, so several slots share a pixel. Slot 130 is at 20 + 130 *
    // 100 / 260 = 70; a whole number of pixels per slot would round down to zero and pile them all
    // on the left edge.
    EXPECT_EQ(narrow.SlotToX(130), 70);
    EXPECT_EQ(narrow.SlotToX(260), 120);
    // With no slots there is nothing to divide by, and every slot must land on the left edge.
    EXPECT_EQ(SeasPlotArea({0, 0, 140, 300}, 20, 10, 0).SlotToX(5), 20);
}

// Counts the pixels of one colour inside the plot.
int32_t CountColor(const ImageContext& image, const SeasPlotArea& area, COLORREF color) {
    int32_t count = 0;
    // The count starts one pixel right of the left edge, because the frame is drawn there in
    // 0xFFFF00. That is also the historical colour, so including the column would spoil the check
    // that no historical year shows.
    for (int32_t y = area.Top(); y < area.Bottom(); ++y)
        for (int32_t x = area.Left() + 1; x < area.Right(); ++x)
            if (image.GetPixel(x, y) == color) ++count;
    return count;
}

TEST_F(SeasonalityWindow, TheLegendTogglesAYearAndOnlyHighlightedYearsShow) {
    CSeasView& view = Loaded();
    const SeasPlotArea area = view.PlotArea();
    const Rect client = view.GetClientRect();
    const auto paint = [&] {
        auto image = std::make_unique<ImageContext>(client.Width(), client.Height());
        view.Draw(*image);
        return image;
    };
    constexpr COLORREF kHistorical = 0xFFFF00;
    constexpr COLORREF kHighlighted = 0xFF0000;
    auto before = paint();
    // Only the current year is highlighted: no historical year shows.
    EXPECT_EQ(CountColor(*before, area, kHistorical), 0);
    const int32_t highlightedBefore = CountColor(*before, area, kHighlighted);
    EXPECT_GT(highlightedBefore, 0);
    // The legend lists the years oldest first, the current one highlighted.
    const int32_t rows = view.Data().yearsUsedPlusOne;
    // With 15 years and the current one there are 16 rows, one text line each, so the current year
    // sits 15 text heights below the top of the plot.
    const int32_t lastLine = area.Top() + (rows - 1) * view.GetTextHeight();
    EXPECT_EQ(before->GetPixel(1, lastLine + 1), kHighlighted);
    EXPECT_EQ(before->GetPixel(1, area.Top() + 1), kHistorical);

    // A click on the oldest year highlights it: its line appears.
    DispatchMouse(view, kWmLButtonUp, 0, {3, area.Top() + 2});
    EXPECT_EQ(modified, 1);
    // The flags run the other way from the legend: index 0 is the current year and the top row is
    // the last index. With 16 rows, a click on row 0 sets highlighted[15].
    EXPECT_EQ(view.Settings().highlighted[static_cast<size_t>(rows - 1)], 1);
    auto after = paint();
    EXPECT_EQ(after->GetPixel(1, area.Top() + 1), kHighlighted);
    EXPECT_GT(CountColor(*after, area, kHighlighted), highlightedBefore);

    // With every year shown the others draw in the historical colour.
    SeasSettings all = view.Settings();
    all.onlyHighlighted = 0;
    view.ApplySettings(all);
    // The oldest year is highlighted by now, but the years between it and the current one are not,
    // so they supply the historical colour.
    EXPECT_GT(CountColor(*paint(), area, kHistorical), 0);
    // A click right of the legend toggles nothing.
    DispatchMouse(view, kWmLButtonUp, 0, {view.GetLegendWidth() + 5, area.Top() + 2});
    // The count is still 1 although ApplySettings ran in between: a click in the legend marks the
    // main frame modified, while settings applied by code do not.
    EXPECT_EQ(modified, 1);
}

TEST_F(SeasonalityWindow, PaintingDrawsTheLayers) {
    CSeasView& view = Loaded();
    SeasSettings s = view.Settings();
    // The heat map, zones and halves are switched on so that one painting has to draw every
    // optional layer. The counts below ask only that each colour is present, since layers may
    // cover one another.
    s.showHeatMap = 1;
    s.showZones = 1;
    s.showHalves = 1;
    view.ApplySettings(s);
    const Rect client = view.GetClientRect();
    ImageContext image(client.Width(), client.Height());
    view.Draw(image);
    const SeasPlotArea area = view.PlotArea();
    // The smoothed average in its colour, the halves, the zones and the
    // frame in the text colour.
    EXPECT_GT(CountColor(image, area, 0xFF99CC), 100);
    EXPECT_GT(CountColor(image, area, 0x0033CC), 0);
    // The two zone colours are added up, so the check holds when the data yields zones of just one
    // kind.
    EXPECT_GT(CountColor(image, area, 0xFF6666) + CountColor(image, area, 0x3366FF), 0);
    EXPECT_EQ(image.GetPixel(area.Left(), (area.Top() + area.Bottom()) / 2), 0xFFFF00u);
    // The grid line at 50 runs across the plot where nothing covers it.
    int32_t gridPixels = 0;
    for (int32_t x = area.Left() + 1; x < area.Right(); ++x)
        if (image.GetPixel(x, area.ValueToY(50)) == 0x336666) ++gridPixels;
    EXPECT_GT(gridPixels, 0);
}

TEST_F(SeasonalityWindow, PropertiesRefuseSixteenYearsAndAcceptTwo) {
    CSeasView& view = Loaded();
    dialogs::ScriptedFakeHost host([](dialogs::FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Seasonality");
        EXPECT_EQ(c.GetText(CDlgSeasonality::kYears), "15");
        EXPECT_EQ(c.GetText(CDlgSeasonality::kMaximumZones), "5");
        c.Type(CDlgSeasonality::kYears, "16");
        c.Click(dialogs::kIdOk);
        // The refused value leaves the dialog open with one message shown, so the same dialog can
        // go on to a valid entry. Fifteen is the most it takes: with the current year that fills
        // highlighted up to index 15.
        EXPECT_FALSE(c.IsEnded());
        c.Type(CDlgSeasonality::kYears, "2");
        c.Type(CDlgSeasonality::kMinimumDays, "20");
        c.Click(dialogs::kIdOk);
    });
    dialogs::SetModalHost(&host);
    view.SendMessage(kWmCommand, CSeasView::kCmdProperties, 0);
    EXPECT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(view.Settings().years, 2);
    EXPECT_EQ(view.Settings().minimumDays, 20);
    // The result is computed again from the series already loaded: two years plus the current one
    // make 3. The refused attempt does not count as a change, so modified is 1.
    EXPECT_EQ(view.Data().yearsUsedPlusOne, 3);
    EXPECT_EQ(modified, 1);
}

TEST_F(SeasonalityWindow, ColorsAndLinesDialogsChangeTheWindow) {
    CSeasView& view = Loaded();
    dialogs::ScriptedFakeHost colors([](dialogs::FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Seasonality Colors");
        EXPECT_FALSE(c.IsEnabled(CDlgSeasonalityColors::kZoneLong));
        c.Click(CDlgSeasonalityColors::kShowZones);
        // The colour fields follow their check box while the dialog is open. The heat colours have
        // a switch of their own and stay disabled.
        EXPECT_TRUE(c.IsEnabled(CDlgSeasonalityColors::kZoneLong));
        EXPECT_FALSE(c.IsEnabled(CDlgSeasonalityColors::kHeatLong));
        c.Click(dialogs::kIdOk);
    });
    dialogs::SetModalHost(&colors);
    view.SendMessage(kWmCommand, CSeasView::kCmdColors, 0);
    EXPECT_EQ(view.Settings().showZones, 1);

    dialogs::ScriptedFakeHost lines([](dialogs::FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Seasonality Lines");
        EXPECT_EQ(c.GetCheck(CDlgSeasonalityLines::kOnlyHighlighted), 1);
        c.Click(CDlgSeasonalityLines::kOnlyHighlighted);
        c.Click(CDlgSeasonalityLines::kShowHalves);
        c.Click(dialogs::kIdOk);
    });
    dialogs::SetModalHost(&lines);
    view.SendMessage(kWmCommand, CSeasView::kCmdLines, 0);
    EXPECT_EQ(view.Settings().onlyHighlighted, 0);
    EXPECT_EQ(view.Settings().showHalves, 1);
    EXPECT_EQ(view.Settings().seasonalityLine.m_penWidth, 5);
    // Each dialog closed with OK marks the main frame once, however many settings it changed.
    EXPECT_EQ(modified, 2);
}

// Each of the window's dialogs carries every setting both ways: what the
// user sets shows when it opens again, and OK on what it shows leaves the
// window's record as it was, byte for byte.
TEST_F(SeasonalityWindow, EveryDialogGivesBackWhatTheUserSet) {
    using dialogs::testing::ChangeEverything;
    using dialogs::testing::Read;
    using dialogs::testing::Shown;
    CSeasView& view = Loaded();
    const auto saved = [&] {
        const std::string path = TempPath("record.tmp");
        {
            // The inner block closes the file before it is read back; otherwise the bytes could
            // still be incomplete.
            CTaggedFile out;
            EXPECT_TRUE(out.Open(path, CTaggedFile::kModeWrite));
            view.SaveLayout(out, true);
        }
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    for (const uint32_t command :
         {CSeasView::kCmdProperties, CSeasView::kCmdLines, CSeasView::kCmdColors}) {
        SCOPED_TRACE(command);
        Shown original;
        Shown set;
        Shown reopened;
        const auto run = [&](const std::function<void(dialogs::FakeControls&)>& user) {
            dialogs::ScriptedFakeHost host(user);
            dialogs::SetModalHost(&host);
            view.SendMessage(kWmCommand, command, 0);
            // The host lives only as long as this call, so it is taken out again before it goes
            // out of scope.
            dialogs::SetModalHost(nullptr);
        };
        run([&](dialogs::FakeControls& c) {
            original = Read(c);
            ChangeEverything(c);
            // The controls are read after the changes and before OK, so this holds what the user
            // saw, including any value a control adjusted.
            set = Read(c);
            c.Click(dialogs::kIdOk);
        });
        run([&](dialogs::FakeControls& c) {
            reopened = Read(c);
            c.Click(dialogs::kIdCancel);
        });
        EXPECT_EQ(reopened, set);
        // This guards the check above it: had ChangeEverything altered nothing, the reopened
        // dialog would match without proving anything.
        EXPECT_NE(reopened, original);
        const std::vector<char> before = saved();
        // The record is saved before and after an OK with no edits. A value that loses precision
        // on its way through a control would show up here as a changed byte.
        run([](dialogs::FakeControls& c) { c.Click(dialogs::kIdOk); });
        EXPECT_EQ(saved(), before);
    }
}

TEST_F(SeasonalityWindow, TheContextMenuChecksItsFlagsAndGraysClose) {
    CSeasView& view = Make();
    GetViewServices().closeDisabled = [] { return true; };
    // Stands in for the user at the menu. The items are read inside Track, while the menu surely
    // exists, and returning 0 means that no command was chosen.
    struct Runner final : MenuRunner {
        uint32_t Track(const Menu& menu, uint32_t, Point, WindowHandle) override {
            for (const uint32_t id :
                 {CSeasView::kCmdDisplayStatistics, CSeasView::kCmdDisplayNotice,
                  CSeasView::kCmdAltNotice, CSeasView::kCmdSymbolLock}) {
                checks.push_back(menu.FindItem(id)->checked);
            }
            closeEnabled = !menu.FindItem(CSeasView::kCmdClose)->grayed;
            return 0;
        }
        std::vector<bool> checks;
        bool closeEnabled = true;
    } runner;
    SetMenuRunner(&runner);
    view.SendMessage(kWmContextMenu, view.GetHandle(), -1);
    SetMenuRunner(nullptr);
    // These are the states of a new window: statistics and notice shown, the alternative notice
    // and the symbol lock off.
    EXPECT_EQ(runner.checks, (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(runner.closeEnabled);

    // "Close Seasonality" closes the frame and lets the series go.
    view.SetSymbol("SEAS", 0, 0, true);
    // The pointer is fetched before closing, because the view is gone once the queue has been run.
    // closeDisabled still answers true here: it grays the menu item but does not stop the command
    // itself.
    CDataSeries* pending = view.GetPendingSeries();
    ASSERT_EQ(main.GetChildFrames().size(), 1u);
    view.SendMessage(kWmCommand, CSeasView::kCmdClose, 0);
    PumpPostedMessages();
    EXPECT_TRUE(main.GetChildFrames().empty());
    EXPECT_NE(std::find(router.releases.begin(), router.releases.end(), pending),
              router.releases.end());
}

// Writes the record into a file of the version, then reads it into a new
// window.
void RoundTrip(CSeasView& from, CSeasView& to, int32_t version, bool workspace,
               const std::string& path) {
    {
        CTaggedFile out;
        ASSERT_TRUE(out.Open(path, CTaggedFile::kModeWrite));
        from.SaveLayout(out, !workspace);
    }
    CTaggedFile in;
    ASSERT_TRUE(in.Open(path, CTaggedFile::kModeRead));
    // The version is set on the reading side alone, after opening, and decides which form of
    // record LoadLayout expects.
    in.SetVersion(version);
    EXPECT_NO_THROW(to.LoadLayout(in, workspace, !workspace));
}

TEST_F(SeasonalityWindow, RecordsRoundTripAndOldOnesHoldNoPlacement) {
    CSeasView& from = Make();
    from.SetSymbol("SEAS", 0, 0, true);
    from.SetTitle("Energy");
    SeasSettings s = from.Settings();
    s.years = 9;
    s.automaticYears = 1;
    s.showHeatMap = 1;
    s.heatLong = 0x123456;
    s.highlighted[3] = 1;
    s.historicalLine.m_penWidth = 2;
    s.symbolLock = 1;
    from.ApplySettings(s);
    WindowPlacement placement = FrameOf(from).GetWindowPlacement();
    placement.normalPosition = {30, 40, 530, 440};
    FrameOf(from).SetWindowPlacement(placement);

    CSeasView& to = Make();
    SCOPED_TRACE("workspace");
    RoundTrip(from, to, 2000, true, TempPath("ws.bin"));
    EXPECT_EQ(to.Settings().symbol, "SEAS");
    EXPECT_EQ(to.GetTitle(), "Energy");
    EXPECT_EQ(to.Settings().years, 9);
    EXPECT_EQ(to.Settings().automaticYears, 1);
    EXPECT_EQ(to.Settings().heatLong, 0x123456u);
    EXPECT_EQ(to.Settings().highlighted[3], 1);
    EXPECT_EQ(to.Settings().historicalLine.m_penWidth, 2);
    EXPECT_EQ(FrameOf(to).GetWindowPlacement().normalPosition.left, 30);
    // A workspace load asks for the symbol.
    EXPECT_EQ(router.asks.back().symbol, "SEAS");

    // A version 1000 record has no placement group: the styles follow the
    // highlighted years directly.
    const std::string old = TempPath("old.bin");
    {
        CTaggedFile out;
        ASSERT_TRUE(out.Open(old, CTaggedFile::kModeWrite));
        for (int32_t group = 0; group < 2; ++group) {
            out.BeginGroup();
            // The first group carries the number of years under tag 229, and the second is left
            // empty, so its settings have no values to read.
            if (group == 0) out.WriteInt(229, 7);
            out.EndGroup();
        }
        out.BeginGroup();
        // Seventeen flags: the seventeenth has no year to go to.
        out.WriteInt(131, 17);
        // The flags alternate from 0, so the odd indices are set: 1 and 15 are checked below, 15
        // being the last that has a place.
        for (int32_t i = 0; i < 17; ++i) out.WriteInt(154, i % 2);
        out.EndGroup();
        CPlotStyle wide;
        wide.m_penWidth = 7;
        // The five styles follow outside any group. Finding the width 7 in the seasonality line
        // shows that the reader consumed all seventeen flags and was in step when the styles
        // began.
        for (int32_t style = 0; style < 5; ++style) wide.Save(out);
    }
    CSeasView& older = Make();
    CTaggedFile in;
    ASSERT_TRUE(in.Open(old, CTaggedFile::kModeRead));
    in.SetVersion(1000);
    EXPECT_NO_THROW(older.LoadLayout(in, false, false));
    EXPECT_EQ(older.Settings().years, 7);
    EXPECT_EQ(older.Settings().highlighted[1], 1);
    EXPECT_EQ(older.Settings().highlighted[15], 1);
    EXPECT_EQ(older.Settings().seasonalityLine.m_penWidth, 7);
}

TEST_F(SeasonalityWindow, LayoutFilesKeepTheSymbolAndADamagedOneChangesNothing) {
    CSeasView& view = Loaded();
    SeasSettings s = view.Settings();
    s.grid = 0x010203;
    view.ApplySettings(s);
    const std::string path = TempPath("a.slo");
    answers.fileAnswer = path;
    view.SendMessage(kWmCommand, CSeasView::kCmdSaveLayout, 0);
    ASSERT_EQ(answers.fileAsks, 1);
    EXPECT_EQ(answers.lastFileRequest.filter,
              "Seasonality Layout(*.slo)|*.slo|All Files (*.*)|*.*||");

    CSeasView& other = Make();
    other.SetSymbol("KEEP", 0, 0, true);
    other.SendMessage(kWmCommand, CSeasView::kCmdLoadLayout, 0);
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(other.Settings().grid, 0x010203u);
    // The file was saved by a window on SEAS, yet the loading window keeps its own symbol: a
    // layout file brings the look and not the symbol.
    EXPECT_EQ(other.Settings().symbol, "KEEP");

    // Cut short: a clear error, and the window stays as it was.
    std::ifstream whole(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(whole)), {});
    const std::string cut = TempPath("cut.slo");
    std::ofstream(cut, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    // The grid gets a colour that is not in the file. Had the cut file been applied in part before
    // the error, 0x010203 could come back and the last check would see it.
    SeasSettings changed = other.Settings();
    changed.grid = 0x445566;
    other.ApplySettings(changed);
    EXPECT_FALSE(other.LoadLayoutFile(cut));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_NE(answers.messages[0].find("Load Error"), std::string::npos);
    EXPECT_EQ(other.Settings().grid, 0x445566u);
}

TEST_F(SeasonalityWindow, RandomBytesIntoTheLayoutLoaderNeverCrash) {
    CSeasView& view = Loaded();
    const std::string good = TempPath("good.slo");
    ASSERT_TRUE(view.SaveLayoutFile(good));
    std::ifstream whole(good, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(whole)), {});
    // The fixed seed gives the same byte sequences on each run, so a failing round can be
    // repeated.
    std::mt19937 random(5);
    const std::string path = TempPath("random.slo");
    for (int32_t round = 0; round < 300; ++round) {
        std::vector<char> mutated = bytes;
        // Every third round is pure noise of 0 to 399 bytes, an empty file included. The others
        // overwrite up to six bytes of a good file, which gets them past the opening checks and
        // deeper into the loader.
        if (round % 3 == 0) {
            mutated.resize(random() % 400);
            for (char& c : mutated) c = static_cast<char>(random());
        } else {
            for (int32_t k = 0; k < 6; ++k)
                mutated[random() % mutated.size()] = static_cast<char>(random());
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(mutated.data(), static_cast<std::streamsize>(mutated.size()));
        // The return value is ignored because a changed file may still be readable. The same view
        // goes through all rounds, and drawing after each one puts whatever settings were accepted
        // to use.
        view.LoadLayoutFile(path);
        ImageContext image(200, 100);
        view.Draw(image);
    }
    EXPECT_EQ(view.Settings().symbol, "SEAS");
}

}  // namespace
