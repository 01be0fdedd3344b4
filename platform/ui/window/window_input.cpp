/*
 * Turns mouse, wheel and keyboard input into window messages and keeps the state this needs:
 * capture, focus, modifiers, cursor and leave requests. Mouse and wheel input goes to the capture
 * holder if there is one, otherwise to the window under the pointer; keys go to the window the
 * caller names. These messages are offered to the filters of the target and its parents before
 * being sent, while follow-ups such as kWmSetCursor and kWmContextMenu are sent directly. Windows
 * are remembered by handle because a handler may destroy one, and nothing here locks the shared
 * state.
 */
#include "platform/ui/window/window_input.h"

#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <climits>
#include <set>

#include "platform/ui/gdi/qt_color.h"
#include "platform/ui/window/window_host.h"

namespace platform::ui {
namespace {

struct InputState {
    WindowHandle capture = kNoWindow;
    // The target of the last DispatchMouse; SetCursor changes this window's cursor when nothing
    // holds the capture.
    WindowHandle mouseWindow = kNoWindow;
    WindowHandle focus = kNoWindow;
    bool control = false;
    bool shift = false;
    Cursor cursor;
    // Being a set, it turns repeated requests from one window into a single kWmMouseLeave.
    std::set<WindowHandle> leaveRequests;
};

InputState& State() {
    static InputState state;
    return state;
}

Qt::CursorShape ShapeOf(uint32_t standard) {
    switch (standard) {
        case kIdcIBeam:
            return Qt::IBeamCursor;
        case kIdcWait:
            return Qt::WaitCursor;
        case kIdcCross:
            return Qt::CrossCursor;
        case kIdcSizeNWSE:
            return Qt::SizeFDiagCursor;
        case kIdcSizeWE:
            return Qt::SizeHorCursor;
        case kIdcSizeNS:
            return Qt::SizeVerCursor;
        case kIdcSizeAll:
            return Qt::SizeAllCursor;
        case kIdcNo:
            return Qt::ForbiddenCursor;
        case kIdcHand:
            return Qt::PointingHandCursor;
        default:
            return Qt::ArrowCursor;
    }
}

QCursor QtCursorOf(const Cursor& cursor) {
    if (!cursor.picture || cursor.picture->image.IsNull()) return QCursor(ShapeOf(cursor.standard));
    return QCursor(QPixmap::fromImage(ToQImage(cursor.picture->image)), cursor.picture->hotSpot.x,
                   cursor.picture->hotSpot.y);
}

void SetModifiers(uint32_t flags) {
    State().control = (flags & kMkControl) != 0;
    State().shift = (flags & kMkShift) != 0;
}

// The target's filter first, then its parents'. A filter may destroy
// windows, so each parent is found again by handle.
bool Filtered(Window& target, uint32_t message, WPARAM wParam, LPARAM lParam) {
    WindowHandle next = target.GetHandle();
    while (Window* window = Window::FromHandle(next)) {
        // Read before the filter runs, since the window may be gone afterwards. The walk ends at a
        // handle that no longer finds a window.
        const Window* parent = window->GetParent();
        const WindowHandle parentHandle = parent ? parent->GetHandle() : kNoWindow;
        if (window->PreTranslateMessage(message, wParam, lParam)) return true;
        next = parentHandle;
    }
    return false;
}

// Sent unless a filter takes it.
void Deliver(Window& target, uint32_t message, WPARAM wParam, LPARAM lParam) {
    const WindowHandle handle = target.GetHandle();
    if (Filtered(target, message, wParam, lParam)) return;
    SendMessage(handle, message, wParam, lParam);
}

}  // namespace

WindowHandle SetCapture(Window& window) {
    const WindowHandle previous = State().capture;
    // Stored before the old holder is told, so its handler already sees the new one. Capturing
    // again with the same window sends nothing.
    State().capture = window.GetHandle();
    if (previous != kNoWindow && previous != window.GetHandle()) {
        SendMessage(previous, kWmCaptureChanged, 0, static_cast<LPARAM>(window.GetHandle()));
    }
    return previous;
}

bool ReleaseCapture() {
    const WindowHandle previous = State().capture;
    if (previous == kNoWindow) return false;
    // Cleared before the send, so a handler that calls ReleaseCapture again gets false instead of
    // a second message.
    State().capture = kNoWindow;
    SendMessage(previous, kWmCaptureChanged, 0, 0);
    return true;
}

WindowHandle GetCapture() {
    // A holder that has been destroyed is forgotten here, so input falls back to the window under
    // the mouse.
    if (!IsWindow(State().capture)) State().capture = kNoWindow;
    return State().capture;
}

void DispatchMouse(Window& under, uint32_t message, uint32_t flags, Point client) {
    SetModifiers(flags);
    Window* target = Window::FromHandle(GetCapture());
    if (target == nullptr) target = &under;
    // Goes through screen coordinates: with client origins at (100, 50) for under and (300, 50)
    // for target, (10, 20) becomes (110, 70) and then (-190, 20). Negative values are normal
    // during a capture.
    if (target != &under) {
        under.ClientToScreen(client);
        target->ScreenToClient(client);
    }
    const WindowHandle handle = target->GetHandle();
    // Must precede kWmSetCursor, because SetCursor uses it to find the widget.
    State().mouseWindow = handle;
    if (message == kWmMouseMove && target == &under) {
        // Hit code in the low half, message in the high half: a move over the client area gives
        // 0x02000001.
        const LPARAM hit = static_cast<LPARAM>(kHtClient | (message << 16));
        if (target->SendMessage(kWmSetCursor, handle, hit) == 0) SetCursor(Cursor{});
        // The kWmSetCursor handler may have destroyed the target, and the pointer must not be used
        // after that.
        if (!IsWindow(handle)) return;
    }
    Deliver(*target, message, flags, MakePointParam(client.x, client.y));
    if (message != kWmRButtonUp || !IsWindow(handle)) return;
    Point screen = client;
    target->ClientToScreen(screen);
    SendMessage(handle, kWmContextMenu, handle, MakePointParam(screen.x, screen.y));
}

void DispatchMouseWheel(Window& under, uint32_t flags, int32_t delta, Point screen) {
    SetModifiers(flags);
    Window* target = Window::FromHandle(GetCapture());
    if (target == nullptr) target = &under;
    // The delta travels in 16 bits: unclamped, 40000 would arrive as -25536 and turn the wheel the
    // other way.
    const int32_t clamped = std::clamp(delta, int32_t{INT16_MIN}, int32_t{INT16_MAX});
    Deliver(*target, kWmMouseWheel, MakeWheelParam(flags, clamped),
            MakePointParam(screen.x, screen.y));
}

// While a window holds the capture the mouse has not left it, wherever it is.
void DispatchMouseLeave(Window& under) {
    if (GetCapture() != kNoWindow) return;
    // Erasing before the send uses the request up, so the handler can ask again with
    // TrackMouseLeave.
    if (State().leaveRequests.erase(under.GetHandle()) == 0) return;
    under.SendMessage(kWmMouseLeave);
}

void DispatchNonClientRButtonUp(Window& under, Point screen) {
    under.SendMessage(kWmNcRButtonUp, kHtBorder, MakePointParam(screen.x, screen.y));
}

void TrackMouseLeave(Window& window) {
    if (window.IsCreated()) State().leaveRequests.insert(window.GetHandle());
}

void CancelMouseLeave(Window& window) {
    State().leaveRequests.erase(window.GetHandle());
}

void DispatchKeyDown(Window& focus, uint32_t virtualKey, bool control, bool shift, bool alt) {
    // Recorded before delivery so that filters and handlers calling GetKeyState see this key
    // press's modifiers.
    State().control = control;
    State().shift = shift;
    Deliver(focus, alt ? kWmSysKeyDown : kWmKeyDown, virtualKey, 1);
}

void DispatchChar(Window& focus, uint8_t character, bool alt) {
    Deliver(focus, alt ? kWmSysChar : kWmChar, character, 1);
}

void DispatchContextMenuKey(Window& focus) {
    focus.SendMessage(kWmContextMenu, focus.GetHandle(), MakePointParam(-1, -1));
}

WindowHandle SetFocus(Window& window) {
    const WindowHandle previous = GetFocus();
    if (previous == window.GetHandle() || !window.IsCreated()) return previous;
    // Set before any message or toolkit call, so a nested SetFocus for the same window returns at
    // the check above.
    State().focus = window.GetHandle();
    SendMessage(previous, kWmKillFocus, window.GetHandle(), 0);
    if (QWidget* widget = WidgetOf(window)) widget->setFocus(Qt::OtherFocusReason);
    window.SendMessage(kWmSetFocus, previous);
    return previous;
}

WindowHandle ReleaseFocus() {
    const WindowHandle previous = GetFocus();
    if (previous == kNoWindow) return previous;
    State().focus = kNoWindow;
    if (const Window* window = Window::FromHandle(previous)) {
        if (QWidget* widget = WidgetOf(*window)) widget->clearFocus();
    }
    SendMessage(previous, kWmKillFocus, kNoWindow, 0);
    return previous;
}

WindowHandle GetFocus() {
    if (!IsWindow(State().focus)) State().focus = kNoWindow;
    return State().focus;
}

int16_t GetKeyState(uint32_t virtualKey) {
    const bool down =
        (virtualKey == kVkControl && State().control) || (virtualKey == kVkShift && State().shift);
    // INT16_MIN has only the top bit set, which makes the result negative; keys other than Ctrl
    // and Shift give 0.
    return down ? INT16_MIN : 0;
}

Cursor SetCursor(const Cursor& cursor) {
    const Cursor previous = State().cursor;
    // Kept even when no window is found below, so GetCursor still reports it.
    State().cursor = cursor;
    const WindowHandle over = GetCapture() != kNoWindow ? GetCapture() : State().mouseWindow;
    if (const Window* window = Window::FromHandle(over)) {
        WidgetOf(*window)->setCursor(QtCursorOf(cursor));
    }
    return previous;
}

// The reference is to the live state and changes with the next SetCursor; copy it to restore a
// cursor later.
const Cursor& GetCursor() {
    return State().cursor;
}

}  // namespace platform::ui
