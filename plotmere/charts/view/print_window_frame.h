#pragma once

#include "platform/ui/gdi/device_context.h"
#include "platform/ui/window/window.h"

// Draws a frame window as it looks on screen, in its own window coordinates:
// its outline, the box of its client area and its caption text.
void PrintWindowFrame(const platform::ui::Window& frame, platform::ui::DeviceContext& dc);
