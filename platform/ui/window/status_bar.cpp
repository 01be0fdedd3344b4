/*
 * Draws a row of parts with texts and icons, shows a tooltip for the part under the mouse and
 * resizes the top-level window from a grip in the corner. GetRect derives a part's place from the
 * stored right edges, and painting, repainting and hit testing all go through it. A mouse move
 * either drags the size, while m_sizing is set, or goes to TrackToolTip, which starts a timer;
 * OnTimer then gets the text and shows it. The drag lasts as long as the mouse capture.
 */
#include "platform/ui/window/status_bar.h"

#include <algorithm>
#include <utility>

#include "platform/ui/gdi/draw_icon.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/gdi/system_fonts.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/timers.h"
#include "platform/ui/tooltip.h"
#include "platform/ui/window/notify.h"
#include "platform/ui/window/window_input.h"

namespace platform::ui {
namespace {

// The smallest size the grip drags a window to.
constexpr int32_t kMinimumWidth = 240;
constexpr int32_t kMinimumHeight = 160;

void SunkenEdge(DeviceContext& dc, const Rect& r) {
    const COLORREF shadow = GetSysColor(kColorBtnShadow);
    const COLORREF light = GetSysColor(kColorBtnHighlight);
    dc.FillSolidRect({r.left, r.top, r.right, r.top + 1}, shadow);
    dc.FillSolidRect({r.left, r.top, r.left + 1, r.bottom}, shadow);
    dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, light);
    dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, light);
}

}  // namespace

StatusBar::StatusBar() : m_parts(1), m_font(GetStatusFont()) {}

StatusBar::~StatusBar() {
    // Done here and not left to the base destructor: by then the parts are gone and virtual calls
    // no longer reach this class's overrides.
    DestroyWindow();
}

bool StatusBar::SetParts(const std::vector<int32_t>& rightEdges) {
    if (rightEdges.empty() || rightEdges.size() > static_cast<size_t>(kMaxParts)) return false;
    m_parts.resize(rightEdges.size());
    for (size_t i = 0; i < rightEdges.size(); ++i) m_parts[i].rightEdge = rightEdges[i];
    if (IsCreated()) Invalidate();
    return true;
}

bool StatusBar::SetText(int32_t part, std::string text, uint32_t flags) {
    if (!Valid(part)) return false;
    Part& p = m_parts[static_cast<size_t>(part)];
    if (p.text == text && p.flags == flags) return true;
    p.text = std::move(text);
    p.flags = flags;
    InvalidatePart(part);
    return true;
}

std::string StatusBar::GetText(int32_t part) const {
    return Valid(part) ? m_parts[static_cast<size_t>(part)].text : std::string();
}

uint32_t StatusBar::GetTextFlags(int32_t part) const {
    return Valid(part) ? m_parts[static_cast<size_t>(part)].flags : 0;
}

bool StatusBar::SetIcon(int32_t part, const Bitmap* icon) {
    if (!Valid(part)) return false;
    Part& p = m_parts[static_cast<size_t>(part)];
    if (icon == nullptr) {
        p.icon.reset();
    } else {
        p.icon = *icon;
    }
    InvalidatePart(part);
    return true;
}

// Points into m_parts: taking the icon away or calling SetParts can end its life, so it isn't for
// keeping.
const Bitmap* StatusBar::GetIcon(int32_t part) const {
    if (!Valid(part)) return nullptr;
    const std::optional<Bitmap>& icon = m_parts[static_cast<size_t>(part)].icon;
    return icon ? &*icon : nullptr;
}

bool StatusBar::SetTipText(int32_t part, std::string text) {
    if (!Valid(part)) return false;
    m_parts[static_cast<size_t>(part)].tip = std::move(text);
    return true;
}

std::string StatusBar::GetTipText(int32_t part) const {
    return Valid(part) ? m_parts[static_cast<size_t>(part)].tip : std::string();
}

// With edges 100, 200 and -1 in a bar 300 wide, the parts span 0 .. 100, 102 .. 200 and 202 ..
// 300. With edges 100 and 50 the second starts at 102, and max makes its right edge 102 too: an
// empty part rather than a negative width.
std::optional<Rect> StatusBar::GetRect(int32_t part) const {
    if (!Valid(part)) return std::nullopt;
    const Borders borders = GetBorders();
    const Rect client = GetClientRect();
    const auto rightOf = [&](int32_t i) {
        const int32_t edge = m_parts[static_cast<size_t>(i)].rightEdge;
        return edge == -1 ? client.right : edge;
    };
    const int32_t left = part == 0 ? borders.horizontal : rightOf(part - 1) + borders.between;
    return Rect{left, borders.horizontal, std::max(left, rightOf(part)),
                client.bottom - borders.horizontal};
}

// The two pixels between parts belong to none. Where edges run backwards parts can overlap, and
// the first wins: with 200, 100, 300, x = 150 lies in parts 0 and 2 and gives 0.
int32_t StatusBar::PartFromPoint(Point client) const {
    for (int32_t i = 0; i < GetPartCount(); ++i) {
        if (GetRect(i)->Contains(client.x, client.y)) return i;
    }
    return -1;
}

std::string StatusBar::ToolTipTextAt(Point client) {
    const int32_t part = PartFromPoint(client);
    if (part < 0) return {};
    ToolTipTextRequest request;
    request.header = {GetHandle(), static_cast<uint32_t>(part), kTtnNeedText};
    if (Window* parent = GetParent()) {
        // The request lives on the stack, so the parent has to fill in its text before SendMessage
        // returns.
        parent->SendMessage(kWmNotify, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&request.header));
    }
    return request.text.empty() ? GetTipText(part) : request.text;
}

void StatusBar::SetFont(const LogFont& font) {
    m_font = font;
    if (IsCreated()) Invalidate();
}

Window& StatusBar::TopLevel() {
    Window* window = this;
    while (window->GetParent() != nullptr) window = window->GetParent();
    return *window;
}

// As wide as a vertical scroll bar and as high as the bar. It walks up the parents itself because
// TopLevel isn't const.
Rect StatusBar::SizeGripRect() const {
    if ((GetStyle() & kSbarsSizeGrip) == 0) return {};
    const Window* top = this;
    while (top->GetParent() != nullptr) top = top->GetParent();
    if (top->GetStyle() & kWsMaximize) return {};
    const Rect client = GetClientRect();
    return {client.right - GetSystemMetrics(kSmCxVScroll), client.top, client.right, client.bottom};
}

void StatusBar::InvalidatePart(int32_t part) {
    // Callers check the part first: GetRect gives nothing for a part outside the bar, and that
    // can't be dereferenced.
    if (IsCreated()) InvalidateRect(*GetRect(part), true);
}

bool StatusBar::OnEraseBkgnd(DeviceContext& dc) {
    dc.FillSolidRect(GetClientRect(), GetSysColor(kColorBtnFace));
    return true;
}

void StatusBar::OnPaint(DeviceContext& dc) {
    const int32_t level = dc.SaveDC();
    dc.SelectFont(m_font);
    dc.SetBkMode(kTransparent);
    dc.SetTextColor(GetSysColor(kColorBtnText));
    dc.SetTextAlign(kTaLeft | kTaTop);
    for (int32_t i = 0; i < GetPartCount(); ++i) {
        PaintPart(dc, m_parts[static_cast<size_t>(i)], *GetRect(i));
    }
    dc.RestoreDC(level);
    const Rect grip = SizeGripRect();
    if (!grip.IsEmpty()) PaintSizeGrip(dc, grip);
}

// The icon at the left of the contents, centred on their height; the text
// right after it (icons keep a clear edge), centred too, cut at the part's end.
void StatusBar::PaintPart(DeviceContext& dc, const Part& part, const Rect& rect) const {
    if (rect.IsEmpty()) return;
    if ((part.flags & kSbtNoBorders) == 0) SunkenEdge(dc, rect);
    const Borders borders = GetBorders();
    const Rect inside{rect.left + borders.vertical, rect.top + 1, rect.right - borders.vertical,
                      rect.bottom - 1};
    if (inside.IsEmpty()) return;
    int32_t x = inside.left;
    const int32_t save = dc.SaveDC();
    // The edge is already drawn, as its top and bottom rows lie outside this clip. A part 20 high
    // leaves 18 inside, so a 16-pixel icon starts 2 below the part's top; one taller than 18 is
    // cut here.
    dc.IntersectClipRect(inside);
    if (part.icon) {
        DrawIcon(dc, x, inside.top + (inside.Height() - part.icon->Height()) / 2, *part.icon);
        x += part.icon->Width();
    }
    if (!part.text.empty()) {
        const int32_t height = dc.GetTextMetrics().height;
        dc.ExtTextOut(x, inside.top + (inside.Height() - height) / 2, kEtoClipped, inside,
                      part.text);
    }
    dc.RestoreDC(save);
}

// Three pairs of diagonal lines, light above shadow, in the corner.
void StatusBar::PaintSizeGrip(DeviceContext& dc, const Rect& grip) const {
    const COLORREF shadow = GetSysColor(kColorBtnShadow);
    const COLORREF light = GetSysColor(kColorBtnHighlight);
    const int32_t right = grip.right - 1;
    const int32_t bottom = grip.bottom - 1;
    // The pairs lie 4 pixels apart and take 3, one light and two shadow, which leaves one pixel of
    // background between them.
    for (int32_t offset : {3, 7, 11}) {
        for (int32_t step = 0; step <= offset; ++step) {
            dc.SetPixel(right - offset + step, bottom - step, light);
            dc.SetPixel(right - offset + step + 1, bottom - step, shadow);
            dc.SetPixel(right - offset + step + 2, bottom - step, shadow);
        }
    }
}

void StatusBar::OnMouse(uint32_t message, uint32_t, Point point) {
    switch (message) {
        case kWmLButtonDown:
            if (!SizeGripRect().Contains(point.x, point.y)) return;
            m_sizing = true;
            m_sizingStart = TopLevel().GetWindowRect();
            // Kept in screen coordinates: the bar can move with the window's bottom edge during
            // the drag, and client coordinates would then shift under the mouse.
            m_sizingAnchor = point;
            ClientToScreen(m_sizingAnchor);
            SetCapture(*this);
            return;
        case kWmLButtonUp:
            // m_sizing is cleared in OnCaptureChanged, which also covers a capture taken away
            // mid-drag.
            if (m_sizing) ReleaseCapture();
            return;
        case kWmMouseMove:
            if (m_sizing) {
                DragSize(point);
                return;
            }
            SetCursor({SizeGripRect().Contains(point.x, point.y) ? kIdcSizeNWSE : kIdcArrow});
            TrackToolTip(point);
            return;
        default:
            return;
    }
}

bool StatusBar::OnSetCursor(uint32_t) {
    // The mouse move that follows sets the grip's cursor or the arrow.
    return true;
}

void StatusBar::OnCaptureChanged(WindowHandle) {
    m_sizing = false;
}

void StatusBar::DragSize(Point client) {
    Point screen = client;
    ClientToScreen(screen);
    // Reckoned from the start of the drag and not from the last step, so a stop at the minimum
    // adds no error. A window spanning 100 .. 700 with the mouse moved 50 left gets a right edge
    // of 650; moved 400 left, 300 is raised to 340.
    Rect size = m_sizingStart;
    size.right = std::max(size.left + kMinimumWidth, size.right + screen.x - m_sizingAnchor.x);
    size.bottom = std::max(size.top + kMinimumHeight, size.bottom + screen.y - m_sizingAnchor.y);
    TopLevel().MoveWindow(size);
}

void StatusBar::TrackToolTip(Point client) {
    if ((GetStyle() & kSbarsTooltips) == 0) return;
    // Stored even when the part stays the same, so that the tooltip appears where the mouse last
    // was when the timer fires.
    m_hoverPoint = client;
    const int32_t part = PartFromPoint(client);
    if (part == m_hoverPart) return;
    HideToolTip();
    m_hoverPart = part;
    if (part < 0) {
        KillTimer(GetHandle(), kToolTipTimer);
        return;
    }
    // Without the leave message m_hoverPart would keep its value, and coming back to the same part
    // would start no tooltip.
    TrackMouseLeave(*this);
    SetTimer(GetHandle(), kToolTipTimer, kToolTipDelayMs);
}

void StatusBar::OnTimer(uintptr_t id) {
    if (id != kToolTipTimer) return;
    KillTimer(GetHandle(), kToolTipTimer);
    if (m_hoverPart < 0) return;
    Point screen = m_hoverPoint;
    ClientToScreen(screen);
    // ToolTipTextAt finds the part afresh from the point, so a SetParts call during the wait can't
    // leave a stale index in use.
    ShowToolTip(screen, ToolTipTextAt(m_hoverPoint));
}

void StatusBar::OnMouseLeave() {
    m_hoverPart = -1;
    KillTimer(GetHandle(), kToolTipTimer);
    HideToolTip();
}

}  // namespace platform::ui
