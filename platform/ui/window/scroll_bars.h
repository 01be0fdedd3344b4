#pragma once

#include <cstdint>

#include "platform/ui/window/window.h"

namespace platform::ui {

// The scroll bars of a window with kWsVScroll or kWsHScroll, at the right and
// bottom of its client area. A bar only shows where its owner puts it: a
// click or a drag on it sends kWmVScroll or kWmHScroll with the code of what
// the user did, and the window answers by setting the position.

// The width of a vertical bar and the height of a horizontal one.
inline constexpr int32_t kScrollBarSize = 16;

// Which parts of ScrollInfo a call reads or fills (SIF_...).
inline constexpr uint32_t kSifRange = 0x01;
inline constexpr uint32_t kSifPage = 0x02;
inline constexpr uint32_t kSifPos = 0x04;
inline constexpr uint32_t kSifDisableNoScroll = 0x08;
inline constexpr uint32_t kSifTrackPos = 0x10;
inline constexpr uint32_t kSifAll = kSifRange | kSifPage | kSifPos | kSifTrackPos;

// min .. max are the items, page how many show at once (0: no page), pos the
// first shown, trackPos where the thumb is while the user drags it.
struct ScrollInfo {
    uint32_t mask = kSifAll;
    int32_t min = 0;
    int32_t max = 0;
    uint32_t page = 0;
    int32_t pos = 0;
    int32_t trackPos = 0;
    bool operator==(const ScrollInfo&) const = default;
};

// Sets the parts info.mask names of bar kSbVert or kSbHorz; the page is cut
// to the range, the position kept within min .. max - page + 1. A bar that
// can't scroll (the page holds the whole range) is hidden, or shown disabled
// with kSifDisableNoScroll, and comes back when it can: its style bit comes
// and goes and the client area with it (kWmSize). A new window's bars range
// over 0 .. 100. Returns the position; 0 for another bar or no window.
int32_t SetScrollInfo(Window& window, int32_t bar, const ScrollInfo& info, bool redraw = true);
// Fills the parts info.mask names; false for another bar or no window.
bool GetScrollInfo(const Window& window, int32_t bar, ScrollInfo& info);
// Return the previous position.
int32_t SetScrollPos(Window& window, int32_t bar, int32_t pos, bool redraw = true);
int32_t GetScrollPos(const Window& window, int32_t bar);
void SetScrollRange(Window& window, int32_t bar, int32_t min, int32_t max, bool redraw = true);
// Shows or hides the bar whatever its range.
void ShowScrollBar(Window& window, int32_t bar, bool show);

// What the user did on a bar, as the widgets report it and tests drive it:
// sends kWmVScroll or kWmHScroll with the code. The thumb codes carry
// trackPos, which GetScrollInfo gives until the drag ends.
void DispatchScroll(Window& window, int32_t bar, uint32_t code, int32_t trackPos = 0);

}  // namespace platform::ui
