/*
 * Opens a chart through the real frame machinery: the installed view kind makes a child frame, the
 * main frame adopts it, and the chart inside is laid out to fill it. A series is then filled by
 * hand and reported as loaded, and the frame must take its title once the posted messages have
 * been pumped. The installed view kind and the shared drawing buffer are global, so the test puts
 * the one back and frees the other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>

#include "platform/ui/message_queue.h"
#include "platform/ui/window/frame_window.h"
#include "plotmere/charts/view/base_frame.h"
#include "plotmere/charts/view/buffered_wnd.h"
#include "plotmere/charts/view/child_frames.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/chart_window/chart/chart_view_kind.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/studies/testing/fake_chart.h"
#include "plotmere/studies/testing/synthetic_bars.h"

namespace {

namespace ui = platform::ui;

// The chart as the workspace opens it: the view a chart frame makes from
// what the chart module installed, filling the frame, laid out for it, and
// naming the frame after its series.
TEST(ChartFrameTest, AChartFrameHoldsAChartLaidOutAndNamedAfterItsSeries) {
    const ChildViewKind* installed = FindChildViewKind(kViewKindChart);
    // Copied by value, because installing the chart's view replaces the registered entry. If none
    // was there, an empty kind is put back at the end.
    const ChildViewKind saved = installed ? *installed : ChildViewKind{};
    CBufferedWnd::FreeSharedBuffer();
    TestSeriesRouter router;
    // Without a feed the requested series is still pending after SetSymbol, so the test can supply
    // its bars itself.
    router.useFeed = false;
    InstallChartView();
    {
        ui::MdiFrame main;
        ASSERT_TRUE(main.CreateFrame({0, 0, 1000, 700}, "Plotmere"));
        std::unique_ptr<CBaseFrame> made = MakeChildFrame(kViewKindChart);
        ASSERT_TRUE(made->CreateChild(main, {10, 10, 610, 410}, made->Traits().kindName));
        // Ownership passes to the main frame here and the pointer is left null, so the rest goes
        // through the returned reference.
        auto& frame = static_cast<CBaseFrame&>(main.AdoptChild(std::move(made)));
        auto* chart = dynamic_cast<CChartWnd*>(frame.GetView());
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->GetDlgCtrlID(), CBaseFrame::kViewId);
        EXPECT_EQ(frame.GetTitleText(), "Chart");
        const ui::Rect client = chart->GetClientRect();
        EXPECT_EQ(chart->GetBarPane()->GetWindowRectInParent().right,
                  client.right - chart->GetScaleWidth());
        EXPECT_EQ(chart->GetLayout().timeScale.bottom, client.bottom);

        chart->SetSymbol("IBM", 30, 0, true);
        CChartData& data = chart->Data();
        CDataSeries& series = *data.subscriber.GetPendingSeries(data.subscriptionId);
        study_kit::AppendBars(series, study_kit::MakeSyntheticBars(200, 5, 30), 0, 200);
        {
            // The cache is searched and the load reported under its lock. The block ends before
            // the pump, so the chart handles the posted news with the lock free.
            std::lock_guard guard(router.cache.GetLock());
            router.cache.FindBySeries(&series)->NotifyLoaded();
        }
        ui::PumpPostedMessages();
        ASSERT_EQ(data.GetSeries(), &series);
        std::string title;
        series.GetTitle(title);
        // Two empty titles would also be equal, so the comparison needs a real one.
        EXPECT_FALSE(title.empty());
        EXPECT_EQ(frame.GetTitleText(), title);
        EXPECT_EQ(frame.GetWindowText(), title);
        main.DestroyWindow();
        // Handles what the closing windows posted while the router and the frames still exist.
        ui::PumpPostedMessages();
    }
    InstallChildViewKind(kViewKindChart, saved);
    CBufferedWnd::FreeSharedBuffer();
}

}  // namespace
