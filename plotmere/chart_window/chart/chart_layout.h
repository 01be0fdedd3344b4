#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/gdi/gdi_types.h"
#include "platform/ui/window/window_placement.h"

// Where a chart window's children go, worked out without windows: the
// reports in their column on the right, the panes stacked over the time
// scale with a price scale on each side, the lock boxes beside the time
// scale. Heights of study panes are percentages of the height left to the
// panes; the bar pane takes the rest.

// Pixels of every splitter bar: between panes, between reports, and left of
// the report column.
inline constexpr int32_t kChartSplitter = 6;
// A study pane's share when none is given.
inline constexpr double kDefaultPaneHeight = 15.0;
// What Normalise leaves to the bar pane after an insertion.
inline constexpr double kInsertReserve = 25.0;

struct ChartLayoutInput {
    int32_t width = 0;  // the chart's client area
    int32_t height = 0;
    int32_t scaleWidth = 0;
    int32_t timeScaleHeight = 0;
    bool leftScale = false;  // some study shows on the left scale
    int32_t reportCount = 0;
    bool hideReports = false;
    int32_t reportWidth = 0;
    // Of every pane, the bar pane's first (never used).
    std::vector<double> paneHeights;
};

struct PaneGeometry {
    platform::ui::Rect pane;
    platform::ui::Rect rightScale;
    platform::ui::Rect leftScale;
};

// Rectangles in the chart's client coordinates. Sizes the window would give
// as negative (a window too small for its panes) are 0.
struct ChartLayout {
    // Top to bottom; empty when the reports are hidden or there are none.
    std::vector<platform::ui::Rect> reports;
    // The width left of the report column and its splitter.
    int32_t areaWidth = 0;
    int32_t plotLeft = 0;
    int32_t plotWidth = 0;
    platform::ui::Rect timeScale;
    platform::ui::Rect symbolLock;
    platform::ui::Rect intervalLock;
    // Of every pane, the bar pane first.
    std::vector<PaneGeometry> panes;
};

ChartLayout ComputeChartLayout(const ChartLayoutInput& input);

// Pane heights, of every pane with the bar pane's first. Each leaves the
// bar pane's share alone.

// The pane's share becomes `height` (kDefaultPaneHeight for 0) at `index`
// (appended for -1 or an index past the end; never before the bar pane),
// then Normalise(kInsertReserve).
void InsertPaneHeight(std::vector<double>& heights, int32_t index, double height);
// When the study panes together take more than 100 - reserve, each is
// scaled down in proportion so that they take exactly that.
void NormalisePaneHeights(std::vector<double>& heights, double reserve);
// Every study pane gets min(75 / study panes, 15).
void EqualisePaneHeights(std::vector<double>& heights);

// Whether a frame placement read from a file may be applied in an MDI client
// of that client rectangle: its normal rectangle is not empty and lies at
// least partly inside the client, so the frame can't be lost off screen.
bool IsUsablePlacement(const platform::ui::WindowPlacement& placement,
                       const platform::ui::Rect& client);
