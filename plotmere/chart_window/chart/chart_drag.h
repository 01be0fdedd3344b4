#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/gdi/gdi_types.h"
#include "platform/ui/window_handle.h"
#include "plotmere/chart_window/chart/chart_layout.h"

// The drag that holds a chart window's mouse, without the window: a pane
// splitter, the report column's splitter, or a study taken from its pane.
// It keeps where the drag started and works out the new sizes; the chart
// takes the capture, sets the cursors and applies what it answers.
class ChartDrag {
public:
    enum class Kind { kNone, kSplitter, kColumn, kStudy };
    // Splitter drags: a study pane keeps at least this height, and the
    // study panes together at most this share.
    static constexpr int32_t kMinPaneHeight = 13;
    static constexpr double kMaxStudyShare = 90.0;

    Kind GetKind() const { return m_kind; }
    bool IsDragging() const { return m_kind != Kind::kNone; }
    // The study pane below a dragged splitter; -1 for other drags.
    int32_t GetPane() const { return m_pane; }
    // A study drag's pane (kNoWindow once dropped) and study index.
    platform::ui::WindowHandle GetStudySource() const { return m_studySource; }
    int32_t GetStudy() const { return m_study; }

    // A left press in the chart's own area (its gaps): left of the pane
    // area's right edge, above some study pane's top, the splitter drag of
    // the first such pane; right of it, on the report splitter while reports
    // show, the column drag. kNone when neither.
    Kind Press(platform::ui::Point point, const ChartLayout& layout, int32_t paneCount,
               int32_t paneAreaRight);
    void StartStudy(platform::ui::WindowHandle source, int32_t study);
    // Another window took the mouse: the drag ends, nothing moved.
    void Cancel();
    // The study was dropped (or not): its source is forgotten.
    void EndStudy() { m_studySource = platform::ui::kNoWindow; }

    // Whether a splitter drag moved far enough from where it stands to be
    // worth a try: below the top 12 pixels and off its last point.
    bool MovesSplitter(int32_t y) const { return y > 12 && y != m_origin; }
    // The dragged pane's share for the mouse at y, `available` the height
    // left to the panes and `heights` every pane's share, the bar pane's
    // first. None, the drag where it was, for a height under the minimum, a
    // share past the maximum, or no room at all; else the drag goes on from y.
    std::optional<double> MoveSplitter(int32_t y, int32_t available,
                                       const std::vector<double>& heights);
    // The report column's width for the mouse at x: at least 6, at most the
    // client width less 12; the drag goes on from x.
    int32_t MoveColumn(int32_t x, int32_t columnWidth, int32_t clientWidth);

    // The pane below the splitter a study is dropped on at y (within the pane
    // area), -1 when y is on none.
    static int32_t SplitterAt(int32_t y, const ChartLayout& layout, int32_t paneCount);

private:
    Kind m_kind = Kind::kNone;
    int32_t m_pane = -1;
    int32_t m_paneHeight = 0;
    int32_t m_origin = 0;
    platform::ui::WindowHandle m_studySource = platform::ui::kNoWindow;
    int32_t m_study = -1;
};
