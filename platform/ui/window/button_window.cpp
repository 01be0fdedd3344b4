/*
 * Implements a child button that draws itself as a push button or a check box and reports clicks
 * to its parent. The style's type bits choose the drawing and whether a click toggles the check. A
 * press takes the mouse capture, so the matching release arrives here even when the pointer has
 * left the button.
 */
#include "platform/ui/window/button_window.h"

#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/window/window_input.h"

namespace platform::ui {
namespace {

constexpr int32_t kBoxSize = 10;

}  // namespace

LRESULT ButtonWindow::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kBmGetCheck:
            return m_check;
        case kBmSetCheck:
            m_check = static_cast<int32_t>(wParam);
            Invalidate();
            return 0;
        case kWmSetFont:
            m_font.reset();
            // wParam carries a pointer to a LogFont, which is copied, so the caller's object need
            // not outlive the call. Zero returns to the default font.
            if (wParam != 0) m_font = *reinterpret_cast<const LogFont*>(wParam);
            if (lParam != 0) Invalidate();
            return 0;
        default:
            return Window::WindowProc(message, wParam, lParam);
    }
}

bool ButtonWindow::OnEraseBkgnd(DeviceContext& dc) {
    dc.FillSolidRect(GetClientRect(), GetSysColor(kColorBtnFace));
    return true;
}

void ButtonWindow::OnPaint(DeviceContext& dc) {
    if (m_font) dc.SelectFont(*m_font);
    dc.SetBkMode(kTransparent);
    dc.SetTextColor(GetSysColor(kColorBtnText));
    const Rect client = GetClientRect();
    if ((GetStyle() & kBsTypeMask) == kBsPushButton) {
        dc.SelectPen(Pen{kPsSolid, 1, GetSysColor(kColor3dDkShadow)});
        dc.SelectBrush(Brush::Hollow());
        dc.Rectangle(client.left, client.top, client.right, client.bottom);
        dc.SetTextAlign(kTaCenter | kTaTop);
        const int32_t textHeight = dc.GetTextMetrics().height;
        dc.TextOut(client.Width() / 2, (client.Height() - textHeight) / 2, GetWindowText());
        return;
    }
    // Centres the box vertically: a client height of 20 puts its top at 5 and its bottom at 15.
    const int32_t top = (client.Height() - kBoxSize) / 2;
    dc.SelectPen(Pen{kPsSolid, 1, 0});
    dc.SelectBrush(Brush::Solid(GetSysColor(kColorWindow)));
    dc.Rectangle(0, top, kBoxSize, top + kBoxSize);
    if (m_check != 0) {
        dc.MoveTo(2, top + 5);
        dc.LineTo(4, top + 7);
        dc.LineTo(8, top + 2);
    }
    dc.SetTextAlign(kTaLeft | kTaTop);
    dc.TextOut(kBoxSize + 3, (client.Height() - dc.GetTextMetrics().height) / 2, GetWindowText());
}

// A click is a press and a release over the button.
void ButtonWindow::OnMouse(uint32_t message, uint32_t, Point point) {
    if (message == kWmLButtonDown) {
        m_pressed = true;
        SetCapture(*this);
        return;
    }
    // A release that did not begin with a press on this button is no click.
    if (message != kWmLButtonUp || !m_pressed) return;
    m_pressed = false;
    ReleaseCapture();
    // Letting go outside cancels the click, but only after the pressed state and the capture have
    // been given up.
    if (!GetClientRect().Contains(point.x, point.y)) return;
    if ((GetStyle() & kBsTypeMask) == kBsAutoCheckBox) {
        // Toggled before the parent is told, so its handler already reads the new check.
        m_check = m_check ? 0 : 1;
        Invalidate();
    }
    if (Window* parent = GetParent()) {
        parent->SendMessage(kWmCommand, GetDlgCtrlID() | (kBnClicked << 16),
                            static_cast<LPARAM>(GetHandle()));
    }
}

}  // namespace platform::ui
