/*
 * Paints a placeholder whose cross is worked out from the client size at each draw: an 800 by 600
 * field gets its lines at 400 and 300.
 */
#include "plotmere/shell/panel/panel_view.h"

using namespace platform::ui;

void CPanelView::Draw(DeviceContext& dc) {
    const Rect client = GetClientRect();
    dc.FillSolidRect(client, kBackground);
    dc.SetBkMode(kTransparent);
    dc.SetTextColor(0);
    dc.SetTextAlign(kTaLeft | kTaTop);
    dc.TextOut(10, 10, "Coming Soon");
    dc.SelectPen(Pen{kPsSolid, 1, 0});
    const int32_t cx = client.Width() / 2;
    const int32_t cy = client.Height() / 2;
    dc.MoveTo(0, cy);
    dc.LineTo(client.right, cy);
    dc.MoveTo(cx, 0);
    dc.LineTo(cx, client.bottom);
}
