#pragma once

#include <cstdint>

#include "platform/ui/gdi/bitmap.h"
#include "platform/ui/gdi/device_context.h"

namespace platform::ui {

// Draws the icon with its top-left corner at (x, y), leaving its transparent
// (kColorNone) pixels as they were.
void DrawIcon(DeviceContext& dc, int32_t x, int32_t y, const Bitmap& icon);

}  // namespace platform::ui
