#include "plotmere/chart_window/chart/chart_layout.h"

#include <algorithm>
#include <cmath>

using platform::ui::Rect;

namespace {

// A rectangle of the window system's (x, y, width, height), an impossible
// size taken as 0.
Rect Place(int32_t x, int32_t y, int32_t width, int32_t height) {
    return {x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

// From the last report up to the second each takes an equal height e, y
// falling from the bottom by e and a splitter; the first takes what is left
// above.
std::vector<Rect> PlaceReports(int32_t count, int32_t x, int32_t width, int32_t height) {
    std::vector<Rect> reports(static_cast<size_t>(count));
    const int32_t each = (height - kChartSplitter * count + kChartSplitter) / count;
    int32_t y = height;
    for (int32_t i = count - 1; i >= 1; --i) {
        reports[static_cast<size_t>(i)] = Place(x, y - each, width, each);
        y -= each + kChartSplitter;
    }
    reports[0] = Place(x, 0, width, y);
    return reports;
}

}  // namespace

ChartLayout ComputeChartLayout(const ChartLayoutInput& input) {
    ChartLayout layout;
    int32_t cx = input.width;
    const int32_t cy = input.height;
    if (input.reportCount > 0 && !input.hideReports) {
        // A column wider than the chart, which only a damaged layout holds, would make report
        // windows (and the shared back buffer) as wide as it says.
        const int32_t w = std::clamp(input.reportWidth, 0, std::max(cx, 0));
        layout.reports = PlaceReports(input.reportCount, cx - w, w, cy);
        cx -= w + kChartSplitter;
    }
    layout.areaWidth = cx;

    const int32_t s = input.scaleWidth;
    const int32_t scaleX = cx - s;
    layout.plotLeft = input.leftScale ? s : 0;
    layout.plotWidth = input.leftScale ? cx - 2 * s : cx - s;

    const int32_t f = input.timeScaleHeight;
    layout.timeScale = Place(layout.plotLeft, cy - f, layout.plotWidth, f);
    layout.symbolLock = Place(scaleX, cy - f, s, f / 2);
    layout.intervalLock = Place(scaleX, cy - f / 2, s, f / 2);

    const auto n = static_cast<int32_t>(input.paneHeights.size());
    layout.panes.resize(static_cast<size_t>(n));
    // A window too small for its panes gives them no height, never a
    // negative one.
    const int32_t available = std::max(cy - f - kChartSplitter * (n - 1), 0);
    int32_t y = cy - f;
    const auto placeAt = [&](int32_t i, int32_t top, int32_t h) {
        layout.panes[static_cast<size_t>(i)] = {Place(layout.plotLeft, top, layout.plotWidth, h),
                                                Place(scaleX, top, s, h), Place(0, top, s, h)};
    };
    for (int32_t i = n - 1; i >= 1; --i) {
        const double share = input.paneHeights[static_cast<size_t>(i)] * 0.01 * available;
        const auto h = static_cast<int32_t>(std::trunc(share));
        placeAt(i, y - h, h);
        y -= h + kChartSplitter;
    }
    if (n > 0) placeAt(0, 0, y);
    return layout;
}

void InsertPaneHeight(std::vector<double>& heights, int32_t index, double height) {
    const double share = height == 0 ? kDefaultPaneHeight : height;
    const auto size = static_cast<int32_t>(heights.size());
    if (index < 0 || index >= size) {
        heights.push_back(share);
    } else {
        heights.insert(heights.begin() + std::max(index, 1), share);
    }
    NormalisePaneHeights(heights, kInsertReserve);
}

void NormalisePaneHeights(std::vector<double>& heights, double reserve) {
    if (heights.size() < 2) return;
    double sum = 0;
    for (size_t i = 1; i < heights.size(); ++i) sum += heights[i];
    if (sum <= 100 - reserve) return;
    for (size_t i = 1; i < heights.size(); ++i) heights[i] = (100 - reserve) * heights[i] / sum;
}

void EqualisePaneHeights(std::vector<double>& heights) {
    if (heights.size() < 2) return;
    const double share = std::min(75.0 / static_cast<double>(heights.size() - 1), 15.0);
    for (size_t i = 1; i < heights.size(); ++i) heights[i] = share;
}

bool IsUsablePlacement(const platform::ui::WindowPlacement& placement, const Rect& client) {
    const Rect& r = placement.normalPosition;
    if (r.right <= r.left || r.bottom <= r.top) return false;
    return r.left < client.right && r.right > client.left && r.top < client.bottom &&
           r.bottom > client.top;
}
