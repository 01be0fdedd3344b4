#include "plotmere/charts/view/print_view_window.h"

#include <string>

#include "platform/ui/print/print_dialog.h"
#include "platform/ui/window/frame_window.h"
#include "plotmere/charts/view/print_window_frame.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/format/footer_notice.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kPrintFlags =
    kPdNoSelection | kPdNoPageNums | kPdUseDevModeCopiesAndCollate | kPdHidePrintToFile;

// Half an inch of margin on every side of the sheet, in device pixels from
// the printable area's corner; the footer's line comes off the height.
struct PageBox {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t width = 0;
    int32_t height = 0;
};

PageBox PageBoxOf(const PrintTarget& printer) {
    const int32_t px = printer.GetDeviceCaps(kLogPixelsX);
    const int32_t py = printer.GetDeviceCaps(kLogPixelsY);
    return {px / 2 - printer.GetDeviceCaps(kPhysicalOffsetX),
            py / 2 - printer.GetDeviceCaps(kPhysicalOffsetY),
            printer.GetDeviceCaps(kPhysicalWidth) - px,
            printer.GetDeviceCaps(kPhysicalHeight) - py};
}

bool IsMaximised(const Window* frame) {
    const auto* child = dynamic_cast<const MdiChildFrame*>(frame);
    return frame == nullptr || (child != nullptr && child->IsZoomed());
}

// The whole frame scaled onto the page, the view inside it where it sits.
// False for a frame of no size, which has nothing to scale.
bool MapFrame(DeviceContext& dc, const Window& frame, const CChildView& view, const PageBox& box) {
    const Rect window = frame.GetWindowRect();
    if (window.IsEmpty()) return false;
    dc.SetMapMode(kMmAnisotropic);
    dc.SetWindowExt(window.Width(), window.Height());
    dc.SetViewportExt(box.width, box.height);
    dc.SetViewportOrg(box.x0, box.y0);
    PrintWindowFrame(frame, dc);
    Point offset;
    view.ClientToScreen(offset);
    dc.SetWindowOrg(window.left - offset.x, window.top - offset.y);
    return true;
}

// The frame's caption above the view alone, scaled below it; false for a
// view of no size.
bool MapView(DeviceContext& dc, const Window* frame, const CChildView& view, const PageBox& box,
             int32_t lineHeight) {
    if (frame != nullptr) dc.TextOut(box.x0, box.y0, frame->GetWindowText());
    const Rect client = view.GetClientRect();
    if (client.IsEmpty()) return false;
    dc.SetMapMode(kMmAnisotropic);
    dc.SetWindowExt(client.Width(), client.Height());
    dc.SetViewportExt(box.width, box.height - lineHeight);
    dc.SetViewportOrg(box.x0, box.y0 + lineHeight);
    return true;
}

}  // namespace

void PrintViewWindow(CChildView& view) {
    PrintJob job = GetPrintDialogService().DoPrintDialog(kPrintFlags);
    if (!job.printer) return;
    PrintTarget& printer = *job.printer;
    if (printer.StartDoc(kPrintDocumentName) <= 0) return;

    PageBox box = PageBoxOf(printer);
    LogFont font =
        GetViewServices().applicationFont ? GetViewServices().applicationFont() : LogFont{};
    font.height = MulDiv(-8, printer.GetDeviceCaps(kLogPixelsY), 72);
    std::string footer;
    FormatFooterNotice(footer);
    int32_t lineHeight = -1;

    const Window* frame = view.GetParent();
    for (int32_t copy = 0; copy < job.copies; ++copy) {
        // A page the printer refuses ends the job instead of drawing nowhere.
        if (printer.StartPage() <= 0) break;
        DeviceContext& dc = printer.Dc();
        dc.SetMapMode(kMmText);
        dc.SelectFont(font);
        if (lineHeight < 0) {
            lineHeight = dc.GetTextMetrics().height;
            box.height -= lineHeight;
        }
        dc.SetTextColor(0);
        dc.SetBkMode(kTransparent);
        dc.SetTextAlign(kTaLeft | kTaTop);
        dc.TextOut(box.x0, box.y0 + box.height, footer);
        // A view of no size would scale by a zero extent; its page keeps
        // only the footer.
        const bool mapped = IsMaximised(frame) ? MapView(dc, frame, view, box, lineHeight)
                                               : MapFrame(dc, *frame, view, box);
        if (mapped) view.DrawToDC(dc);
        if (printer.EndPage() <= 0) break;
    }
    printer.EndDoc();
}
