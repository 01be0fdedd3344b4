/*
 * Drives a whole chart window through its public calls and messages, then checks the state that
 * results: child windows, layout, scales, locks, requests and panes. The data tests share one
 * path: Open makes the chart ask for a series, Load fills that series and announces it, and
 * Awaited returns the series being waited for or, failing that, the one shown. Load therefore has
 * to follow Open. Several tests write straight into the chart's record or a study and then send a
 * notice or call Relayout, because the window acts on such changes only when told.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/window/button_window.h"
#include "plotmere/chart_window/embedded/snapshot_panel.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/chart_window/panes/study_pane_wnd.h"
#include "plotmere/chart_window/tests/chart_test_support.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"

namespace chart_test {
namespace {

using ui::Rect;

// One expected child, looked up by id under the chart. The visible field is compared with a value
// that also demands a non-empty client area, not with the window's own flag alone.
struct ChildExpectation {
    uint32_t id;
    const char* text;
    bool visible;
};

TEST_F(ChartTest, CreationMakesEveryChildWithItsIdTextAndVisibility) {
    const ChildExpectation children[] = {
        {CChartWnd::kTimeScaleId, "TimeScale", true},
        {101, "BarPane", true},
        {201, "PriceScale", true},
        {301, "PriceScale", false},
        {CChartWnd::kSymbolLockId, "Sym Lock", true},
        {CChartWnd::kIntervalLockId, "Int Lock", true},
        {CChartWnd::kDataWindowId, "Chart", false},
        {CSnapshotPanel::kId, "Snapshot", false},
    };
    for (const ChildExpectation& expected : children) {
        const ui::Window* child = chart->GetDlgItem(expected.id);
        // A missing child ends the whole test, because the next lines dereference the pointer. The
        // id in each message tells which row failed.
        ASSERT_NE(child, nullptr) << expected.id;
        EXPECT_EQ(child->GetWindowText(), expected.text) << expected.id;
        // The snapshot shows with its flag but has no cells yet, so no height.
        const bool visible = child->IsWindowVisible() && !child->GetClientRect().IsEmpty();
        EXPECT_EQ(visible, expected.visible) << expected.id;
    }
    EXPECT_EQ(chart->GetDlgItem(CChartWnd::kDataWindowId)->GetStyle() & ui::kWsClipSiblings,
              ui::kWsClipSiblings);
    EXPECT_EQ(chart->Data().subscriber.GetOwner(), chart->GetHandle());
    EXPECT_EQ(chart->Data().timeScale, chart->GetTimeScale());
    EXPECT_EQ(chart->GetScaleWidth(), chart->GetBarPane()->RightScale().GetAxisWidth());
    // Two zero widths would satisfy the equality above, so the width must also be positive.
    EXPECT_GT(chart->GetScaleWidth(), 0);
    EXPECT_EQ(chart->GetPaneCount(), 1);
    EXPECT_EQ(chart->GetBarPane()->heightPercentage, 100.0);
    EXPECT_EQ(chart->GetTitle(), "");
}

TEST_F(ChartTest, ChildrenSitWhereTheLayoutPutsThemAndFollowAResize) {
    // The spy maker has to be installed before AddReport asks for a report window.
    ScopedSpyReports reports;
    AddPaneSpy();
    chart->Data().reportColumnWidth = 150;
    chart->AddReport(34826);
    // The first size is the fixture's own and the second is smaller both ways, so the second pass
    // checks that the children follow the change.
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{640, 420}}) {
        Resize(width, height);
        ChartLayoutInput input;
        input.width = width;
        input.height = height;
        input.scaleWidth = chart->GetScaleWidth();
        input.timeScaleHeight = chart->GetTimeScale()->GetHeight();
        input.reportCount = 1;
        input.reportWidth = 150;
        // The bar pane starts at 100 and a new study pane at 15, so these must match the
        // heightPercentage values of the two panes in order.
        input.paneHeights = {100, 15};
        const ChartLayout expected = ComputeChartLayout(input);
        EXPECT_EQ(chart->GetReport(0)->GetWindowRectInParent(), expected.reports[0]);
        EXPECT_EQ(chart->GetReport(0)->GetDlgCtrlID(), CChartWnd::kFirstReportId);
        EXPECT_EQ(chart->GetTimeScale()->GetWindowRectInParent(), expected.timeScale);
        EXPECT_EQ(chart->GetSymbolLockBox().GetWindowRectInParent(), expected.symbolLock);
        EXPECT_EQ(chart->GetIntervalLockBox().GetWindowRectInParent(), expected.intervalLock);
        for (int32_t i = 0; i < 2; ++i) {
            const CStudyPane& pane = *chart->GetPane(i);
            EXPECT_EQ(pane.GetWindowRectInParent(), expected.panes[i].pane) << i;
            EXPECT_EQ(pane.RightScale().GetWindowRectInParent(), expected.panes[i].rightScale);
            EXPECT_EQ(pane.GetDlgCtrlID(), CChartWnd::kFirstPaneId + i);
        }
    }
    // Scale ids count up with the pane index: the first pane has 201 and 301, so the second has
    // 202 on the right and 302 on the left.
    EXPECT_EQ(chart->GetPane(1)->RightScale().GetDlgCtrlID(), 202u);
    EXPECT_EQ(chart->GetPane(1)->LeftScale().GetDlgCtrlID(), 302u);

    // The flag goes straight into the record, so Relayout is needed to apply it. With the report
    // column gone, the right scale ends at 640, the full width set by the last Resize.
    chart->Data().hideReports = 1;
    chart->Relayout();
    EXPECT_FALSE(chart->GetReport(0)->IsWindowVisible());
    EXPECT_EQ(chart->GetBarPane()->RightScale().GetWindowRectInParent().right, 640);
}

TEST_F(ChartTest, AStudyOnTheLeftScaleShowsEveryLeftScaleWithThePriceAxis) {
    SpyStudy& spy = AddPaneSpy();
    EXPECT_FALSE(chart->GetPane(1)->LeftScale().IsWindowVisible());
    // A plain field write sends nothing to the chart; the relayout notice below makes it look at
    // the studies' scale flags again.
    spy.scaleFlags = CStudy::kScaleLeft;
    chart->SendMessage(kWmChartNotify, CChartWnd::kNotifyRelayout);
    EXPECT_EQ(chart->Data().leftScaleInUse, 1);
    const CBarPane& bar = *chart->GetBarPane();
    EXPECT_TRUE(bar.LeftScale().IsWindowVisible());
    ASSERT_EQ(bar.LeftScale().GetScales().size(), 1u);
    // The bar pane has no study on the left, so its left scale borrows the value scale of its
    // first study.
    EXPECT_EQ(bar.LeftScale().GetScales()[0], &bar.FirstStudy()->valueScale);
    // The left scales take one scale width from the panes, which start at 0 again once no study
    // uses the left side.
    EXPECT_EQ(bar.GetWindowRectInParent().left, chart->GetScaleWidth());

    spy.scaleFlags = CStudy::kScaleRight;
    chart->SendMessage(kWmChartNotify, CChartWnd::kNotifyRelayout);
    EXPECT_EQ(chart->Data().leftScaleInUse, 0);
    EXPECT_TRUE(bar.LeftScale().GetScales().empty());
    EXPECT_FALSE(chart->GetPane(1)->LeftScale().IsWindowVisible());
    EXPECT_EQ(bar.GetWindowRectInParent().left, 0);
}

// One SetSymbol call on a chart that has asked for IBM at -1: the locks set beforehand, the
// arguments, and the symbol and interval expected in the record. The requests field tells whether
// the awaited series must be a different object afterwards.
struct SymbolCase {
    const char* name;
    bool symbolLock;
    bool intervalLock;
    std::string symbol;
    int32_t interval;
    bool force;
    std::string expectedSymbol;
    int32_t expectedInterval;
    bool requests;
};

TEST_F(ChartTest, SetSymbolFollowsTheLocksAndAsksOnlyForAChange) {
    const SymbolCase cases[] = {
        {"new symbol", false, false, "MSFT", -1, false, "MSFT", -1, true},
        {"same symbol and interval", false, false, "IBM", -1, false, "IBM", -1, false},
        {"empty symbol, same interval", false, false, "", -1, false, "IBM", -1, false},
        {"empty symbol, new interval", false, false, "", -2, false, "IBM", -2, true},
        {"letter case counts", false, false, "ibm", -1, false, "ibm", -1, true},
        {"symbol locked", true, false, "MSFT", -1, false, "IBM", -1, false},
        {"symbol locked, interval free", true, false, "MSFT", 5, false, "IBM", 5, true},
        {"interval locked", false, true, "IBM", 5, false, "IBM", -1, false},
        {"both locked but forced", true, true, "MSFT", 5, true, "MSFT", 5, true},
        // A symbol no request can carry is none.
        {"a quote in the symbol", false, false, "AB\"CD", -1, true, "IBM", -1, false},
        {"a comma, new interval", false, false, "AB,CD", -2, false, "IBM", -2, true},
    };
    for (const SymbolCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one chart, so the locks are cleared and IBM at -1 is opened again.
        // Otherwise a case would start from the result of the one before.
        chart->SetSymbolLock(0);
        chart->SetIntervalLock(0);
        Open("IBM", -1);
        chart->SetSymbolLock(c.symbolLock);
        chart->SetIntervalLock(c.intervalLock);
        const CDataSeries* before = Awaited();
        chart->SetSymbol(c.symbol, c.interval, 1, c.force);
        EXPECT_EQ(chart->Data().symbol, c.expectedSymbol);
        EXPECT_EQ(chart->Data().interval, c.expectedInterval);
        // Series are compared by address: no new request leaves the same object. With the symbol
        // locked, MSFT at 5 keeps IBM but takes the 5, so a different series, IBM at 5, is
        // expected.
        EXPECT_EQ(Awaited() != before, c.requests);
        if (c.requests) {
            EXPECT_EQ(Awaited()->GetSymbol(), c.expectedSymbol);
            EXPECT_EQ(Awaited()->GetInterval(), c.expectedInterval);
        }
        // Each case passes 1 as the third argument, yet the record keeps it only when the interval
        // ends up other than -1. MSFT at -1 gives 0, while IBM at 5 gives 1.
        EXPECT_EQ(chart->Data().allHours, c.expectedInterval != -1 ? 1 : 0);
    }
}

TEST_F(ChartTest, ApplyingTheCurrentSymbolTakesTheApplicationsChoice) {
    GetViewServices().currentSymbol = [] { return CurrentSymbol{"QQQ", 15, 1}; };
    chart->ApplyCurrentSymbol(false);
    EXPECT_EQ(Awaited()->GetSymbol(), "QQQ");
    EXPECT_EQ(Awaited()->GetInterval(), 15);
    EXPECT_EQ(chart->Data().allHours, 1);
}

TEST_F(ChartTest, LockIntervalLocksOnceAndTheBoxesFollowTheLocks) {
    Open("IBM", -1);
    // Zero means the interval was taken and locked. The second call finds the lock set, returns
    // non-zero and leaves -2 in place.
    EXPECT_EQ(chart->LockInterval(-2, 1), 0);
    EXPECT_EQ(chart->Data().interval, -2);
    EXPECT_EQ(chart->Data().allHours, 1);
    EXPECT_EQ(chart->Data().intervalLock, 1);
    EXPECT_EQ(chart->GetIntervalLockBox().GetCheck(), 1);
    EXPECT_EQ(Awaited()->GetInterval(), -1);  // nothing asked for yet
    EXPECT_NE(chart->LockInterval(5, 0), 0);
    EXPECT_EQ(chart->Data().interval, -2);

    // A click on a box toggles its lock.
    chart->SendMessage(ui::kWmCommand, CChartWnd::kSymbolLockId);
    EXPECT_EQ(chart->Data().symbolLock, 1);
    EXPECT_EQ(chart->GetSymbolLockBox().GetCheck(), 1);
    // The interval lock is still set from LockInterval, so this click clears it, whereas the click
    // above set the symbol lock. Both directions of the toggle are covered.
    chart->SendMessage(ui::kWmCommand, CChartWnd::kIntervalLockId);
    EXPECT_EQ(chart->Data().intervalLock, 0);
    EXPECT_EQ(chart->GetIntervalLockBox().GetCheck(), 0);
}

TEST_F(ChartTest, PendingUntilTheSeriesLoadsAndEverySlotGoesWithTheWindow) {
    EXPECT_FALSE(chart->HasPendingRequests());
    Open("IBM");
    EXPECT_TRUE(chart->HasPendingRequests());
    Load(120);
    // Announcing the bars is not the only step: arrays 0 to 4 of the series are marked valid too
    // before nothing is expected to be pending.
    for (int32_t i = 0; i < 5; ++i) chart->Data().GetSeries()->SetArrayValid(i);
    EXPECT_FALSE(chart->HasPendingRequests());

    // A study's own series too.
    CChartData& data = chart->Data();
    const int32_t own = data.subscriber.Register();
    data.subscriber.Request("MSFT", -1, 0, 0, 100, own, false);
    // Both pointers are taken while the slots still hold the series. After DestroyWindow they
    // serve as keys to the cache entries, which must still be there but without clients.
    CDataSeries* ibm = data.GetSeries();
    CDataSeries* msft = data.subscriber.GetPendingSeries(own);
    chart->DestroyWindow();
    EXPECT_EQ(router.cache.FindBySeries(ibm)->GetClientCount(), 0);
    EXPECT_EQ(router.cache.FindBySeries(msft)->GetClientCount(), 0);
    // The panes and the time scale go with the window object, after the
    // dispatch that destroyed the window.
    EXPECT_EQ(chart->GetPaneCount(), 1);
    EXPECT_NE(chart->GetTimeScale(), nullptr);
}

TEST_F(ChartTest, ANewStudyPaneComesBelowTheOthersAtFifteenPercent) {
    Open("IBM");
    Load(120);
    SpyStudy& first = AddPaneSpy();
    // The series was loaded before the study existed, so the study hears of it on being added.
    // Comparing the whole list also rules out a second notice or a reset.
    EXPECT_EQ(first.heard, (std::vector<std::string>{"loaded 0"}));
    AddPaneSpy();
    ASSERT_EQ(chart->GetPaneCount(), 3);
    EXPECT_EQ(chart->GetPane(1)->heightPercentage, 15.0);
    EXPECT_EQ(chart->GetPane(2)->heightPercentage, 15.0);
    EXPECT_EQ(chart->GetPane(1)->FirstStudy(), &first);
    EXPECT_LT(chart->GetPane(1)->GetWindowRectInParent().bottom,
              chart->GetPane(2)->GetWindowRectInParent().top);
    // The data window stays in front of the new panes.
    EXPECT_EQ(chart->GetChildren().back(), &chart->GetSnapshot());

    // The height is changed first so that equalising has something to undo: 40 must return to 15,
    // the share of a new study pane.
    chart->GetPane(1)->heightPercentage = 40;
    chart->SendMessage(kWmChartNotify, CChartWnd::kNotifyEqualise);
    EXPECT_EQ(chart->GetPane(1)->heightPercentage, 15.0);
}

}  // namespace
}  // namespace chart_test
