#pragma once

#include <optional>

#include "platform/ui/gdi/gdi_types.h"
#include "platform/ui/gdi/region.h"
#include "platform/ui/window_handle.h"

namespace platform::ui {

// Invalidating a window from any thread. A data feed's thread may ask for a
// cell to be repainted; the window lives on the interface thread, so the
// request waits in a table of its own, joined with any others for the same
// window, and one notice is posted to bring it over (message_queue.h).

// Adds rect (client coordinates; nullopt for the whole client area) to the
// window's update rectangle, erased first when asked. On the interface
// thread it happens at once. False when there is no such window. Requests
// join as a region: cells far apart stay apart.
bool InvalidateRect(WindowHandle window, const std::optional<Rect>& rect, bool erase);
// Adds every rectangle of the region (client coordinates), as one request.
bool InvalidateRgn(WindowHandle window, const Region& region, bool erase);

// The window's side. The notice the stand-in posts; Window takes it itself
// and never hands it to WindowProc.
inline constexpr uint32_t kWmPendingUpdate = 0x03F0;

struct PendingUpdate {
    bool whole = false;
    Region region;
    bool erase = false;
};

// What other threads asked for the window since it last took it.
std::optional<PendingUpdate> TakePendingUpdateOf(WindowHandle window);
// A destroyed window's requests go.
void DiscardPendingUpdate(WindowHandle window);

}  // namespace platform::ui
