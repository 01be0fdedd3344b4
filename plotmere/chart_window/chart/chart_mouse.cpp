// The chart's own mouse: it only sees the gaps between its children (the
// splitter bars) and whatever happens while it holds the capture.

#include <algorithm>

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

Cursor StudyDragCursor(int32_t code) {
    const int32_t index = code < 0 ? code - CChartWnd::kDropNothing : 4;
    return Cursor{kIdcArrow,
                  ResourceTable::Instance().FindCursor(CChartWnd::kFirstStudyDragCursor + index)};
}

}  // namespace

int32_t CChartWnd::PaneAreaRight() const {
    const int32_t width = GetClientRect().Width();
    return m_layout.reports.empty() ? width : width - (m_data.reportColumnWidth + kChartSplitter);
}

CChartWnd::DropTarget CChartWnd::ClassifyDrop(Point point, int32_t source) {
    Window* child = ChildWindowFromPoint(point);
    if (!child) return {};
    if (child == this) {
        if (point.x >= m_layout.areaWidth) return {};
        for (int32_t i = 1; i < GetPaneCount(); ++i) {
            const int32_t top = m_layout.panes[static_cast<size_t>(i)].pane.top;
            if (point.y >= top - kChartSplitter && point.y < top) return {kDropSplitter, i};
        }
        return {};
    }
    if (child == m_timeScale.get()) return {kDropTimeScale, -1};
    const int32_t index = IndexOfPane(child->GetHandle());
    if (index == 0) return {kDropBarPane, 0};
    if (index < 0 || index == source) return {};
    return {index, index};
}

void CChartWnd::StartStudyDrag(LPARAM paneHandle) {
    const int32_t index = IndexOfPane(static_cast<WindowHandle>(paneHandle));
    if (index < 0) return;
    const CStudyPane& pane = *m_panes[static_cast<size_t>(index)];
    if (!pane.GetStudy(pane.hoveredLabel)) return;
    m_drag = Drag::kStudy;
    m_dragSource = pane.GetHandle();
    m_dragStudy = pane.hoveredLabel;
    SetCapture(*this);
}

// The study leaves its pane for a new pane below the bar pane, at the
// bottom or at the splitter, or for another study pane; a pane it leaves
// empty goes.
void CChartWnd::DropStudy(Point point) {
    const int32_t source = IndexOfPane(m_dragSource);
    if (source < 0) return;
    const DropTarget target = ClassifyDrop(point, source);
    if (target.code == kDropNothing) return;
    CStudyPane& from = *m_panes[static_cast<size_t>(source)];
    const double height = from.heightPercentage;
    std::unique_ptr<CStudy> study = from.TakeStudy(m_dragStudy);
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
    const int32_t emptied = IndexOfPane(m_dragSource);
    if (emptied > 0 && m_panes[static_cast<size_t>(emptied)]->GetStudyCount() == 0)
        m_panes.erase(m_panes.begin() + emptied);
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
            const Drag drag = m_drag;
            ReleaseCapture();  // ends the drag
            if (drag == Drag::kStudy) DropStudy(point);
            m_dragSource = kNoWindow;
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
    if (newHolder != GetHandle()) {
        m_drag = Drag::kNone;
        m_dragPane = -1;
    }
    CChildView::OnCaptureChanged(newHolder);
}

void CChartWnd::OnLeftPress(Point point) {
    m_dragOrigin = 0;
    const int32_t right = PaneAreaRight();
    if (point.x < right) {
        for (int32_t i = 1; i < GetPaneCount(); ++i) {
            const Rect& pane = m_layout.panes[static_cast<size_t>(i)].pane;
            if (point.y >= pane.top) continue;
            m_drag = Drag::kSplitter;
            m_dragPane = i;
            m_dragPaneHeight = pane.Height();
            m_dragOrigin = point.y;
            SetCapture(*this);
            SetCursor(Cursor{kIdcSizeNS});
            return;
        }
    } else if (point.x < right + kChartSplitter && !m_layout.reports.empty()) {
        m_drag = Drag::kColumn;
        m_dragPane = -1;
        m_dragOrigin = point.x;
        SetCapture(*this);
        SetCursor(Cursor{kIdcSizeWE});
    }
}

void CChartWnd::OnMoveWithCapture(Point point) {
    switch (m_drag) {
        case Drag::kColumn:
            DragColumn(point.x);
            SetCursor(Cursor{kIdcSizeWE});
            break;
        case Drag::kSplitter:
            if (point.y > 12 && point.y != m_dragOrigin) DragSplitter(point.y);
            SetCursor(Cursor{kIdcSizeNS});
            break;
        case Drag::kStudy:
            SetCursor(StudyDragCursor(ClassifyDrop(point, IndexOfPane(m_dragSource)).code));
            break;
        case Drag::kNone:
            break;
    }
}

void CChartWnd::DragColumn(int32_t x) {
    const int32_t width = GetClientRect().Width();
    m_data.reportColumnWidth =
        std::max(6, std::min(m_data.reportColumnWidth + m_dragOrigin - x, width - 12));
    m_dragOrigin = x;
    Relayout();
    MarkModified();
}

// A height under the minimum, a share past the maximum, or a window with no
// room for its panes at all is refused.
void CChartWnd::DragSplitter(int32_t y) {
    CStudyPane* pane = GetPane(m_dragPane);
    if (!pane || !m_timeScale) return;
    const int32_t height = m_dragPaneHeight + m_dragOrigin - y;
    if (height < kMinPaneHeight) return;
    const int32_t available =
        GetClientRect().Height() - kChartSplitter * GetPaneCount() - m_timeScale->GetHeight() +
        kChartSplitter;
    if (available <= 0) return;
    const double share = 100.0 * height / available;
    double others = 0.0;
    for (int32_t i = 1; i < GetPaneCount(); ++i) {
        if (i != m_dragPane) others += m_panes[static_cast<size_t>(i)]->heightPercentage;
    }
    if (share + others > kMaxStudyShare) return;
    pane->heightPercentage = share;
    Relayout();
    m_dragOrigin = y;
    m_dragPaneHeight = height;
    MarkModified();
}
