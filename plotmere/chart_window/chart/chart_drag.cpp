/*
 * Keeps which drag is running and turns mouse positions into new sizes. Press or StartStudy sets
 * the kind, and the moves then measure from m_origin, the last point they took, and advance it.
 * SplitterAt works from its arguments alone.
 */
#include "plotmere/chart_window/chart/chart_drag.h"

#include <algorithm>

using platform::ui::Point;
using platform::ui::Rect;

ChartDrag::Kind ChartDrag::Press(Point point, const ChartLayout& layout, int32_t paneCount,
                                 int32_t paneAreaRight) {
    m_origin = 0;
    if (point.x < paneAreaRight) {
        // Pane 0, the bar pane, has no splitter above it. Panes run top to bottom, so the first
        // top below the point belongs to the pane under the pressed gap.
        for (int32_t i = 1; i < paneCount; ++i) {
            const Rect& pane = layout.panes[static_cast<size_t>(i)].pane;
            if (point.y >= pane.top) continue;
            m_kind = Kind::kSplitter;
            m_pane = i;
            m_paneHeight = pane.Height();
            m_origin = point.y;
            return m_kind;
        }
    } else if (point.x < paneAreaRight + kChartSplitter && !layout.reports.empty()) {
        m_kind = Kind::kColumn;
        m_pane = -1;
        m_origin = point.x;
        return m_kind;
    }
    return Kind::kNone;
}

void ChartDrag::StartStudy(platform::ui::WindowHandle source, int32_t study) {
    m_kind = Kind::kStudy;
    m_studySource = source;
    m_study = study;
}

void ChartDrag::Cancel() {
    m_kind = Kind::kNone;
    m_pane = -1;
}

std::optional<double> ChartDrag::MoveSplitter(int32_t y, int32_t available,
                                              const std::vector<double>& heights) {
    // Dragging up enlarges the pane: height 60 pressed at 200 and moved to 180 gives 80, a share
    // of 20 when 400 is available.
    const int32_t height = m_paneHeight + m_origin - y;
    if (height < kMinPaneHeight || available <= 0) return std::nullopt;
    const double share = 100.0 * height / available;
    double others = 0.0;
    for (size_t i = 1; i < heights.size(); ++i) {
        if (static_cast<int32_t>(i) != m_pane) others += heights[i];
    }
    if (share + others > kMaxStudyShare) return std::nullopt;
    // Only an accepted move gets here, so after a refusal the next one still measures from the
    // last good height.
    m_origin = y;
    m_paneHeight = height;
    return share;
}

int32_t ChartDrag::MoveColumn(int32_t x, int32_t columnWidth, int32_t clientWidth) {
    // The minimum is applied last, so 6 wins even when the client is narrower than 18.
    const int32_t width = std::max(6, std::min(columnWidth + m_origin - x, clientWidth - 12));
    m_origin = x;
    return width;
}

int32_t ChartDrag::SplitterAt(int32_t y, const ChartLayout& layout, int32_t paneCount) {
    for (int32_t i = 1; i < paneCount; ++i) {
        const int32_t top = layout.panes[static_cast<size_t>(i)].pane.top;
        if (y >= top - kChartSplitter && y < top) return i;
    }
    return -1;
}
