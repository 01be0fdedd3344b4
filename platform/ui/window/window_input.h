#pragma once

#include <cstdint>

#include "platform/ui/resources/resource_table.h"
#include "platform/ui/window/window.h"

namespace platform::ui {

// Mouse capture: while a window holds it, every mouse message goes to that
// window in its own client coordinates, whichever window the mouse is over.
// A pane may start a drag that its chart then captures. Taking or releasing
// the capture tells the previous holder with kWmCaptureChanged.
WindowHandle SetCapture(Window& window);
bool ReleaseCapture();
WindowHandle GetCapture();

// What the window system does with input arriving at a window: the point is
// in `under`'s client coordinates; capture routing and the Ctrl and Shift
// state (kMkControl, kMkShift in flags) are applied here, and every message
// passes the windows' PreTranslateMessage first. The widgets call these;
// headless tests may call them directly. A right-button release is followed
// by kWmContextMenu to the same window (when it still exists).
void DispatchMouse(Window& under, uint32_t message, uint32_t flags, Point client);
// A turn of the wheel over `under` (or the capture holder), delta in
// multiples of kWheelDelta for a notched wheel; the point in screen coordinates.
void DispatchMouseWheel(Window& under, uint32_t flags, int32_t delta, Point screen);
// The leave message comes only to a window that asked for it with
// TrackMouseLeave since the mouse last left it.
void DispatchMouseLeave(Window& under);
// A button released over the window's frame (outside its client area).
void DispatchNonClientRButtonUp(Window& under, Point screen);
// kWmKeyDown, or kWmSysKeyDown with Alt held.
void DispatchKeyDown(Window& focus, uint32_t virtualKey, bool control, bool shift,
                     bool alt = false);
// A character typed, after the key's kWmKeyDown and to the same window:
// kWmChar, or kWmSysChar with Alt held.
void DispatchChar(Window& focus, uint8_t character, bool alt = false);
// The menu key or Shift+F10: kWmContextMenu at (-1, -1).
void DispatchContextMenuKey(Window& focus);

// Asks for one kWmMouseLeave when the mouse next leaves the window.
void TrackMouseLeave(Window& window);
// Withdraws that request: no kWmMouseLeave comes.
void CancelMouseLeave(Window& window);

// The keyboard focus: the window that gets the keys. Moving it tells the
// window losing it (kWmKillFocus) and then the one taking it (kWmSetFocus).
WindowHandle SetFocus(Window& window);
WindowHandle GetFocus();
// No window has the focus; the one that had it gets kWmKillFocus with
// wParam 0. Returns that window.
WindowHandle ReleaseFocus();

// Negative while the key (kVkControl, kVkShift) was down at the last input.
int16_t GetKeyState(uint32_t virtualKey);

// Standard cursors by their ids; resource cursors by their picture.
inline constexpr uint32_t kIdcArrow = 32512;
inline constexpr uint32_t kIdcIBeam = 32513;
inline constexpr uint32_t kIdcWait = 32514;
inline constexpr uint32_t kIdcCross = 32515;
inline constexpr uint32_t kIdcSizeNWSE = 32642;
inline constexpr uint32_t kIdcSizeWE = 32644;
inline constexpr uint32_t kIdcSizeNS = 32645;
inline constexpr uint32_t kIdcSizeAll = 32646;
inline constexpr uint32_t kIdcNo = 32648;
inline constexpr uint32_t kIdcHand = 32649;

struct Cursor {
    uint32_t standard = kIdcArrow;  // used when there is no picture
    const CursorResource* picture = nullptr;
    bool operator==(const Cursor&) const = default;
};

// Before every mouse move outside a capture the window under the mouse gets
// kWmSetCursor; when it does not set one, the arrow shows.
// Shows the cursor over the window that had the mouse last (the capture
// holder while there is one); returns the previous cursor.
Cursor SetCursor(const Cursor& cursor);
const Cursor& GetCursor();

}  // namespace platform::ui
