#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/gdi/gdi_types.h"

namespace platform::ui {

// The mouse pointer's height on screen (SM_CYCURSOR), for placing a window
// below it.
inline constexpr int32_t kCursorHeight = 32;

// One screen of the desktop, in screen coordinates: all of it, and the part
// for windows (without the desktop's panels).
struct Monitor {
    Rect area;
    Rect workArea;
    bool operator==(const Monitor&) const = default;
};

// Where the pointer is and which screens there are: the toolkit's in the
// program, a fixed layout in tests.
class ScreenService {
public:
    virtual ~ScreenService() = default;
    virtual Point GetCursorPos() const = 0;
    virtual std::vector<Monitor> GetMonitors() const = 0;
};

// Screens and a pointer that stay where a test puts them.
class FixedScreens final : public ScreenService {
public:
    Point cursor;
    std::vector<Monitor> monitors;

    Point GetCursorPos() const override { return cursor; }
    std::vector<Monitor> GetMonitors() const override { return monitors; }
};

ScreenService& GetScreenService();
// Not owned; null restores the toolkit's.
void SetScreenService(ScreenService* service);

// Where the mouse pointer is, in screen coordinates.
Point GetCursorPos();

// The work area of the screen that holds the point, else of the screen
// nearest to it (MonitorFromPoint with MONITOR_DEFAULTTONEAREST); none
// without any screen.
std::optional<Rect> MonitorWorkAreaNearest(Point screen);

// As MonitorWorkAreaNearest, but the rectangle (0, 0, 800, 600) without any
// screen.
Rect WorkAreaNearest(Point screen);

// The size of the rectangle holding every screen (SM_CXVIRTUALSCREEN,
// SM_CYVIRTUALSCREEN); 800 x 600 without any screen.
Size VirtualScreenSize();

}  // namespace platform::ui
