#pragma once

#include <cstdint>

#include "platform/ui/gdi/gdi_types.h"
#include "platform/ui/window_handle.h"

namespace platform::ui {

// The window system's message numbers, as handlers and peers compare them.
inline constexpr uint32_t kWmCreate = 0x0001;
inline constexpr uint32_t kWmDestroy = 0x0002;
// lParam: the new client origin in the parent's client coordinates.
inline constexpr uint32_t kWmMove = 0x0003;
inline constexpr uint32_t kWmSize = 0x0005;
// wParam: the window losing (kWmSetFocus) or taking (kWmKillFocus) the focus.
inline constexpr uint32_t kWmSetFocus = 0x0007;
inline constexpr uint32_t kWmKillFocus = 0x0008;
// lParam: the new text (const char*, zero-terminated); SetWindowText sends it.
inline constexpr uint32_t kWmSetText = 0x000C;
// lParam: the DeviceContext* to paint on (the stand-in's paint DC).
inline constexpr uint32_t kWmPaint = 0x000F;
inline constexpr uint32_t kWmClose = 0x0010;
// wParam: the DeviceContext* to erase; a non-zero result means erased.
inline constexpr uint32_t kWmEraseBkgnd = 0x0014;
inline constexpr uint32_t kWmShowWindow = 0x0018;
// wParam: the window under the mouse; lParam: hit-test code (low), mouse
// message (high). A non-zero result means the cursor was set.
inline constexpr uint32_t kWmSetCursor = 0x0020;
// wParam 0 (a menu item); lParam: the DrawItemRecord* (menu_runner.h).
inline constexpr uint32_t kWmDrawItem = 0x002B;
// wParam 0 (a menu item); lParam: the MeasureItemRecord* (menu_runner.h),
// whose size the owner fills in.
inline constexpr uint32_t kWmMeasureItem = 0x002C;
// wParam: the LogFont* of the font (copied; 0 for the system font);
// lParam: non-zero to repaint.
inline constexpr uint32_t kWmSetFont = 0x0030;
// Returns the window's const LogFont* (valid while it keeps that font), or 0
// for the system font.
inline constexpr uint32_t kWmGetFont = 0x0031;
// wParam: the id of the control that notifies; lParam: its NotifyHeader*
// (or a record that begins with one), which the receiver may fill in.
inline constexpr uint32_t kWmNotify = 0x004E;
// wParam: the window clicked (or the focus window); lParam: the point in
// screen coordinates, (-1, -1) when asked for from the keyboard. Left
// unhandled it goes on to the parent.
inline constexpr uint32_t kWmContextMenu = 0x007B;
// Which keys a window inside a dialog takes for itself (the kDlgc... flags);
// wParam: the virtual key about to arrive. The keys it leaves go to the
// dialog: Tab to move on, Enter to the default button, Esc to cancel.
// Unhandled: every key (kDlgcWantAllKeys), as outside a dialog.
inline constexpr uint32_t kWmGetDlgCode = 0x0087;
// Which part of the window a point is on (lParam: the point in screen
// coordinates); the answer is a kHt... code. Unhandled: 0, and the stand-in
// goes by the window's own frame. A child that answers kHtCaption is dragged
// by a left press anywhere on it and gets kWmNcRButtonUp for the right button.
inline constexpr uint32_t kWmNcHitTest = 0x0084;
// wParam: hit-test code; lParam: the point in screen coordinates.
inline constexpr uint32_t kWmNcRButtonUp = 0x00A5;
inline constexpr uint32_t kWmKeyDown = 0x0100;
// wParam: the character, one byte (Latin-1); lParam: the repeat count.
// Follows the kWmKeyDown of a key that types one, to the same window.
inline constexpr uint32_t kWmChar = 0x0102;
// A key pressed with Alt held: kWmSysKeyDown instead of kWmKeyDown, and
// kWmSysChar instead of kWmChar.
inline constexpr uint32_t kWmSysKeyDown = 0x0104;
inline constexpr uint32_t kWmSysChar = 0x0106;
inline constexpr uint32_t kWmCommand = 0x0111;
// wParam: the Menu* of the frame's menu bar, about to open.
inline constexpr uint32_t kWmInitMenu = 0x0116;
// wParam: the Menu* of a popup about to show; lParam: its position in its
// parent menu.
inline constexpr uint32_t kWmInitMenuPopup = 0x0117;
// wParam: the timer's id (timers.h).
inline constexpr uint32_t kWmTimer = 0x0113;
// wParam: the scroll code (low half) and, for kSbThumbPosition and
// kSbThumbTrack, the 16-bit position (high half); lParam 0 for a window's own
// scroll bars (scroll_bars.h).
inline constexpr uint32_t kWmHScroll = 0x0114;
inline constexpr uint32_t kWmVScroll = 0x0115;
inline constexpr uint32_t kWmMouseMove = 0x0200;
inline constexpr uint32_t kWmLButtonDown = 0x0201;
inline constexpr uint32_t kWmLButtonUp = 0x0202;
inline constexpr uint32_t kWmLButtonDblClk = 0x0203;
inline constexpr uint32_t kWmRButtonDown = 0x0204;
inline constexpr uint32_t kWmRButtonUp = 0x0205;
inline constexpr uint32_t kWmRButtonDblClk = 0x0206;
inline constexpr uint32_t kWmMButtonDown = 0x0207;
inline constexpr uint32_t kWmMButtonUp = 0x0208;
inline constexpr uint32_t kWmMButtonDblClk = 0x0209;
// wParam: the kMk... flags (low half) and the signed distance turned (high
// half), kWheelDelta a notch, positive away from the user; lParam: the point
// in screen coordinates. Left unhandled it goes on to the parent.
inline constexpr uint32_t kWmMouseWheel = 0x020A;
// lParam: the handle of the window taking the capture (0 when released).
inline constexpr uint32_t kWmCaptureChanged = 0x0215;
inline constexpr uint32_t kWmMouseLeave = 0x02A3;
// Messages to the MDI client (frame_window.h). kWmMdiActivate, kWmMdiRestore
// and kWmMdiMaximize: wParam the child frame's handle. kWmMdiTile: wParam
// kMdiTileVertical (side by side) or kMdiTileHorizontal (one above the
// other). kWmMdiGetActive returns the active child's handle.
inline constexpr uint32_t kWmMdiActivate = 0x0222;
inline constexpr uint32_t kWmMdiRestore = 0x0223;
inline constexpr uint32_t kWmMdiMaximize = 0x0225;
inline constexpr uint32_t kWmMdiTile = 0x0226;
inline constexpr uint32_t kWmMdiCascade = 0x0227;
inline constexpr uint32_t kWmMdiGetActive = 0x0229;
inline constexpr uint32_t kMdiTileVertical = 0;
inline constexpr uint32_t kMdiTileHorizontal = 1;
// The class library's own: sent to the main frame when the program is idle,
// to bring its bars' buttons and indicators up to date.
inline constexpr uint32_t kWmIdleUpdateCmdUi = 0x0363;
// The stand-in's own (the class library's private range): lParam the
// CommandUi* (command_ui.h) of one menu item or button, which the window
// fills in when it handles that command; a non-zero result means handled.
inline constexpr uint32_t kWmUpdateCommandUi = 0x0365;
// The clipboard commands of an edit window, and of any window that takes them.
inline constexpr uint32_t kWmCut = 0x0300;
inline constexpr uint32_t kWmCopy = 0x0301;
inline constexpr uint32_t kWmPaste = 0x0302;

// Edit window messages (edit_window.h). kEmGetSel returns the selection's
// start (low half) and end (high half); kEmSetSel selects wParam .. lParam,
// an end of -1 meaning the end of the text; kEmReplaceSel puts the text at
// lParam (const char*, zero-terminated) in place of the selection.
inline constexpr uint32_t kEmGetSel = 0x00B0;
inline constexpr uint32_t kEmSetSel = 0x00B1;
inline constexpr uint32_t kEmScrollCaret = 0x00B7;
inline constexpr uint32_t kEmReplaceSel = 0x00C2;

inline constexpr uint32_t kWheelDelta = 120;

// Scroll bars (SB_...): which bar, and the codes of kWmHScroll and kWmVScroll
// (up and down stand for left and right too).
inline constexpr int32_t kSbHorz = 0;
inline constexpr int32_t kSbVert = 1;
inline constexpr uint32_t kSbLineUp = 0;
inline constexpr uint32_t kSbLineDown = 1;
inline constexpr uint32_t kSbPageUp = 2;
inline constexpr uint32_t kSbPageDown = 3;
inline constexpr uint32_t kSbThumbPosition = 4;
inline constexpr uint32_t kSbThumbTrack = 5;
inline constexpr uint32_t kSbTop = 6;
inline constexpr uint32_t kSbBottom = 7;
inline constexpr uint32_t kSbEndScroll = 8;

// Answers of kWmGetDlgCode (DLGC_...). Keys the dialog never handles
// (PageUp, Home, Insert, Delete, the function keys) reach the window anyway.
inline constexpr uint32_t kDlgcWantArrows = 0x0001;
inline constexpr uint32_t kDlgcWantTab = 0x0002;
inline constexpr uint32_t kDlgcWantAllKeys = 0x0004;
inline constexpr uint32_t kDlgcWantChars = 0x0080;

// Hit-test codes.
inline constexpr uint32_t kHtClient = 1;
inline constexpr uint32_t kHtCaption = 2;
inline constexpr uint32_t kHtMaxButton = 9;
inline constexpr uint32_t kHtBorder = 18;
inline constexpr uint32_t kHtClose = 20;

// wParam of mouse messages.
inline constexpr uint32_t kMkLButton = 0x01;
inline constexpr uint32_t kMkRButton = 0x02;
inline constexpr uint32_t kMkShift = 0x04;
inline constexpr uint32_t kMkControl = 0x08;
inline constexpr uint32_t kMkMButton = 0x10;

// wParam of kWmSize.
inline constexpr uint32_t kSizeRestored = 0;
inline constexpr uint32_t kSizeMaximized = 2;

// Virtual keys of kWmKeyDown; letters and digits are their upper-case ASCII.
inline constexpr uint32_t kVkBack = 0x08;
inline constexpr uint32_t kVkTab = 0x09;
inline constexpr uint32_t kVkReturn = 0x0D;
inline constexpr uint32_t kVkShift = 0x10;
inline constexpr uint32_t kVkControl = 0x11;
inline constexpr uint32_t kVkMenu = 0x12;  // Alt
inline constexpr uint32_t kVkEscape = 0x1B;
inline constexpr uint32_t kVkSpace = 0x20;
inline constexpr uint32_t kVkPrior = 0x21;
inline constexpr uint32_t kVkNext = 0x22;
inline constexpr uint32_t kVkEnd = 0x23;
inline constexpr uint32_t kVkHome = 0x24;
inline constexpr uint32_t kVkLeft = 0x25;
inline constexpr uint32_t kVkUp = 0x26;
inline constexpr uint32_t kVkRight = 0x27;
inline constexpr uint32_t kVkDown = 0x28;
inline constexpr uint32_t kVkInsert = 0x2D;
inline constexpr uint32_t kVkDelete = 0x2E;
inline constexpr uint32_t kVkApps = 0x5D;  // the context-menu key
inline constexpr uint32_t kVkF1 = 0x70;
inline constexpr uint32_t kVkF10 = 0x79;

// Window styles.
inline constexpr uint32_t kWsPopup = 0x80000000u;
inline constexpr uint32_t kWsChild = 0x40000000u;
inline constexpr uint32_t kWsVisible = 0x10000000u;
// No input reaches the window.
inline constexpr uint32_t kWsDisabled = 0x08000000u;
// Kept for callers that pass them; the stand-in's widgets never draw over
// their siblings or children anyway.
inline constexpr uint32_t kWsClipSiblings = 0x04000000u;
inline constexpr uint32_t kWsClipChildren = 0x02000000u;
inline constexpr uint32_t kWsMaximize = 0x01000000u;
inline constexpr uint32_t kWsCaption = 0x00C00000u;
inline constexpr uint32_t kWsBorder = 0x00800000u;
inline constexpr uint32_t kWsThickFrame = 0x00040000u;
// Scroll bars along the right and bottom edges of the client area, inside
// the frame (scroll_bars.h).
inline constexpr uint32_t kWsVScroll = 0x00200000u;
inline constexpr uint32_t kWsHScroll = 0x00100000u;

// Edit window styles (the low bits of the window style).
inline constexpr uint32_t kEsUpperCase = 0x0008u;
inline constexpr uint32_t kEsAutoHScroll = 0x0080u;

// Coordinates travel in lParam as two signed 16-bit halves, x low.
constexpr LPARAM MakePointParam(int32_t x, int32_t y) {
    return static_cast<LPARAM>((static_cast<uint32_t>(y & 0xFFFF) << 16) |
                               static_cast<uint32_t>(x & 0xFFFF));
}
constexpr Point PointOfParam(LPARAM lParam) {
    return {static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
}

// The scroll messages' wParam. The position is the window system's 16-bit
// one; GetScrollInfo's trackPos has the whole range.
constexpr WPARAM MakeScrollParam(uint32_t code, int32_t position) {
    return (static_cast<WPARAM>(static_cast<uint16_t>(position)) << 16) | (code & 0xFFFF);
}
constexpr uint32_t ScrollCodeOf(WPARAM wParam) {
    return static_cast<uint32_t>(wParam & 0xFFFF);
}
constexpr int32_t ScrollPositionOf(WPARAM wParam) {
    return static_cast<int32_t>((wParam >> 16) & 0xFFFF);
}

// The wheel message's wParam.
constexpr WPARAM MakeWheelParam(uint32_t flags, int32_t delta) {
    return (static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16) | (flags & 0xFFFF);
}

}  // namespace platform::ui
