/*
 * Checks the arithmetic that divides a chart window into panes, scales, lock boxes and report
 * columns, and the helpers that keep the panes' height shares in bounds. Everything here is a
 * plain calculation, so no window is needed. The first height in a list belongs to the bar pane,
 * which gets what the others leave; the rest are percentages for the study panes, listed from top
 * to bottom.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "plotmere/chart_window/chart/chart_layout.h"

namespace {

using platform::ui::Rect;

// Fixes the scale width at 60 and the time scale's height at 28; the expected coordinates below
// follow from these two.
ChartLayoutInput Input(int32_t width, int32_t height, std::vector<double> heights) {
    ChartLayoutInput input;
    input.width = width;
    input.height = height;
    input.scaleWidth = 60;
    input.timeScaleHeight = 28;
    input.paneHeights = std::move(heights);
    return input;
}

TEST(ChartLayout, TheBarPaneAloneTakesAllAboveTheTimeScale) {
    const ChartLayout layout = ComputeChartLayout(Input(800, 600, {100}));
    EXPECT_TRUE(layout.reports.empty());
    EXPECT_EQ(layout.areaWidth, 800);
    // 800 less the scale's 60 gives 740, and 600 less 28 gives 572. The two lock boxes share the
    // corner under the scale, 14 pixels high each.
    EXPECT_EQ(layout.timeScale, (Rect{0, 572, 740, 600}));
    EXPECT_EQ(layout.symbolLock, (Rect{740, 572, 800, 586}));
    EXPECT_EQ(layout.intervalLock, (Rect{740, 586, 800, 600}));
    ASSERT_EQ(layout.panes.size(), 1u);
    EXPECT_EQ(layout.panes[0].pane, (Rect{0, 0, 740, 572}));
    EXPECT_EQ(layout.panes[0].rightScale, (Rect{740, 0, 800, 572}));
    // The left scale gets a rectangle even here, where the pane starts at 0 and leaves it no room
    // of its own.
    EXPECT_EQ(layout.panes[0].leftScale, (Rect{0, 0, 60, 572}));
}

TEST(ChartLayout, StudyPanesStackUpFromTheTimeScaleByTheirShares) {
    ChartLayoutInput input = Input(800, 600, {100, 20, 10});
    input.leftScale = true;
    const ChartLayout layout = ComputeChartLayout(input);
    // 560 pixels for panes: 56 and 112, six between each.
    ASSERT_EQ(layout.panes.size(), 3u);
    EXPECT_EQ(layout.plotLeft, 60);
    EXPECT_EQ(layout.plotWidth, 680);
    EXPECT_EQ(layout.timeScale, (Rect{60, 572, 740, 600}));
    // Worked upwards from 572: 572 - 56 = 516, six pixels of splitter to 510, 510 - 112 = 398, and
    // six more to 392. The bar pane takes those 392, whatever its own entry of 100 says.
    EXPECT_EQ(layout.panes[2].pane, (Rect{60, 516, 740, 572}));
    EXPECT_EQ(layout.panes[2].leftScale, (Rect{0, 516, 60, 572}));
    EXPECT_EQ(layout.panes[2].rightScale, (Rect{740, 516, 800, 572}));
    EXPECT_EQ(layout.panes[1].pane, (Rect{60, 398, 740, 510}));
    EXPECT_EQ(layout.panes[0].pane, (Rect{60, 0, 740, 392}));
}

TEST(ChartLayout, ReportsShareTheirColumnAndTheFirstTakesTheRest) {
    ChartLayoutInput input = Input(800, 600, {100});
    input.reportCount = 3;
    input.reportWidth = 200;
    ChartLayout layout = ComputeChartLayout(input);
    // Two gaps of six leave 588 of the 600 pixels, or 196 for each report. Beside the column
    // another six go to its splitter, so the chart's area is 800 - 200 - 6 = 594.
    EXPECT_EQ(layout.reports,
              (std::vector<Rect>{{600, 0, 800, 196}, {600, 202, 800, 398}, {600, 404, 800, 600}}));
    EXPECT_EQ(layout.areaWidth, 594);
    EXPECT_EQ(layout.panes[0].rightScale, (Rect{534, 0, 594, 572}));

    input.hideReports = true;
    layout = ComputeChartLayout(input);
    EXPECT_TRUE(layout.reports.empty());
    EXPECT_EQ(layout.areaWidth, 800);
}

// A report column wider than the chart comes from a damaged layout: it takes the chart's width.
TEST(ChartLayout, AReportColumnIsNoWiderThanTheChart) {
    // One pixel too wide, far too wide, so wide that adding to it would overflow, and negative.
    for (const int32_t width : {801, 1000000, INT32_MAX, -5}) {
        ChartLayoutInput input = Input(800, 600, {100});
        input.reportCount = 2;
        input.reportWidth = width;
        const ChartLayout layout = ComputeChartLayout(input);
        for (const Rect& report : layout.reports) {
            EXPECT_GE(report.left, 0) << width;
            EXPECT_LE(report.right, 800) << width;
        }
    }
}

TEST(ChartLayout, AWindowTooSmallForItsPanesGivesEmptyRectanglesNotNegativeOnes) {
    // The scale is wider than the window, 50 - 60 = -10, and the height left for panes is 20 - 28
    // - 6 = -14, so both directions would turn negative without a limit.
    const ChartLayout layout = ComputeChartLayout(Input(50, 20, {100, 15}));
    for (const Rect& r : {layout.timeScale, layout.panes[0].pane, layout.panes[1].pane,
                          layout.panes[1].rightScale}) {
        EXPECT_GE(r.Width(), 0);
        EXPECT_GE(r.Height(), 0);
    }
    EXPECT_TRUE(layout.panes[0].pane.IsEmpty());
    // No negative share of the height pushes a pane down over the time scale.
    EXPECT_LE(layout.panes[1].pane.bottom, layout.timeScale.top);
}

// Sums the study panes' shares, leaving out the bar pane's entry. The list must hold at least that
// entry.
double StudyShare(const std::vector<double>& heights) {
    return std::accumulate(heights.begin() + 1, heights.end(), 0.0);
}

TEST(PaneHeights, InsertingKeepsAQuarterForTheBarPane) {
    std::vector<double> heights{100};
    // An index of -1 appends at the bottom, and a height of 0 asks for the default of 15.
    InsertPaneHeight(heights, -1, 0);
    EXPECT_EQ(heights, (std::vector<double>{100, 15}));
    InsertPaneHeight(heights, 1, 30);
    EXPECT_EQ(heights, (std::vector<double>{100, 30, 15}));

    // Two of 50 and a third: the three take 75 in their ratio.
    heights = {100, 50, 50};
    InsertPaneHeight(heights, -1, 15);
    // 50 + 50 + 15 = 115 is more than the 75 allowed, so each is multiplied by 75/115: 50 becomes
    // about 32.6 and 15 about 9.8. The bar pane's 100 isn't part of the sum and stays.
    EXPECT_DOUBLE_EQ(StudyShare(heights), 75.0);
    EXPECT_DOUBLE_EQ(heights[1], 75.0 * 50 / 115);
    EXPECT_DOUBLE_EQ(heights[3], 75.0 * 15 / 115);
    EXPECT_EQ(heights[0], 100);

    // Never before the bar pane.
    heights = {100, 10};
    // Index 0 is treated as 1, so the new pane lands directly below the bar pane.
    InsertPaneHeight(heights, 0, 20);
    EXPECT_EQ(heights, (std::vector<double>{100, 20, 10}));
}

TEST(PaneHeights, NormaliseAndEqualise) {
    std::vector<double> heights{100, 40, 30};
    NormalisePaneHeights(heights, 25);  // 70 is within 75
    EXPECT_EQ(heights, (std::vector<double>{100, 40, 30}));
    // The second argument is the share kept for the bar pane. Now 70 exceeds the 50 left over, so
    // 40 shrinks to about 28.6.
    NormalisePaneHeights(heights, 50);
    EXPECT_DOUBLE_EQ(heights[1], 50.0 * 40 / 70);

    std::vector<double> alone{100};
    EqualisePaneHeights(alone);
    EXPECT_EQ(alone, (std::vector<double>{100}));
    heights = {100, 40, 5, 7};
    EqualisePaneHeights(heights);
    // Three panes at the default of 15 take 45, which fits within 75.
    EXPECT_EQ(heights, (std::vector<double>{100, 15, 15, 15}));
    heights = std::vector<double>(7, 3);
    EqualisePaneHeights(heights);
    // Six study panes at 15 would take 90, so they divide the 75 instead: 75 / 6 = 12.5.
    EXPECT_DOUBLE_EQ(heights[6], 12.5);
}

}  // namespace
