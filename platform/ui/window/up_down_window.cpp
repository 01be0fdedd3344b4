/*
 * Draws a pair of push buttons with arrows and turns a mouse press into a change of a bounded
 * position. A press reaches Step, which clamps, stores, invalidates and then tells the parent;
 * SetRange and SetPos change the same position without telling it. Painting and hit testing both
 * split the client area through FirstHalf, so the half drawn is the half that answers.
 */
#include "platform/ui/window/up_down_window.h"

#include <algorithm>

#include "platform/ui/gdi/frame_control.h"
#include "platform/ui/gdi/system_colors.h"

namespace platform::ui {
namespace {

// A small solid triangle centred in rect, pointing by `direction`: 0 left,
// 1 right, 2 up, 3 down.
void DrawArrow(DeviceContext& dc, const Rect& rect, int32_t direction, COLORREF color) {
    const int32_t cx = rect.left + rect.Width() / 2;
    const int32_t cy = rect.top + rect.Height() / 2;
    // Four strips one pixel thick grow from the tip. For direction 0 the first is the column at cx
    // - 2, 1 pixel high, and the last the column at cx + 1, 7 pixels high.
    for (int32_t i = 0; i < 4; ++i) {
        switch (direction) {
            case 0:
                dc.FillSolidRect({cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1}, color);
                break;
            case 1:
                dc.FillSolidRect({cx + 1 - i, cy - i, cx + 2 - i, cy + i + 1}, color);
                break;
            case 2:
                dc.FillSolidRect({cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i}, color);
                break;
            default:
                dc.FillSolidRect({cx - i, cy + 1 - i, cx + i + 1, cy + 2 - i}, color);
                break;
        }
    }
}

}  // namespace

void UpDownWindow::SetRange(int32_t lower, int32_t upper) {
    m_lower = std::min(lower, upper);
    m_upper = std::max(lower, upper);
    m_position = std::clamp(m_position, m_lower, m_upper);
    Invalidate();
}

int32_t UpDownWindow::SetPos(int32_t position) {
    m_position = std::clamp(position, m_lower, m_upper);
    Invalidate();
    return m_position;
}

bool UpDownWindow::Step(int32_t delta) {
    const int32_t position = std::clamp(m_position + delta, m_lower, m_upper);
    if (position == m_position) return false;
    // Stored before the parent is told, so a handler that asks GetPos already gets the new value.
    m_position = position;
    Invalidate();
    if (Window* parent = GetParent()) {
        const uint32_t message = IsHorizontal() ? kWmHScroll : kWmVScroll;
        // The high word holds the low 16 bits of the position, so -1 travels as 0xFFFF.
        parent->SendMessage(message,
                            kSbThumbPosition | (static_cast<uint32_t>(position) & 0xFFFF) << 16,
                            static_cast<LPARAM>(GetHandle()));
    }
    return true;
}

Rect UpDownWindow::FirstHalf() const {
    Rect half = GetClientRect();
    if (IsHorizontal()) {
        // An odd pixel goes to the second half: a width of 17 splits into 8 and 9.
        half.right = half.left + half.Width() / 2;
    } else {
        half.bottom = half.top + half.Height() / 2;
    }
    return half;
}

bool UpDownWindow::OnEraseBkgnd(DeviceContext& dc) {
    dc.FillSolidRect(GetClientRect(), GetSysColor(kColorBtnFace));
    return true;
}

void UpDownWindow::OnPaint(DeviceContext& dc) {
    const Rect client = GetClientRect();
    const Rect first = FirstHalf();
    Rect second = client;
    if (IsHorizontal()) {
        second.left = first.right;
    } else {
        second.top = first.bottom;
    }
    DrawFrameControl(dc, first, kDfcButton, kDfcsButtonPush);
    DrawFrameControl(dc, second, kDfcButton, kDfcsButtonPush);
    // An arrow is grey when a step its way would be clamped back to the same position.
    const COLORREF down = GetSysColor(m_position > m_lower ? kColorBtnText : kColorGrayText);
    const COLORREF up = GetSysColor(m_position < m_upper ? kColorBtnText : kColorGrayText);
    DrawArrow(dc, first, IsHorizontal() ? 0 : 2, down);
    DrawArrow(dc, second, IsHorizontal() ? 1 : 3, up);
}

void UpDownWindow::OnMouse(uint32_t message, uint32_t, Point point) {
    // The second press of a quick pair arrives as a double click, so it has to count as a step
    // too.
    if (message != kWmLButtonDown && message != kWmLButtonDblClk) return;
    Step(FirstHalf().Contains(point.x, point.y) ? -1 : 1);
}

}  // namespace platform::ui
