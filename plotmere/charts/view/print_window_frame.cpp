#include "plotmere/charts/view/print_window_frame.h"

#include "platform/ui/gdi/system_fonts.h"

using namespace platform::ui;

void PrintWindowFrame(const Window& frame, DeviceContext& dc) {
    const int32_t level = dc.SaveDC();
    const Rect window = frame.GetWindowRectInParent();
    const Point client = frame.ClientOrigin();
    const Rect clientRect = frame.GetClientRect();
    dc.SelectPen(Pen{kPsSolid, 1, 0});
    dc.SelectBrush(Brush::Hollow());
    dc.Rectangle(0, 0, window.Width(), window.Height());
    dc.Rectangle(client.x - 1, client.y - 1, client.x + clientRect.Width() + 1,
                 client.y + clientRect.Height() + 1);
    // The caption's own font, scaled with the frame like everything else.
    dc.SelectFont(GetCaptionFont());
    dc.SetTextColor(0);
    dc.SetBkMode(kTransparent);
    dc.SetTextAlign(kTaLeft | kTaTop);
    // At the client's left edge, centred in the caption bar above it (which
    // starts below the frame's top edge, as wide as the side edges).
    const int32_t bar = client.y - client.x;
    dc.TextOut(client.x, client.x + bar / 2 - dc.GetTextMetrics().height / 2,
               frame.GetWindowText());
    dc.RestoreDC(level);
}
