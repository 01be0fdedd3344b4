/*
 * Shows a row of flat buttons and turns clicks on them into commands, driven by direct calls or by
 * the kTb messages that WindowProc maps onto the same methods. Buttons are addressed by command or
 * by index; CommandToIndex leads from one to the other, and GetButton and GetItemRect accept its
 * -1 as no button. Positions aren't stored: GetItemRect adds up the widths of the buttons before,
 * for painting and hit testing alike. Commands, drop-down notices and requests for tooltip texts
 * go to NotifyTarget. m_pressed and m_hover are indexes, -1 for none.
 */
#include "platform/ui/window/tool_bar_window.h"

#include <algorithm>

#include "platform/ui/gdi/draw_icon.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/timers.h"
#include "platform/ui/tooltip.h"
#include "platform/ui/window/window_input.h"

namespace platform::ui {
namespace {

constexpr uintptr_t kToolTipTimer = 1;
constexpr uint32_t kToolTipDelayMs = 500;
// Around the image inside a button.
constexpr int32_t kImagePadX = 8;
constexpr int32_t kImagePadY = 7;

// A disabled button's image: its pixels greyed and lightened.
Bitmap Greyed(const Bitmap& image) {
    Bitmap out = image;
    for (int32_t y = 0; y < out.Height(); ++y) {
        for (int32_t x = 0; x < out.Width(); ++x) {
            const COLORREF c = out.At(x, y);
            // Pixels without a colour stay as they are, so the greyed icon keeps its outline.
            if (c == kColorNone) continue;
            const uint32_t grey = ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3;
            // grey / 2 is at most 127, so the result stays within 128 .. 255 and fits one channel.
            // A pixel with one channel at 255 and the others 0 has grey 85 and comes out as 170 in
            // all three.
            const uint32_t light = 128 + grey / 2;
            out.Set(x, y, light | light << 8 | light << 16);
        }
    }
    return out;
}

void DrawEdge(DeviceContext& dc, const Rect& r, bool sunken) {
    const COLORREF topLeft = GetSysColor(sunken ? kColorBtnShadow : kColorBtnHighlight);
    const COLORREF bottomRight = GetSysColor(sunken ? kColorBtnHighlight : kColorBtnShadow);
    dc.FillSolidRect({r.left, r.top, r.right, r.top + 1}, topLeft);
    dc.FillSolidRect({r.left, r.top, r.left + 1, r.bottom}, topLeft);
    dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

}  // namespace

ToolBarWindow::~ToolBarWindow() {
    DestroyWindow();
}

void ToolBarWindow::SetImageList(ImageList images) {
    m_images = std::move(images);
    Invalidate();
}

void ToolBarWindow::SetExtendedStyle(uint32_t style) {
    m_extendedStyle = style;
    // Drop-down arrows widen their buttons and push the later ones along, so the whole bar is
    // repainted.
    Invalidate();
}

void ToolBarWindow::AddButtons(std::span<const TbButton> buttons) {
    m_buttons.insert(m_buttons.end(), buttons.begin(), buttons.end());
    Invalidate();
}

// The pointer goes into m_buttons, which AddButtons may move; use it at once and don't keep it.
const TbButton* ToolBarWindow::GetButton(int32_t index) const {
    if (index < 0 || index >= GetButtonCount()) return nullptr;
    return &m_buttons[static_cast<size_t>(index)];
}

// Separators are passed over, so one whose command equals a button's can't be found in its place.
// With a command used twice, the first button answers.
int32_t ToolBarWindow::CommandToIndex(uint32_t command) const {
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if ((m_buttons[i].style & kBtnsSep) == 0 && m_buttons[i].command == command) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool ToolBarWindow::SetState(uint32_t command, uint8_t flag, bool on) {
    const int32_t index = CommandToIndex(command);
    if (index < 0) return false;
    TbButton& button = m_buttons[static_cast<size_t>(index)];
    const uint8_t state = on ? (button.state | flag) : (button.state & ~flag);
    if (state == button.state) return true;
    button.state = state;
    // A button disabled while held down is let go, so that releasing the mouse sends no command.
    if (flag == kTbStateEnabled && !on && m_pressed == index) m_pressed = -1;
    // A hidden button gives its room to the ones after it.
    if (flag == kTbStateHidden) {
        Invalidate();
    } else {
        InvalidateButton(index);
    }
    return true;
}

void ToolBarWindow::InvalidateButton(int32_t index) {
    const Rect rect = GetItemRect(index);
    if (!rect.IsEmpty()) InvalidateRect(rect);
}

bool ToolBarWindow::EnableButton(uint32_t command, bool enable) {
    return SetState(command, kTbStateEnabled, enable);
}

bool ToolBarWindow::CheckButton(uint32_t command, bool check) {
    return SetState(command, kTbStateChecked, check);
}

bool ToolBarWindow::HideButton(uint32_t command, bool hide) {
    return SetState(command, kTbStateHidden, hide);
}

bool ToolBarWindow::SetButtonImage(uint32_t command, int32_t image) {
    const int32_t index = CommandToIndex(command);
    if (index < 0) return false;
    int32_t& shown = m_buttons[static_cast<size_t>(index)].image;
    if (shown == image) return true;
    shown = image;
    // The width comes from the image list and not from the single image, so the neighbours stay
    // put.
    InvalidateButton(index);
    return true;
}

bool ToolBarWindow::IsButtonEnabled(uint32_t command) const {
    const TbButton* button = GetButton(CommandToIndex(command));
    return button != nullptr && (button->state & kTbStateEnabled) != 0;
}

bool ToolBarWindow::IsButtonChecked(uint32_t command) const {
    const TbButton* button = GetButton(CommandToIndex(command));
    return button != nullptr && (button->state & kTbStateChecked) != 0;
}

// An image size of 0 counts as 16, which gives a button of 24 x 22.
Size ToolBarWindow::GetButtonSize() const {
    const int32_t image = m_images.GetImageSize() > 0 ? m_images.GetImageSize() : 16;
    return {image + kImagePadX, image + kImagePadY - 1};
}

bool ToolBarWindow::HasArrowPart(const TbButton& button) const {
    return (button.style & kBtnsDropDown) != 0 && (m_extendedStyle & kTbStyleExDrawDdArrows) != 0;
}

int32_t ToolBarWindow::ButtonWidth(const TbButton& button) const {
    // Tested first, so that a hidden separator takes no room either.
    if ((button.state & kTbStateHidden) != 0) return 0;
    if ((button.style & kBtnsSep) != 0) return kSeparatorWidth;
    return GetButtonSize().cx + (HasArrowPart(button) ? kDropArrowWidth : 0);
}

// Hidden buttons add 0 to x. Of three plain buttons 24 wide with the middle one hidden, the third
// spans 24 .. 48, and the hidden one gets the empty rectangle, which the drawing code skips.
Rect ToolBarWindow::GetItemRect(int32_t index) const {
    if (index < 0 || index >= GetButtonCount()) return {};
    int32_t x = 0;
    for (int32_t i = 0; i < index; ++i) x += ButtonWidth(m_buttons[static_cast<size_t>(i)]);
    const int32_t width = ButtonWidth(m_buttons[static_cast<size_t>(index)]);
    if (width == 0) return {};
    return {x, 0, x + width, GetButtonSize().cy};
}

void ToolBarWindow::AutoSize() {
    const Window* parent = GetParent();
    const int32_t width =
        parent != nullptr ? parent->GetClientRect().Width() : GetClientRect().Width();
    MoveWindow({0, 0, width, GetButtonSize().cy});
}

// Can return a separator or a disabled button; OnMouse and TrackToolTip sort those out as each
// needs.
int32_t ToolBarWindow::IndexFromPoint(Point point) const {
    for (int32_t i = 0; i < GetButtonCount(); ++i) {
        if (GetItemRect(i).Contains(point.x, point.y)) return i;
    }
    return -1;
}

// The window set with kTbSetParent comes before the real parent. The result can be null, so test
// it before sending.
Window* ToolBarWindow::NotifyTarget() const {
    if (m_notify != kNoWindow) return Window::FromHandle(m_notify);
    return GetParent();
}

LRESULT ToolBarWindow::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    const auto command = static_cast<uint32_t>(wParam);
    const bool state = (lParam & 0xFFFF) != 0;
    switch (message) {
        case kTbEnableButton:
            return EnableButton(command, state);
        case kTbCheckButton:
            return CheckButton(command, state);
        case kTbHideButton:
            return HideButton(command, state);
        case kTbIsButtonEnabled:
            return IsButtonEnabled(command);
        case kTbIsButtonChecked:
            return IsButtonChecked(command);
        case kTbGetState: {
            const TbButton* button = GetButton(CommandToIndex(command));
            return button != nullptr ? button->state : -1;
        }
        case kTbGetButton: {
            const TbButton* button = GetButton(static_cast<int32_t>(wParam));
            if (button == nullptr || lParam == 0) return 0;
            *reinterpret_cast<TbButton*>(lParam) = *button;
            return 1;
        }
        case kTbButtonCount:
            return GetButtonCount();
        case kTbGetItemRect:
        case kTbGetRect: {
            // kTbGetRect names the button by command, kTbGetItemRect by index. A hidden button
            // still answers 1, with an empty rectangle; 0 means no such button or no place to
            // write.
            const int32_t index =
                message == kTbGetRect ? CommandToIndex(command) : static_cast<int32_t>(wParam);
            const Rect rect = GetItemRect(index);
            if (lParam == 0 || GetButton(index) == nullptr) return 0;
            *reinterpret_cast<Rect*>(lParam) = rect;
            return 1;
        }
        case kTbAutoSize:
            AutoSize();
            return 0;
        case kTbSetParent: {
            // The old target goes back to the caller, who can restore it later with the same
            // message. kNoWindow makes the parent the target again.
            const WindowHandle previous = m_notify;
            m_notify = static_cast<WindowHandle>(wParam);
            return static_cast<LRESULT>(previous);
        }
        case kTbGetButtonSize: {
            const Size size = GetButtonSize();
            // Width in the low word, height in the high one: 24 x 22 gives 0x160018.
            return (size.cx & 0xFFFF) | (size.cy & 0xFFFF) << 16;
        }
        case kTbSetButtonImage:
            return SetButtonImage(command, static_cast<int32_t>(lParam));
        default:
            return Window::WindowProc(message, wParam, lParam);
    }
}

bool ToolBarWindow::OnEraseBkgnd(DeviceContext& dc) {
    dc.FillSolidRect(GetClientRect(), GetSysColor(kColorBtnFace));
    return true;
}

void ToolBarWindow::OnPaint(DeviceContext& dc) {
    for (int32_t i = 0; i < GetButtonCount(); ++i) DrawButton(dc, i);
}

// Flat buttons: an edge only while pressed, checked or under the mouse.
void ToolBarWindow::DrawButton(DeviceContext& dc, int32_t index) const {
    const TbButton& button = m_buttons[static_cast<size_t>(index)];
    const Rect rect = GetItemRect(index);
    if (rect.IsEmpty()) return;
    if ((button.style & kBtnsSep) != 0) {
        const int32_t x = rect.left + rect.Width() / 2 - 1;
        dc.FillSolidRect({x, rect.top + 2, x + 1, rect.bottom - 2}, GetSysColor(kColorBtnShadow));
        dc.FillSolidRect({x + 1, rect.top + 2, x + 2, rect.bottom - 2},
                         GetSysColor(kColorBtnHighlight));
        return;
    }
    const bool enabled = (button.state & kTbStateEnabled) != 0;
    const bool checked = (button.state & kTbStateChecked) != 0;
    const bool pressed = enabled && index == m_pressed;
    if (checked) dc.FillSolidRect(rect, GetSysColor(kColorBtnHighlight));
    if (pressed || checked) {
        DrawEdge(dc, rect, true);
    } else if (enabled && index == m_hover) {
        DrawEdge(dc, rect, false);
    }
    const int32_t shift = pressed || checked ? 1 : 0;
    const Bitmap image = m_images.GetImage(button.image);
    if (!image.IsNull()) {
        // Centred on the button size and not on rect, which is wider with an arrow part. A
        // 16-pixel image in a 24 x 22 button sits 4 from the left and 3 from the top, or 5 and 4
        // when pressed or checked.
        const int32_t x = rect.left + (GetButtonSize().cx - image.Width()) / 2 + shift;
        const int32_t y = rect.top + (rect.Height() - image.Height()) / 2 + shift;
        DrawIcon(dc, x, y, enabled ? image : Greyed(image));
    }
    if (!HasArrowPart(button)) return;
    const int32_t arrowLeft = rect.right - kDropArrowWidth;
    const COLORREF arrow = GetSysColor(enabled ? kColorBtnText : kColorGrayText);
    const int32_t cx = arrowLeft + kDropArrowWidth / 2;
    const int32_t cy = rect.top + rect.Height() / 2;
    // Rows of 5, 3 and 1 pixels, each one lower, make a triangle pointing down.
    for (int32_t row = 0; row < 3; ++row) {
        dc.FillSolidRect({cx - 2 + row, cy - 1 + row, cx + 3 - row, cy + row}, arrow);
    }
}

void ToolBarWindow::OnMouse(uint32_t message, uint32_t, Point point) {
    switch (message) {
        case kWmLButtonDown:
        // The second press of a double click arrives as this message; taking it as a press keeps
        // fast clicks from getting lost.
        case kWmLButtonDblClk: {
            HideToolTip();
            const int32_t index = IndexFromPoint(point);
            const TbButton* button = GetButton(index);
            if (button == nullptr || (button->style & kBtnsSep) != 0 ||
                (button->state & kTbStateEnabled) == 0) {
                return;
            }
            // With arrows drawn, only the strip at the right end drops down and the rest is a
            // normal button. Without them, a kBtnsDropDown button drops down wherever it is
            // pressed. Either way the notice goes out on the press, and as m_pressed isn't set the
            // release sends no command.
            const bool arrowPart = HasArrowPart(*button)
                                       ? point.x >= GetItemRect(index).right - kDropArrowWidth
                                       : (button->style & kBtnsDropDown) != 0;
            if (arrowPart) {
                ToolBarNotice notice;
                notice.header = {GetHandle(), GetDlgCtrlID(), kTbnDropDown};
                notice.command = button->command;
                if (Window* target = NotifyTarget()) {
                    target->SendMessage(kWmNotify, GetDlgCtrlID(),
                                        reinterpret_cast<LPARAM>(&notice.header));
                }
                return;
            }
            m_pressed = index;
            SetCapture(*this);
            Invalidate();
            return;
        }
        case kWmLButtonUp: {
            if (m_pressed < 0) return;
            const int32_t index = m_pressed;
            // Cleared before ReleaseCapture and the command, so that code run by either finds no
            // button held down.
            m_pressed = -1;
            ReleaseCapture();
            Invalidate();
            // Letting go outside the pressed button cancels the click.
            if (IndexFromPoint(point) != index) return;
            TbButton& button = m_buttons[static_cast<size_t>(index)];
            // Toggled before the command is sent, so the handler already reads the new state.
            if ((button.style & kBtnsCheck) != 0) button.state ^= kTbStateChecked;
            if (Window* target = NotifyTarget()) {
                target->SendMessage(kWmCommand, button.command, static_cast<LPARAM>(GetHandle()));
            }
            return;
        }
        case kWmMouseMove:
            TrackToolTip(point);
            return;
        default:
            return;
    }
}

void ToolBarWindow::TrackToolTip(Point point) {
    m_hoverPoint = point;
    int32_t index = IndexFromPoint(point);
    if (const TbButton* button = GetButton(index);
        button != nullptr && (button->style & kBtnsSep)) {
        // A separator counts as no button, while a disabled one still gets a tooltip.
        index = -1;
    }
    // Moves within a button only update m_hoverPoint; the delay runs from the moment the mouse
    // came onto it.
    if (index == m_hover) return;
    HideToolTip();
    m_hover = index;
    Invalidate();
    if (index < 0) {
        KillTimer(GetHandle(), kToolTipTimer);
        return;
    }
    TrackMouseLeave(*this);
    SetTimer(GetHandle(), kToolTipTimer, kToolTipDelayMs);
}

void ToolBarWindow::OnTimer(uintptr_t id) {
    if (id != kToolTipTimer) return;
    KillTimer(GetHandle(), kToolTipTimer);
    const TbButton* button = GetButton(m_hover);
    Window* target = NotifyTarget();
    if (button == nullptr || target == nullptr) return;
    ToolTipTextRequest request;
    // The header's id is the button's command, which tells the target whose text is wanted; the
    // bar's control id travels in wParam.
    request.header = {GetHandle(), button->command, kTtnNeedText};
    target->SendMessage(kWmNotify, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&request.header));
    Point screen = m_hoverPoint;
    ClientToScreen(screen);
    ShowToolTip(screen, request.text);
}

void ToolBarWindow::OnMouseLeave() {
    m_hover = -1;
    KillTimer(GetHandle(), kToolTipTimer);
    HideToolTip();
    Invalidate();
}

}  // namespace platform::ui
