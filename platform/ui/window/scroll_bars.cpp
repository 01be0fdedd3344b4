/*
 * Keeps the range, page and position of a window's two scroll bars in its host, corrects what
 * callers set and passes the user's scrolling on as messages. Setting merges the named parts into
 * the stored state, lets the style bit follow whether there is anything to scroll, then brings the
 * widget into line. DispatchScroll only sends a message; the position moves when the window's
 * handler sets it.
 */
#include "platform/ui/window/scroll_bars.h"

#include <algorithm>

#include "platform/ui/window/window_host.h"

namespace platform::ui {
namespace {

// Null for no host or another bar, which the callers turn into 0, false or no action.
ScrollBarState* StateOf(const Window& window, int32_t bar) {
    Window::Host* host = window.GetHost();
    if (host == nullptr || (bar != kSbVert && bar != kSbHorz)) return nullptr;
    return &host->bars[bar];
}

uint32_t StyleOf(int32_t bar) {
    return bar == kSbVert ? kWsVScroll : kWsHScroll;
}

// Counted in 64 bits, since a full int32_t range overflows 32. With 0 .. 100 there are 101 items:
// a page of 100 can still scroll, one of 101 can't.
bool CanScroll(const ScrollInfo& s) {
    const int64_t items = int64_t{s.max} - s.min + 1;
    return s.page == 0 ? s.max > s.min : s.page < items;
}

void ShowBar(Window& window, int32_t bar, bool show) {
    const bool shown = (window.GetStyle() & StyleOf(bar)) != 0;
    // A style change can send kWmSize, whose handler may set the bar again; stopping here keeps a
    // repeat of the same setting from starting another round.
    if (shown == show) return;
    window.ModifyStyle(show ? 0 : StyleOf(bar), show ? StyleOf(bar) : 0);
}

void Sync(const Window& window) {
    if (WindowWidget* widget = window.GetHost() ? window.GetHost()->widget : nullptr) {
        widget->SyncScrollBars();
    }
}

}  // namespace

int32_t SetScrollInfo(Window& window, int32_t bar, const ScrollInfo& info, bool) {
    ScrollBarState* state = StateOf(window, bar);
    if (state == nullptr) return 0;
    ScrollInfo& s = state->info;
    if (info.mask & kSifRange) {
        s.min = info.min;
        s.max = std::max(info.min, info.max);
    }
    if (info.mask & kSifPage) s.page = info.page;
    if (info.mask & kSifPos) s.pos = info.pos;
    const int64_t items = int64_t{s.max} - s.min + 1;
    s.page = static_cast<uint32_t>(std::min<int64_t>(s.page, items));
    // The page is at most the item count by now, so last is never below min, as clamp needs. For 0
    // .. 100 and a page of 10, last is 91 and a position of 95 becomes 91.
    const int64_t last = int64_t{s.max} - std::max<int64_t>(int64_t{s.page} - 1, 0);
    s.pos = static_cast<int32_t>(std::clamp<int64_t>(s.pos, s.min, last));
    // Taken before ShowBar, so the caller gets the position this call set even if a handler sets
    // another.
    const int32_t pos = s.pos;
    if (info.mask & (kSifRange | kSifPage)) {
        const bool keep = (info.mask & kSifDisableNoScroll) != 0;
        state->disabled = keep && !CanScroll(s);
        // The style change may send kWmSize, whose handler may set the bar
        // again; what it sets stands.
        ShowBar(window, bar, keep || CanScroll(s));
    }
    Sync(window);
    return pos;
}

bool GetScrollInfo(const Window& window, int32_t bar, ScrollInfo& info) {
    const ScrollBarState* state = StateOf(window, bar);
    if (state == nullptr) return false;
    const ScrollInfo& s = state->info;
    if (info.mask & kSifRange) {
        info.min = s.min;
        info.max = s.max;
    }
    if (info.mask & kSifPage) info.page = s.page;
    if (info.mask & kSifPos) info.pos = s.pos;
    if (info.mask & kSifTrackPos) info.trackPos = state->tracking ? s.trackPos : s.pos;
    return true;
}

int32_t SetScrollPos(Window& window, int32_t bar, int32_t pos, bool redraw) {
    const int32_t previous = GetScrollPos(window, bar);
    ScrollInfo info;
    info.mask = kSifPos;
    info.pos = pos;
    SetScrollInfo(window, bar, info, redraw);
    return previous;
}

int32_t GetScrollPos(const Window& window, int32_t bar) {
    const ScrollBarState* state = StateOf(window, bar);
    return state ? state->info.pos : 0;
}

void SetScrollRange(Window& window, int32_t bar, int32_t min, int32_t max, bool redraw) {
    ScrollInfo info;
    info.mask = kSifRange;
    info.min = min;
    info.max = max;
    SetScrollInfo(window, bar, info, redraw);
}

void ShowScrollBar(Window& window, int32_t bar, bool show) {
    if (StateOf(window, bar) == nullptr) return;
    ShowBar(window, bar, show);
    Sync(window);
}

void DispatchScroll(Window& window, int32_t bar, uint32_t code, int32_t trackPos) {
    ScrollBarState* state = StateOf(window, bar);
    if (state == nullptr) return;
    const bool thumb = code == kSbThumbTrack || code == kSbThumbPosition;
    if (thumb) {
        // Set before the send, so that a handler asking GetScrollInfo for kSifTrackPos gets this
        // thumb position.
        state->tracking = true;
        state->info.trackPos = trackPos;
    }
    const WindowHandle handle = window.GetHandle();
    SendMessage(handle, bar == kSbVert ? kWmVScroll : kWmHScroll,
                MakeScrollParam(code, thumb ? trackPos : 0), 0);
    // The drag ends with the thumb's position; the handler may have taken
    // the window (and the state) with it.
    if ((code == kSbThumbPosition || code == kSbEndScroll) && IsWindow(handle)) {
        state->tracking = false;
    }
}

}  // namespace platform::ui
