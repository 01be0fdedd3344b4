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
    dc.TextOut(client.x + 2, client.x + 2, frame.GetWindowText());
    dc.RestoreDC(level);
}
