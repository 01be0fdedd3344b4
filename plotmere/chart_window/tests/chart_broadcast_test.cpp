/*
 * Checks how a command, symbol or notice given to one chart reaches the other, using two chart
 * windows in child frames of one MDI frame. The fixture loads the same 150 synthetic bars into
 * both charts, so a bar number or a time means the same in each. A test broadcasts or sends a
 * message through one chart and then reads the state of both. The view services are shared by the
 * whole program, so the fixture saves them, puts in a recorder for the tool buttons and restores
 * them at the end; a test may replace further services in between.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/message_queue.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/chart_window/tests/chart_test_support.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/charts/view/buffered_wnd.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/studies/testing/fake_chart.h"

namespace chart_test {
namespace {

// A window that notes the report notices the charts pass on.
class SpyPanel final : public ui::Window {
public:
    std::vector<std::pair<ui::WPARAM, ui::LPARAM>> notices;

protected:
    ui::LRESULT WindowProc(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override {
        // The message is noted and still goes on to the base class, whose result is returned, so
        // watching does not change how the window answers.
        if (message == kWmReportToChart) notices.push_back({wParam, lParam});
        return Window::WindowProc(message, wParam, lParam);
    }
};

// Two charts, each in a child frame of one MDI frame, both on loaded bars.
class TwoChartsTest : public ::testing::Test {
protected:
    TwoChartsTest() {
        CBufferedWnd::FreeSharedBuffer();
        router.useFeed = false;
        EXPECT_TRUE(main.CreateFrame({0, 0, 1000, 700}, "Plotmere"));
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_TRUE(frames[i].CreateChild(main, {0, 0, 600, 400}, "Chart"));
            EXPECT_TRUE(charts[i].Create(&frames[i], {0, 0, 580, 360},
                                         ui::kWsChild | ui::kWsVisible, 0xE900));
            charts[i].SetSymbol(i == 0 ? "IBM" : "MSFT", -1, 0, true);
            // The series SetSymbol asked for; its bars go in before NotifyLoaded announces them.
            CDataSeries& series = *Awaited(i);
            study_kit::AppendBars(series, bars, 0, 150);
            std::lock_guard guard(router.cache.GetLock());
            router.cache.FindBySeries(&series)->NotifyLoaded();
        }
        // Delivers what the loading posted before the recorder below goes in, so buttons holds
        // only what happens from the test body on.
        ui::PumpPostedMessages();
        GetViewServices().checkToolButton = [this](uint32_t id, bool on) { buttons[id] = on; };
    }
    // The windows go first, and messages they posted are delivered while the charts still exist.
    // The services are put back after that, which also drops the recorder that captures this
    // fixture.
    ~TwoChartsTest() override {
        for (auto& frame : frames) frame.DestroyWindow();
        main.DestroyWindow();
        ui::PumpPostedMessages();
        GetViewServices() = saved;
        CBufferedWnd::FreeSharedBuffer();
    }
    // While a newly asked series is pending, GetSeries can still give the old one, so the pending
    // one is preferred. A test can thus read the requested symbol right after a broadcast, without
    // pumping messages.
    CDataSeries* Awaited(size_t i) {
        CChartData& data = charts[i].Data();
        CDataSeries* pending = data.subscriber.GetPendingSeries(data.subscriptionId);
        return pending ? pending : data.GetSeries();
    }

    // Declared first and so destroyed last: the charts below are gone before it is.
    TestSeriesRouter router;
    ViewServices saved = GetViewServices();
    study_kit::SyntheticBars bars = study_kit::MakeSyntheticBars(150, 3);
    ui::MdiFrame main;
    std::array<ui::MdiChildFrame, 2> frames;
    std::array<CChartWnd, 2> charts;
    std::map<uint32_t, bool> buttons;
};

// Chart 1 has only its symbol locked: offered QQQ at -2, it keeps MSFT but still moves to interval
// -2.
TEST_F(TwoChartsTest, TheCurrentSymbolReachesEveryChartItsLockAllows) {
    GetViewServices().currentSymbol = [] { return CurrentSymbol{"QQQ", -2, 0}; };
    charts[1].SetSymbolLock(1);
    BroadcastToViews(charts[0], CChartWnd::kBroadcastApplySymbol, 0);
    EXPECT_EQ(Awaited(0)->GetSymbol(), "QQQ");
    EXPECT_EQ(Awaited(1)->GetSymbol(), "MSFT");
    EXPECT_EQ(Awaited(1)->GetInterval(), -2);  // the interval isn't locked
}

TEST_F(TwoChartsTest, CrosshairsAndDataWindowsFollowTheBroadcast) {
    BroadcastToViews(charts[0], CChartWnd::kBroadcastCrosshairs, 1);
    for (const CChartWnd& chart : charts) EXPECT_EQ(chart.Data().crosshairs, 1);
    EXPECT_TRUE(buttons[CChartWnd::kCmdCrosshairs]);

    // The crosshair bar by its time, in every chart with crosshairs.
    const int32_t time = charts[0].GetTimeScale()->BarTime(40);
    // A time is sent, not a bar number, and each chart finds the bar for it. Both hold the same
    // dates, so both land on bar 40.
    charts[0].SendMessage(kWmChartNotify, CChartWnd::kNotifyCrosshairTime, time);
    for (const CChartWnd& chart : charts) EXPECT_EQ(chart.GetTimeScale()->crosshairBar, 40);

    // Comes after the crosshair time, because the table is expected to be filled for the bar
    // already set, 40.
    BroadcastToViews(charts[1], CChartWnd::kBroadcastDataWindow, 1);
    for (CChartWnd& chart : charts) {
        EXPECT_EQ(chart.Data().dataWindow, 1);
        EXPECT_TRUE(chart.GetDataWindow().IsWindowVisible());
        // Filled for the crosshair bar, at the bar pane's corner.
        EXPECT_EQ(chart.Data().reportTable.crosshairBar, 40);
        EXPECT_EQ(chart.Data().reportTable.date, bars.dates[40]);
        EXPECT_GT(chart.Data().reportTable.GetCursor(), 0);
        EXPECT_EQ(chart.GetDataWindow().GetWindowRectInParent().left, 0);
        EXPECT_EQ(chart.GetDataWindow().moved, 0);
    }
    BroadcastToViews(charts[1], CChartWnd::kBroadcastDataWindow, 0);
    for (CChartWnd& chart : charts) EXPECT_FALSE(chart.GetDataWindow().IsWindowVisible());
    // A button that was never published also reads false here, since operator[] adds a missing
    // entry as false.
    EXPECT_FALSE(buttons[CChartWnd::kCmdAnchor]);
}

// With Ctrl held the command's new state goes to every chart: the same
// state in each, not each one's own toggled.
TEST_F(TwoChartsTest, CtrlCrosshairsGivesEveryChartTheSameState) {
    // The charts start out different, chart 1 on and chart 0 off. Toggling each would give 0 and 1
    // swapped around; passing on chart 0's new state gives 1 in both.
    charts[1].SetCrosshairs(1);
    ui::DispatchKeyDown(charts[0], ui::kVkControl, true, false);
    charts[0].SendMessage(ui::kWmCommand, chart_ids::kCrosshairs);
    for (const CChartWnd& chart : charts) EXPECT_EQ(chart.Data().crosshairs, 1);
    charts[0].SendMessage(ui::kWmCommand, chart_ids::kDataWindow);
    for (CChartWnd& chart : charts) EXPECT_TRUE(chart.GetDataWindow().IsWindowVisible());
    // Released before the next command, which would otherwise go to both charts.
    ui::DispatchKeyDown(charts[0], ui::kVkControl, false, false);
    // Without Ctrl only the chart itself.
    charts[1].SendMessage(ui::kWmCommand, chart_ids::kCrosshairs);
    EXPECT_EQ(charts[0].Data().crosshairs, 1);
    EXPECT_EQ(charts[1].Data().crosshairs, 0);
}

// The spy reports must be in force before AddReport, as the casts rely on getting SpyReport
// objects, and the panel is put into the services first because the report's target is expected to
// be its handle.
TEST_F(TwoChartsTest, ReportsTakeTheBroadcastValueAndTheirNoticesGoToThePanel) {
    ScopedSpyReports reports;
    SpyPanel panel;
    ASSERT_TRUE(panel.Create(nullptr, {0, 0, 10, 10}, 0));
    GetViewServices().controlPanelWindow = [&panel] { return &panel; };
    auto* first = static_cast<SpyReport*>(charts[0].AddReport(34826));
    auto* second = static_cast<SpyReport*>(charts[1].AddReport(34870));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTarget(), panel.GetHandle());
    EXPECT_EQ(first->GetTargetMessage(), CChartWnd::kReportNotice);
    EXPECT_EQ(second->series, charts[1].Data().GetSeries());

    BroadcastToViews(charts[1], CChartWnd::kBroadcastReportValue, 77);
    EXPECT_EQ(first->values, std::vector<ui::LPARAM>{77});
    EXPECT_EQ(second->values, std::vector<ui::LPARAM>{77});

    // Each of the four codes is answered with 1, but only 4 and 7 arrive at the panel.
    for (const ui::WPARAM code : {3u, 4u, 7u, 8u}) {
        EXPECT_EQ(charts[0].SendMessage(kWmReportToChart, code, 5), 1);
    }
    EXPECT_EQ(panel.notices, (std::vector<std::pair<ui::WPARAM, ui::LPARAM>>{{4, 5}, {7, 5}}));
    // A refused kind adds nothing: the count stays at the one report made with 34826.
    EXPECT_EQ(charts[0].AddReport(34831), nullptr);  // no such kind
    EXPECT_EQ(charts[0].GetReportCount(), 1);
    panel.DestroyWindow();
}

}  // namespace
}  // namespace chart_test
