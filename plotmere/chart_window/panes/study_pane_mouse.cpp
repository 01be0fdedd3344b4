/*
 * Turns mouse messages into label drags, panning, and the placing, moving and cancelling of line
 * tools. A press picks one of these actions, moves feed it, and the release or a loss of capture
 * ends it. State between messages lives in the pane: toolStudy is the index of the study whose
 * tool is being drawn, selectedToolStudy that of the study with the selected tool, and
 * hoveredLabel that of the highlighted name, with -1 for none. Panning and tool moves hold the
 * capture, and the code that ends them clears its state before releasing it, since
 * OnCaptureChanged acts on what is left.
 */
#include "platform/ui/resources/resource_table.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/chart_window/panes/study_pane.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/charts/tools/create_line_tool.h"
#include "plotmere/charts/tools/line_tool_ids.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/base/study.h"

using namespace platform::ui;

namespace {

// The arrow for the Pointer, else the tool's own cursor picture.
Cursor ToolCursor(int32_t tool) {
    if (tool == kToolPointer) return Cursor{};
    return Cursor{kIdcArrow, ResourceTable::Instance().FindCursor(tool)};
}

}  // namespace

void CStudyPane::OnMouse(uint32_t message, uint32_t flags, Point point) {
    // The press, move and release handlers dereference timeScale without a check of their own, so
    // they rely on this one.
    if (!m_chart->timeScale) return;
    switch (message) {
        case kWmLButtonDown:
            OnLeftPress(flags, point);
            break;
        case kWmMouseMove:
            OnMove(flags, point);
            break;
        case kWmLButtonUp:
            OnLeftRelease(flags, point);
            break;
        case kWmRButtonUp:
            OnRightRelease(point);
            break;
        default:
            break;
    }
}

void CStudyPane::OnLeftPress(uint32_t flags, Point point) {
    // A highlighted name comes before tools and panning, so a press on it drags the study even
    // with a tool under the mouse.
    if (GetStudy(hoveredLabel)) {
        StartStudyDrag();
        return;
    }
    // A tool on the move, or one whose placement goes on after the tool bar
    // changed, takes the press whatever tool is current.
    if (ToolBeingDrawn()) {
        GiveToolPoint(flags, point);
        DeselectTool();
        return;
    }
    CTimeScale& timeScale = *m_chart->timeScale;
    const bool shift = (flags & kMkShift) != 0;
    const int32_t tool = GetCurrentLineTool();
    if (tool == kToolPointer || shift) {
        // Shift pans (or anchors) even over a tool.
        if (!shift && HitTestTools(point.x, point.y)) {
            PickHitTool(point);
            return;
        }
        if (flags & kMkControl) {
            timeScale.SetAnchorBar(point.x);
        } else {
            StartPan(point);
        }
    } else if (tool == kToolAnchor) {
        timeScale.SetAnchorBar(point.x);
    } else {
        StartTool(tool, point);
    }
    DeselectTool();
}

// The chart reads the hovered label while it takes the drag, so the hover is
// cleared only once it has.
void CStudyPane::StartStudyDrag() {
    CancelMouseLeave(*this);
    mouseTracked = 0;
    NotifyChart(kNotifyStudyDrag);
    hoveredLabel = -1;
    Invalidate();
}

void CStudyPane::StartPan(Point point) {
    panning = 1;
    panStartX = point.x;
    panStartY = point.y;
    const CStudy* first = FirstStudy();
    // Vertical panning needs a fixed range on the first study; with an automatic scale the drag
    // moves the chart in time only.
    verticalPanning = first && !first->valueScale.autoScale ? 1 : 0;
    SetCapture(*this);
}

void CStudyPane::PickHitTool(Point point) {
    CStudy* study = nullptr;
    if (!HitToolOf(&study)) return;
    // A result of 1 means the tool was lifted to be moved, so it becomes the one being drawn;
    // otherwise it is only selected.
    if (study->SelectLineTool(hitTool) == 1) {
        toolStudy = hitToolStudy;
        selectedToolStudy = -1;
        study->GetLineTools().GetBeingDrawn()->BeginDrag(ScaleOf(*study), *m_chart->timeScale,
                                                         study->valueScale, point.x, point.y);
        // Wherever the mouse goes until the release, the move stays the pane's.
        SetCapture(*this);
    } else {
        // The previous owner is deselected only when it is another study; within the same study,
        // SelectLineTool has already run and its selection must stay.
        if (selectedToolStudy != hitToolStudy) {
            if (CStudy* other = GetStudy(selectedToolStudy)) other->DeselectLineTool();
        }
        selectedToolStudy = hitToolStudy;
    }
    Invalidate();
}

void CStudyPane::StartTool(int32_t kind, Point point) {
    CStudy* study = FirstStudy();
    if (!study) return;
    const std::optional<ToolPoint> at = ToolPointAt(*study, point);
    if (!at) return;
    std::unique_ptr<CLineTool> tool = CreateLineTool(kind, at->time, at->price, at->bar);
    if (!tool) return;
    study->GetLineTools().SetBeingDrawn(std::move(tool));
    // Matches FirstStudy above: ToolBeingDrawn finds the new tool again through this index.
    toolStudy = 0;
    Invalidate();
}

void CStudyPane::GiveToolPoint(uint32_t flags, Point point) {
    CStudy* study = nullptr;
    CLineTool* tool = ToolBeingDrawn(&study);
    if (!tool) return;
    const std::optional<ToolPoint> at = ToolPointAt(*study, point);
    if (!at || !tool->IsValid()) return;
    // False means the tool isn't finished: it stays the one being drawn and waits for another
    // point.
    if (!tool->SetAnchor(*m_chart->timeScale, at->time, at->price, at->bar, flags)) {
        Invalidate();
        return;
    }
    study->CommitToolBeingDrawn();
    // Cleared before the capture is released. OnCaptureChanged looks the tool up through this
    // index, so with -1 it finds nothing to put back and the finished move stands.
    toolStudy = -1;
    if (GetCapture() == GetHandle()) ReleaseCapture();
    NotifyChart(kNotifyToolsEdited);
    Invalidate();
}

void CStudyPane::DeselectTool() {
    CStudy* study = GetStudy(selectedToolStudy);
    // The index is reset even if the study is gone, so no stale selection remains.
    selectedToolStudy = -1;
    if (study && study->DeselectLineTool()) Invalidate();
}

void CStudyPane::OnMove(uint32_t flags, Point point) {
    // Leave tracking is requested once per visit; OnMouseLeave and StartStudyDrag clear the flag
    // so that the next move asks again.
    if (!mouseTracked) {
        TrackMouseLeave(*this);
        mouseTracked = 1;
    }
    // A pan takes the whole move, so the crosshair, the hovered name and any tool being drawn stay
    // as they are until it ends.
    if (panning) {
        Pan(point);
        return;
    }
    m_chart->timeScale->MoveCrosshair(point.x);
    if (m_right->SetCrosshair(point.y)) Invalidate();
    if (m_chart->leftScaleInUse) m_left->SetCrosshair(point.y);
    if (labelsEnabled && showNames) {
        const int32_t hovered = HitTestNameLabel(point.x, point.y);
        if (hovered != hoveredLabel) {
            hoveredLabel = hovered;
            Invalidate();
        }
    }
    CStudy* study = nullptr;
    if (CLineTool* tool = ToolBeingDrawn(&study)) {
        if (const std::optional<ToolPoint> at = ToolPointAt(*study, point)) {
            tool->MoveAnchor(*m_chart->timeScale, at->time, at->price, at->bar, flags);
            Invalidate();
        }
    }
}

// The chart moves by whole bars, the start following each step; the value
// scale (fixed ranges only) by the pixels moved, its start following each
// applied shift on its own, so neither direction loses movement to the other.
void CStudyPane::Pan(Point point) {
    CTimeScale& timeScale = *m_chart->timeScale;
    // If the pan start lies on bar 40 and the mouse is now on bar 43, the chart scrolls by 3.
    // While both fall on the same bar panStartX is kept, so small movements add up until they
    // cross into the next bar.
    const int32_t from = timeScale.XToBar(panStartX);
    const int32_t to = timeScale.XToBar(point.x);
    if (to != from) {
        timeScale.Scroll(to - from);
        panStartX = point.x;
    }
    if (verticalPanning && m_right->ShiftRange(panStartY, point.y)) {
        panStartY = point.y;
        InvalidateWithScales();
    }
}

void CStudyPane::EndPan() {
    panning = 0;
    verticalPanning = 0;
    if (GetCapture() == GetHandle()) ReleaseCapture();
}

void CStudyPane::OnLeftRelease(uint32_t flags, Point point) {
    if (panning) {
        EndPan();
        return;
    }
    // The release offers a point just as a press does, so it can finish a lifted tool or set the
    // next anchor of one that the press started.
    GiveToolPoint(flags, point);
    // A move whose study has left the pane leaves nothing to hold the mouse for.
    if (!ToolBeingDrawn() && GetCapture() == GetHandle()) ReleaseCapture();
}

void CStudyPane::OnMouseLeave() {
    mouseTracked = 0;
    if (m_right->ClearCrosshair()) Invalidate();
    m_left->ClearCrosshair();
    if (hoveredLabel != -1) {
        hoveredLabel = -1;
        Invalidate();
    }
}

bool CStudyPane::OnSetCursor(uint32_t hitTest) {
    if (hitTest != kHtClient) return CBufferedWnd::OnSetCursor(hitTest);
    SetCursor(ToolCursor(GetCurrentLineTool()));
    return true;
}

void CStudyPane::OnCaptureChanged(WindowHandle newHolder) {
    if (newHolder == GetHandle()) return;
    panning = 0;
    verticalPanning = 0;
    // Reached with a tool still lifted only when the capture went elsewhere in mid-move, so the
    // tool returns to where it was; one still being placed is left alone.
    if (RestoreMovedTool()) Invalidate();
}

bool CStudyPane::RestoreMovedTool() {
    CStudy* study = nullptr;
    if (!ToolBeingDrawn(&study) || !study->GetLineTools().IsMoving()) return false;
    study->GetLineTools().CancelBeingDrawn();
    toolStudy = -1;
    return true;
}

// The right button ends a tool before it offers anything.
void CStudyPane::OnRightRelease(Point point) {
    if (CancelTool()) return;
    if (HitTestTools(point.x, point.y)) {
        ShowToolMenu(point);
        return;
    }
    ShowPaneMenu(point);
}

bool CStudyPane::CancelTool() {
    CStudy* study = nullptr;
    if (ToolBeingDrawn(&study)) {
        // A lifted tool goes back; the capture it was moved under goes too.
        if (!RestoreMovedTool()) study->DeleteToolBeingDrawn();
        toolStudy = -1;
        if (GetCapture() == GetHandle()) ReleaseCapture();
        Invalidate();
        return true;
    }
    // With no tool in progress, the first right click only switches back to the Pointer; returning
    // false here is what lets the menus open.
    if (GetCurrentLineTool() == kToolPointer) return false;
    SetCurrentLineTool(kToolPointer);
    NotifyChart(kNotifyToolChanged);
    SetCursor(ToolCursor(kToolPointer));
    return true;
}

std::optional<CStudyPane::ToolPoint> CStudyPane::ToolPointAt(const CStudy& study,
                                                             Point point) const {
    const CTimeScale& timeScale = *m_chart->timeScale;
    // A negative result means no bar lies under the point, so callers get no tool point and leave
    // the tool unchanged.
    const int32_t bar = timeScale.XToValidBar(point.x);
    if (bar < 0) return std::nullopt;
    return ToolPoint{timeScale.BarTime(bar), study.ValueAtPoint(ScaleOf(study), point.y, bar), bar};
}

// The owner is written even when it has no tool being drawn, so callers must test the returned
// tool before using the study.
CLineTool* CStudyPane::ToolBeingDrawn(CStudy** study) const {
    CStudy* owner = GetStudy(toolStudy);
    CLineTool* tool = owner ? owner->GetLineTools().GetBeingDrawn() : nullptr;
    if (study) *study = owner;
    return tool;
}

void CStudyPane::OnSetFocus(WindowHandle) {
    if (Window* chart = GetParent()) SetFocus(*chart);
}
