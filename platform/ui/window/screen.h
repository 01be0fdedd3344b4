#pragma once

#include <cstdint>

#include "platform/ui/gdi/gdi_types.h"

namespace platform::ui {

// The mouse pointer's height on screen (SM_CYCURSOR), for placing a window
// below it.
inline constexpr int32_t kCursorHeight = 32;

// Where the mouse pointer is, in screen coordinates.
Point GetCursorPos();

// The area for windows (without the desktop's panels) of the screen that
// holds the point, else of the screen nearest to it; without any screen the
// rectangle (0, 0, 800, 600).
Rect WorkAreaNearest(Point screen);

}  // namespace platform::ui
