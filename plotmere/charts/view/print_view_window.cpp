/*
 * Prints a view by letting PrintFooterPages run the pages and choosing, for each one, how the
 * view's coordinates map onto the page box. Both mappings leave the context so that the view draws
 * at its usual client coordinates and comes out scaled. They stretch width and height separately
 * to fill the box, so proportions can change.
 */
#include "plotmere/charts/view/print_view_window.h"

#include "platform/ui/print/start_print_document.h"
#include "platform/ui/window/frame_window.h"
#include "plotmere/charts/view/print_pages.h"
#include "plotmere/charts/view/print_window_frame.h"

using namespace platform::ui;

namespace {

// A missing frame counts as maximised, which is what lets PrintViewWindow dereference the frame in
// the other case.
bool IsMaximised(const Window* frame) {
    const auto* child = dynamic_cast<const MdiChildFrame*>(frame);
    return frame == nullptr || (child != nullptr && child->IsZoomed());
}

// The whole frame scaled onto the page, the view inside it where it sits.
// False for a frame of no size, which has nothing to scale.
bool MapFrame(DeviceContext& dc, const Window& frame, const CChildView& view,
              const PrintPageBox& box) {
    const Rect window = frame.GetWindowRect();
    if (window.IsEmpty()) return false;
    dc.SetMapMode(kMmAnisotropic);
    dc.SetWindowExt(window.Width(), window.Height());
    dc.SetViewportExt(box.width, box.height);
    dc.SetViewportOrg(box.x0, box.y0);
    // Drawn while the window origin is still the frame's corner, since the outline starts at 0, 0;
    // the origin moves to the view only afterwards.
    PrintWindowFrame(frame, dc);
    Point offset;
    view.ClientToScreen(offset);
    // With the frame's left edge at 100 on screen and the view's client area at 108, the origin
    // becomes -8, so the view's x of 0 lands 8 units inside the frame.
    dc.SetWindowOrg(window.left - offset.x, window.top - offset.y);
    return true;
}

}  // namespace

bool MapViewBelowCaption(DeviceContext& dc, const Window* frame, const CChildView& view,
                         const PrintPageBox& box, int32_t lineHeight) {
    // Written before the mapping changes, so the caption keeps the footer's font size and device
    // pixels.
    if (frame != nullptr) dc.TextOut(box.x0, box.y0, frame->GetWindowText());
    const Rect client = view.GetClientRect();
    if (client.IsEmpty()) return false;
    dc.SetMapMode(kMmAnisotropic);
    dc.SetWindowExt(client.Width(), client.Height());
    dc.SetViewportExt(box.width, box.height - lineHeight);
    dc.SetViewportOrg(box.x0, box.y0 + lineHeight);
    return true;
}

bool PrintViewWindow(CChildView& view) {
    PrintJob job = GetPrintDialogService().DoPrintDialog(kPrintWindowFlags);
    if (!job.printer) return false;
    PrintTarget& printer = *job.printer;
    if (!StartPrintDocument(printer, kPrintDocumentName)) return false;
    const Window* frame = view.GetParent();
    const bool printed = PrintFooterPages(
        printer, job.copies, [&](DeviceContext& dc, const PrintPageBox& box, int32_t lineHeight) {
            // A view of no size would scale by a zero extent; its
            // page keeps only the footer.
            const bool mapped = IsMaximised(frame)
                                    ? MapViewBelowCaption(dc, frame, view, box, lineHeight)
                                    : MapFrame(dc, *frame, view, box);
            if (mapped) view.DrawToDC(dc);
        });
    // EndDoc runs even after a refused page, to close the document that was started; either
    // failure makes the result false.
    return printer.EndDoc() > 0 && printed;
}
