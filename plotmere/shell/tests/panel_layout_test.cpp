// The control panel's layout without its windows: where each child goes by
// mode, the shared tab line, and the splitters' drags within their bounds.
#include "plotmere/shell/panel/panel_layout.h"

#include <gtest/gtest.h>

namespace {

using platform::ui::Rect;

TEST(PanelLayout, TabAndQuickLoadBarsShareOneLine) {
    struct Case {
        int32_t tabs, quickLoads, least, width;
        SharedLine expected;
    };
    const Case cases[] = {
        {500, 200, 220, 800, {500, 294}},  // room to spare: the quick loads take it
        {500, 294, 220, 800, {500, 294}},  // exactly both
        {500, 400, 220, 800, {500, 294}},  // the tabs fit beside the least
        {700, 400, 220, 800, {574, 220}},  // the tabs give way to the least
        {700, 400, 220, 400, {220, 174}},  // the tabs squeezed below the least
        {700, 400, 220, 200, {200, 0}},    // not even the least: the tabs alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(ShareTabLine(c.tabs, c.quickLoads, c.least, c.width), c.expected);
    }
    EXPECT_EQ(ClampNavigatorWidth(2, 900), 6);
    EXPECT_EQ(ClampNavigatorWidth(1000, 900), 888);
    EXPECT_EQ(ClampTreeHeight(-40, 70, 700), 6);
    EXPECT_EQ(ClampTreeHeight(900, 70, 700), 618);
}

// Measures as a created panel has them, on a 1400 x 760 client.
class PanelLayoutTest : public ::testing::Test {
protected:
    PanelLayoutTest() {
        layout.tabBarHeight = 24;
        layout.quickLoadBarHeight = 20;
        layout.intervalBarHeight = 22;
        layout.modeBarWidth = 30;
        layout.toolBarHeight = 26;
        layout.unit = 18;
        layout.headerHeight = 16;
        layout.tradeHeight = 200;
        layout.UpdateTopBand(true, false);
        scene.width = 1400;
        scene.height = 760;
    }

    CPanelLayout layout;
    PanelScene scene;
    // Right of the navigator column and its splitter.
    static constexpr int32_t kX0 = 30 + 288 + 6;
};

TEST_F(PanelLayoutTest, EachModeFillsTheWorkAreaWithItsWindow) {
    EXPECT_EQ(layout.topBandHeight, 44);
    EXPECT_EQ(layout.TreeTop(), 56);
    PanelPlaces charts = layout.Place(scene);
    EXPECT_EQ(charts.modeBar, (Rect{0, 0, 30, 760}));
    EXPECT_EQ(charts.tabBar, (Rect{kX0, 0, 1400, 24}));
    EXPECT_EQ(charts.quickLoadBar, (Rect{kX0, 24, 1400, 44}));
    EXPECT_EQ(charts.intervalBar, (Rect{kX0, 738, 1400, 760}));
    EXPECT_EQ(charts.toolBar, (Rect{kX0, 44, 1400, 70}));
    EXPECT_EQ(charts.mdiClient, (Rect{kX0, 70, 1400, 738}));
    EXPECT_FALSE(charts.panelsView);
    EXPECT_EQ(charts.tree, (Rect{30, 56, 318, 356}));
    EXPECT_EQ(charts.report, (Rect{30, 362, 318, 760}));
    EXPECT_FALSE(charts.tradeWindow);
    // The symbol box, the interval box and "All" share a line in the band.
    EXPECT_EQ(charts.symbolBox, (Rect{36, 19, 36 + 288 - 114, 45}));
    EXPECT_EQ(charts.intervalBox.left, charts.symbolBox.right + 12);
    EXPECT_EQ(charts.allBox.left, charts.intervalBox.right + 6);

    scene.mode = kPanelReports;
    const PanelPlaces reports = layout.Place(scene);
    EXPECT_FALSE(reports.toolBar);
    EXPECT_FALSE(reports.mdiClient);
    EXPECT_EQ(reports.report, (Rect{kX0, 44, 1400, 44 + 760 - 48}));
    EXPECT_EQ(reports.tree, (Rect{30, 56, 318, 760}));

    scene.mode = kPanelPanels;
    const PanelPlaces panels = layout.Place(scene);
    EXPECT_EQ(panels.panelsView, (Rect{kX0, 44, 1400, 760}));
    EXPECT_EQ(panels.report, charts.report);
}

// A shown trade window takes the bottom of the navigator column; a column
// too short for the report leaves it no height rather than a negative one.
TEST_F(PanelLayoutTest, TheTradeWindowTakesTheColumnsBottom) {
    scene.tradeShown = true;
    layout.FitTreeAboveTradeWindow(scene.height);
    EXPECT_EQ(layout.treeHeight, 760 - 32 - 44 - 200);
    const PanelPlaces places = layout.Place(scene);
    EXPECT_EQ(places.tradeWindow, (Rect{30, 560, 318, 760}));
    EXPECT_EQ(places.tree.bottom, 56 + layout.treeHeight);
    EXPECT_EQ(places.report, (Rect{30, places.tree.bottom + 6, 318, 560}));
    EXPECT_EQ(layout.ColumnBottom(760, true), 560);
    EXPECT_EQ(layout.ColumnBottom(760, false), 760);

    layout.treeHeight = 600;
    EXPECT_EQ(layout.Place(scene).report.Height(), 0);
}

TEST_F(PanelLayoutTest, QuickLoadsHiddenOrBesideTheTabs) {
    scene.showQuickLoads = false;
    layout.UpdateTopBand(false, false);
    PanelPlaces places = layout.Place(scene);
    EXPECT_FALSE(places.quickLoadBar);
    EXPECT_EQ(places.toolBar->top, 24);

    scene.showQuickLoads = true;
    scene.singleTabLine = true;
    scene.tabsLength = 500;
    scene.quickLoadsLength = 200;
    scene.leastQuickLoads = 220;
    layout.UpdateTopBand(true, true);
    places = layout.Place(scene);
    EXPECT_EQ(places.tabBar, (Rect{kX0, 0, kX0 + 500, 24}));
    EXPECT_EQ(places.quickLoadBar, (Rect{kX0 + 506, 0, 1400, 24}));
    EXPECT_EQ(places.toolBar->top, 24);
}

TEST_F(PanelLayoutTest, SplittersDragWithinTheirBounds) {
    const int32_t right = 30 + 288;
    EXPECT_EQ(layout.SplitterAt({right, 500}, kPanelCharts), CPanelLayout::kNavigatorSplitter);
    EXPECT_EQ(layout.SplitterAt({100, 56 + 300 + 3}, kPanelCharts), CPanelLayout::kTreeSplitter);
    EXPECT_EQ(layout.SplitterAt({100, 56 + 300 + 3}, kPanelReports), CPanelLayout::kNoSplitter);
    EXPECT_EQ(layout.SplitterAt({10, 56 + 300 + 3}, kPanelCharts), CPanelLayout::kNoSplitter);

    EXPECT_FALSE(layout.DragSplitter({500, 500}, scene));
    EXPECT_FALSE(layout.PressSplitter({500, 500}, kPanelCharts));
    ASSERT_TRUE(layout.PressSplitter({right + 2, 500}, kPanelCharts));
    EXPECT_TRUE(layout.DragSplitter({right + 52, 500}, scene));
    EXPECT_EQ(layout.navigatorWidth, 338);
    layout.DragSplitter({5000, 500}, scene);
    EXPECT_EQ(layout.navigatorWidth, 1400 - 12);
    layout.DragSplitter({-9000, 500}, scene);
    EXPECT_EQ(layout.navigatorWidth, 6);
    EXPECT_TRUE(layout.ReleaseSplitter());
    EXPECT_FALSE(layout.ReleaseSplitter());
    EXPECT_FALSE(layout.DragSplitter({right + 200, 500}, scene));
    EXPECT_EQ(layout.navigatorWidth, 6);

    layout.navigatorWidth = 288;
    scene.tradeShown = true;
    ASSERT_TRUE(layout.PressSplitter({100, 56 + 300 + 3}, kPanelCharts));
    EXPECT_EQ(layout.DraggedSplitter(), CPanelLayout::kTreeSplitter);
    layout.DragSplitter({100, 5000}, scene);
    EXPECT_EQ(56 + layout.treeHeight, 560 - 12);
    layout.DragSplitter({100, -5000}, scene);
    EXPECT_EQ(layout.treeHeight, 6);
}

}  // namespace
