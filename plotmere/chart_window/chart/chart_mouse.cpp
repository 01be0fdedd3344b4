// The chart's own mouse: it only sees the gaps between its children (the
// splitter bars) and whatever happens while it holds the capture.

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/ui/resources/resource_table.h"
#include "platform/ui/window/window_input.h"
#include "platform/ui/window/window_messages.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/chart_window/panes/study_pane_wnd.h"
#include "plotmere/studies/base/study.h"

using namespace platform::ui;

namespace {

// A negative code is one of the fixed places and picks its cursor by its distance from
// kDropNothing, so kDropNothing itself gives index 0. Codes from 0 up are pane indexes and all
// share index 4: dropping on pane 1 or on pane 3 shows the same cursor. The fixed codes and the
// cursor resources must therefore stay in the same order.
Cursor StudyDragCursor(int32_t code) {
    const int32_t index = code < 0 ? code - CChartWnd::kDropNothing : 4;
    return Cursor{kIdcArrow,
                  ResourceTable::Instance().FindCursor(CChartWnd::kFirstStudyDragCursor + index)};
}

}  // namespace

// The report column and its splitter take room only while there is a report. With a client 1000
// wide and a column of 200, the panes end at 800 less kChartSplitter; with no reports they end at
// 1000.
int32_t CChartWnd::PaneAreaRight() const {
    const int32_t width = GetClientRect().Width();
    return m_layout.reports.empty() ? width : width - (m_data.reportColumnWidth + kChartSplitter);
}

// Finds what lies under the point from the child window there. The chart itself comes back when
// the point is in a gap between children, and only then are the splitters tried. An empty target
// means that a drop there changes nothing.
CChartWnd::DropTarget CChartWnd::ClassifyDrop(Point point, int32_t source) {
    Window* child = ChildWindowFromPoint(point);
    if (!child) return {};
    if (child == this) {
        // Past the panes' area a gap belongs to the report column, not to a splitter between
        // panes.
        if (point.x >= m_layout.areaWidth) return {};
        const int32_t below = ChartDrag::SplitterAt(point.y, m_layout, GetPaneCount());
        if (below < 0) return {};
        return {kDropSplitter, below};
    }
    if (child == m_timeScale.get()) return {kDropTimeScale, -1};
    const int32_t index = IndexOfPane(child->GetHandle());
    // The bar pane is tested before the source is ruled out, so a study dragged from the bar pane
    // may be dropped on that same pane and goes to a new pane below it. A study pane, by contrast,
    // is no target for its own study.
    if (index == 0) return {kDropBarPane, 0};
    if (index < 0 || index == source) return {};
    return {index, index};
}

// Comes from a pane's kNotifyStudyDrag with the pane's handle. The label under the mouse must
// stand for a study, or no drag starts. The chart then takes the capture, so the moves and the
// release reach OnMouse even over its children.
void CChartWnd::StartStudyDrag(LPARAM paneHandle) {
    const int32_t index = IndexOfPane(static_cast<WindowHandle>(paneHandle));
    if (index < 0) return;
    const CStudyPane& pane = *m_panes[static_cast<size_t>(index)];
    if (!pane.GetStudy(pane.hoveredLabel)) return;
    m_drag.StartStudy(pane.GetHandle(), pane.hoveredLabel);
    SetCapture(*this);
}

// The study leaves its pane for a new pane below the bar pane, at the
// bottom or at the splitter, or for another study pane; a pane it leaves
// empty goes.
void CChartWnd::DropStudy(Point point) {
    // The drag remembers its source by handle, not by index, so a pane that went away meanwhile
    // ends the drop here.
    const int32_t source = IndexOfPane(m_drag.GetStudySource());
    if (source < 0) return;
    // The target is settled before the study is taken out, so a release over nothing leaves the
    // study in its pane.
    const DropTarget target = ClassifyDrop(point, source);
    if (target.code == kDropNothing) return;
    CStudyPane& from = *m_panes[static_cast<size_t>(source)];
    // A new pane starts with the share of the pane the study came from; the shares are evened out
    // further down.
    const double height = from.heightPercentage;
    std::unique_ptr<CStudy> study = from.TakeStudy(m_drag.GetStudy());
    if (!study) return;
    switch (target.code) {
        case kDropBarPane:
            InsertStudyPane(std::move(study), 1, height);
            break;
        case kDropTimeScale:
            InsertStudyPane(std::move(study), -1, height);
            break;
        case kDropSplitter:
            InsertStudyPane(std::move(study), target.pane, height);
            break;
        default:
            m_panes[static_cast<size_t>(target.pane)]->AddStudy(std::move(study));
            break;
    }
    // The source is looked up again because a pane inserted above it moves it: a source at 2 is at
    // 3 once a new pane goes in at 1. Index 0 is left out, as the bar pane stays even without
    // studies.
    const int32_t emptied = IndexOfPane(m_drag.GetStudySource());
    if (emptied > 0 && m_panes[static_cast<size_t>(emptied)]->GetStudyCount() == 0)
        m_panes.erase(m_panes.begin() + emptied);
    // The shares are normalised after the erase, so they are worked out over the panes that remain
    // and Relayout places those.
    std::vector<double> heights;
    for (const auto& pane : m_panes) heights.push_back(pane->heightPercentage);
    NormalisePaneHeights(heights, kInsertReserve);
    for (size_t i = 0; i < m_panes.size(); ++i) m_panes[i]->heightPercentage = heights[i];
    Relayout();
    if (m_data.dataWindow) RefillDataWindow();
    MarkModified();
}

void CChartWnd::OnMouse(uint32_t message, uint32_t flags, Point point) {
    const bool captured = GetCapture() == GetHandle();
    switch (message) {
        case kWmLButtonDown:
            OnLeftPress(point);
            break;
        case kWmMouseMove:
            if (captured) {
                OnMoveWithCapture(point);
            } else if (point.x >= PaneAreaRight()) {
                SetCursor(Cursor{kIdcSizeWE});
            } else if (m_timeScale && point.y < m_layout.timeScale.top) {
                SetCursor(Cursor{kIdcSizeNS});
            }
            break;
        case kWmLButtonUp: {
            if (!captured) break;
            // The kind is read first because releasing the capture brings OnCaptureChanged, which
            // cancels the drag. DropStudy still asks m_drag for the source and the study, so
            // EndStudy has to come after it.
            const ChartDrag::Kind drag = m_drag.GetKind();
            ReleaseCapture();  // ends the drag
            if (drag == ChartDrag::Kind::kStudy) DropStudy(point);
            m_drag.EndStudy();
            break;
        }
        default:
            CChildView::OnMouse(message, flags, point);
            break;
    }
}

// The mouse moves set the chart's cursors themselves.
bool CChartWnd::OnSetCursor(uint32_t hitTest) {
    return hitTest == kHtClient || CChildView::OnSetCursor(hitTest);
}

void CChartWnd::OnCaptureChanged(WindowHandle newHolder) {
    // Any loss of the capture, by release or to another window, cancels the drag. The chart taking
    // the capture again while it holds it does not.
    if (newHolder != GetHandle()) m_drag.Cancel();
    CChildView::OnCaptureChanged(newHolder);
}

void CChartWnd::OnLeftPress(Point point) {
    // Press decides from the layout whether the point starts a column or a splitter drag. The
    // capture is taken only when one has started, so other clicks leave the mouse alone.
    const ChartDrag::Kind started = m_drag.Press(point, m_layout, GetPaneCount(), PaneAreaRight());
    if (started == ChartDrag::Kind::kNone) return;
    SetCapture(*this);
    SetCursor(Cursor{started == ChartDrag::Kind::kSplitter ? kIdcSizeNS : kIdcSizeWE});
}

void CChartWnd::OnMoveWithCapture(Point point) {
    switch (m_drag.GetKind()) {
        case ChartDrag::Kind::kColumn:
            DragColumn(point.x);
            SetCursor(Cursor{kIdcSizeWE});
            break;
        case ChartDrag::Kind::kSplitter:
            if (m_drag.MovesSplitter(point.y)) DragSplitter(point.y);
            SetCursor(Cursor{kIdcSizeNS});
            break;
        case ChartDrag::Kind::kStudy:
            // A study drag only changes the cursor while it moves; the panes stay as they are
            // until the button is released.
            SetCursor(
                StudyDragCursor(ClassifyDrop(point, IndexOfPane(m_drag.GetStudySource())).code));
            break;
        case ChartDrag::Kind::kNone:
            break;
    }
}

void CChartWnd::DragColumn(int32_t x) {
    m_data.reportColumnWidth =
        m_drag.MoveColumn(x, m_data.reportColumnWidth, GetClientRect().Width());
    Relayout();
    MarkModified();
}

void CChartWnd::DragSplitter(int32_t y) {
    CStudyPane* pane = GetPane(m_drag.GetPane());
    if (!pane || !m_timeScale) return;
    // The height the panes share: the client less the time scale and one splitter fewer than there
    // are panes. With a height of 640, a time scale of 40, three panes and a splitter of, say, 4,
    // that is 640 - 12 - 40 + 4 = 592.
    const int32_t available =
        GetClientRect().Height() - kChartSplitter * GetPaneCount() - m_timeScale->GetHeight() +
        kChartSplitter;
    std::vector<double> heights;
    for (const auto& each : m_panes) heights.push_back(each->heightPercentage);
    // No value means that the move changes nothing, and the layout and the modified mark are left
    // alone. Otherwise only the dragged pane's share is written here.
    const std::optional<double> share = m_drag.MoveSplitter(y, available, heights);
    if (!share) return;
    pane->heightPercentage = *share;
    Relayout();
    MarkModified();
}
