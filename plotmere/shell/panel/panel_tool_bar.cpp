/*
 * Extends the stock toolbar by talking to it through its button messages, so no button state is
 * kept here. Painting reads each button's state afresh and adds the markers.
 */
#include "plotmere/shell/panel/panel_tool_bar.h"

#include "platform/ui/system_metrics.h"

using namespace platform::ui;

bool CPanelToolBar::SetButtonImage(uint32_t command, int32_t image) {
    return SendMessage(kTbSetButtonImage, command, image) != 0;
}

void CPanelToolBar::EnableAllButtons(bool enable) {
    const auto count = static_cast<int32_t>(SendMessage(kTbButtonCount));
    for (int32_t i = 0; i < count; ++i) {
        TbButton button;
        SendMessage(kTbGetButton, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
        // Separators have command 0, which must not be sent as a command to enable.
        if (button.command == 0) continue;
        SendMessage(kTbEnableButton, button.command, enable ? 1 : 0);
    }
}

void CPanelToolBar::OnPaint(DeviceContext& dc) {
    // The toolbar paints first, or it would cover the markers.
    ToolBarWindow::OnPaint(dc);
    const int32_t insetX = 2 * GetSystemMetrics(kSmCxEdge);
    const int32_t insetY = 2 * GetSystemMetrics(kSmCyEdge);
    const auto count = static_cast<int32_t>(SendMessage(kTbButtonCount));
    for (int32_t i = 0; i < count; ++i) {
        TbButton button;
        SendMessage(kTbGetButton, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
        constexpr uint8_t kMarked = kTbStateChecked | kTbStateEnabled;
        // Both bits must be set, so a checked but disabled button gets no marker. With edges of 2
        // the square starts 4 pixels in.
        if ((button.state & kMarked) != kMarked) continue;
        Rect rect;
        SendMessage(kTbGetItemRect, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect));
        if (rect.IsEmpty()) continue;
        const int32_t x = rect.left + insetX;
        const int32_t y = rect.top + insetY;
        dc.FillSolidRect({x, y, x + kMarkerSize, y + kMarkerSize}, kMarkerColor);
    }
}
