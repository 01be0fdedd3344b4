#include <algorithm>

#include "platform/ui/print/print_dialog.h"
#include "platform/ui/print/start_print_document.h"
#include "plotmere/charts/view/print_pages.h"
#include "plotmere/charts/view/print_view_window.h"
#include "plotmere/charts/view/print_window_frame.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/shell/workspace/workspace_manager.h"

using namespace platform::ui;

namespace {

constexpr COLORREF kWindowPaper = 0xFFFFFF;

// The active child when it is maximised: then it alone is printed.
CBaseFrame* MaximisedChild(const MdiFrame* frame) {
    auto* active = frame ? dynamic_cast<CBaseFrame*>(frame->MdiGetActive()) : nullptr;
    return active != nullptr && active->IsZoomed() ? active : nullptr;
}

}  // namespace

void CWorkspaceManager::PrepareForPrint() {
    if (m_frame == nullptr) return;
    if (CBaseFrame* maximised = MaximisedChild(m_frame)) {
        std::vector<CBaseFrame*> behind = ChildrenFrontToBack();
        std::erase(behind, maximised);
        CloseChildren(behind);
        m_frame->MdiTile(kMdiTileVertical);
    }
    BroadcastToViews(kBroadcastCrosshairs, 0);
    BroadcastToViews(kBroadcastDataWindow, 0);
}

Point CWorkspaceManager::GetChildrenExtent() const {
    Point extent;
    for (const CBaseFrame* frame : ChildrenBackToFront()) {
        const Rect rect = frame->GetWindowRectInParent();
        extent.x = std::max(extent.x, rect.right);
        extent.y = std::max(extent.y, rect.bottom);
    }
    return extent;
}

// Each frame at its place in the client from the DC's window origin, its
// area laid white (as on screen, a window hides those behind it, also where
// its view draws nothing: caption, borders, scroll bars), its outline and
// caption, then its view at the view's place inside it.
void CWorkspaceManager::DrawChildren(DeviceContext& dc) const {
    const Point base = dc.GetWindowOrg();
    for (CBaseFrame* frame : ChildrenBackToFront()) {
        // The frame's own visibility: a print frame lays its windows out hidden.
        if ((frame->GetStyle() & kWsVisible) == 0) continue;
        const Rect place = frame->GetWindowRectInParent();
        dc.SetWindowOrg(base.x - place.left, base.y - place.top);
        dc.FillSolidRect({0, 0, place.Width(), place.Height()}, kWindowPaper);
        PrintWindowFrame(*frame, dc);
        CChildView& view = *frame->GetView();
        Point inFrame;
        view.ClientToScreen(inFrame);
        const Rect window = frame->GetWindowRect();
        dc.SetWindowOrg(base.x - place.left - (inFrame.x - window.left),
                        base.y - place.top - (inFrame.y - window.top));
        const int32_t level = dc.SaveDC();
        view.DrawToDC(dc);
        dc.RestoreDC(level);
    }
    dc.SetWindowOrg(base.x, base.y);
}

void CWorkspaceManager::DrawWorkspace(DeviceContext& dc) const {
    if (CBaseFrame* maximised = MaximisedChild(m_frame)) {
        const int32_t level = dc.SaveDC();
        maximised->GetView()->DrawToDC(dc);
        dc.RestoreDC(level);
        return;
    }
    DrawChildren(dc);
}

bool CWorkspaceManager::PrintWorkspace() const {
    if (m_frame == nullptr) return false;
    PrintJob job = GetPrintDialogService().DoPrintDialog(kPrintWindowFlags);
    if (!job.printer) return false;
    PrintTarget& printer = *job.printer;
    if (!StartPrintDocument(printer, kPrintDocumentName)) return false;
    const bool printed = PrintFooterPages(
        printer, job.copies, [&](DeviceContext& dc, const PrintPageBox& box, int32_t lineHeight) {
            if (CBaseFrame* maximised = MaximisedChild(m_frame)) {
                CChildView& view = *maximised->GetView();
                if (MapViewBelowCaption(dc, maximised, view, box, lineHeight)) {
                    view.DrawToDC(dc);
                }
                return;
            }
            // A client of no size would scale by a zero extent.
            const Rect client = m_frame->GetMdiClient().GetClientRect();
            if (client.IsEmpty()) return;
            dc.SetMapMode(kMmAnisotropic);
            dc.SetWindowExt(client.Width(), client.Height());
            dc.SetViewportExt(box.width, box.height);
            dc.SetViewportOrg(box.x0, box.y0);
            DrawChildren(dc);
        });
    return printer.EndDoc() > 0 && printed;
}
