/*
 * Measures, places and paints a small pop-up with a title band over a wrapped body. ShowAtCursor
 * calls ComputeSize, which also stores the band height that OnPaint later uses to split the
 * window, so measuring has to come before painting. Both take their font from TipFont, which keeps
 * the measured wrap and the painted wrap alike.
 */
#include "plotmere/dialogs/controls/tool_tip_wnd.h"

#include <algorithm>

#include "platform/ui/gdi/draw_text.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/window/screen.h"
#include "plotmere/core_ui/styles/shared_gdi_resources.h"
#include "plotmere/dialogs/controls/named_colors.h"

using namespace platform::ui;

namespace {

constexpr int32_t kBodyWidthInCharacters = 64;
constexpr int32_t kInset = 4;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

// Loads the shared resources on each call before reading them, so it doesn't matter whether
// measuring or painting asks first.
const LogFont& TipFont() {
    LoadSharedGdiResources();
    return GetSharedGdiResources().statusFont;
}

}  // namespace

bool CToolTipWnd::Create(Window* owner) {
    if (IsCreated()) return false;
    m_owner = owner != nullptr ? owner->GetHandle() : kNoWindow;
    return Window::Create(nullptr, {0, 0, 100, 100}, kWsPopup | kWsDisabled | kWsBorder, 0,
                          kClassName);
}

Size CToolTipWnd::ComputeSize() {
    // One pixel is enough: the image is only a context to measure the font in, and nothing drawn
    // on it is kept.
    ImageContext screen(1, 1);
    screen.SelectFont(TipFont());
    const TextMetrics metrics = screen.GetTextMetrics();
    // The 8 is kInset above the title and kInset below it.
    m_titleHeight = metrics.height + 8;
    Rect body{0, 0, kBodyWidthInCharacters * metrics.aveCharWidth, metrics.height};
    DrawText(screen, m_body, body, kDtCalcRect | kDtWordBreak);
    // The 10 is kInset on both sides plus a one-pixel border on both sides. With a font 13 high
    // and a body of two lines (26), the band is 21 and the window 26 + 21 + 10 = 57 high.
    return {body.Width() + 10, body.Height() + m_titleHeight + 10};
}

void CToolTipWnd::ShowAtCursor() {
    if (!IsCreated()) return;
    Point at = GetCursorPos();
    const std::optional<Rect> workArea = MonitorWorkAreaNearest(at);
    const Size virtualScreen = VirtualScreenSize();
    // Without a monitor work area the whole virtual screen, taken from (0, 0), serves as the
    // limit.
    const Rect bounds = workArea.value_or(Rect{0, 0, virtualScreen.cx, virtualScreen.cy});
    const Size size = ComputeSize();
    // Slides the tip left just far enough: 300 wide at x 1700 with the right edge at 1920 moves to
    // 1620. A tip wider than the area starts at its left edge.
    if (at.x + size.cx > bounds.right) at.x = std::max(bounds.right - size.cx, bounds.left);
    at.y += kCursorHeight;
    if (at.y + size.cy > bounds.bottom) {
        // at.y already includes kCursorHeight, so it is taken off again and the tip's bottom lands
        // on the pointer: pointer at 1000, tip 60 high, top at 940. The max keeps the title
        // visible when the tip is too tall to fit above.
        at.y = std::max(at.y - (kCursorHeight + size.cy), bounds.top);
    }
    MoveWindow({at.x, at.y, at.x + size.cx, at.y + size.cy}, false);
    ShowWindow(true);
}

void CToolTipWnd::Hide() {
    ShowWindow(false);
}

bool CToolTipWnd::OnEraseBkgnd(DeviceContext&) {
    // Reports the background as done, because the two fills in OnPaint cover the whole client
    // area; erasing first would only add flicker.
    return true;
}

void CToolTipWnd::OnPaint(DeviceContext& dc) {
    const Rect client = GetClientRect();
    dc.SelectFont(TipFont());
    dc.SetBkMode(kTransparent);
    dc.FillSolidRect({0, 0, client.right, m_titleHeight}, m_titleColor);
    dc.SetTextColor(dialogs::ContrastTextColor(m_titleColor));
    dc.TextOut(kInset, kInset, m_title);
    dc.FillSolidRect({0, m_titleHeight, client.right, client.bottom}, kWhite);
    dc.SetTextColor(kBlack);
    // Inset by the same margins ComputeSize allowed for, so the text wraps here at the width it
    // was measured with.
    Rect body{kInset, m_titleHeight + kInset, client.right - kInset, client.bottom - kInset};
    DrawText(dc, m_body, body, kDtWordBreak);
}
