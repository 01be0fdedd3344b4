#pragma once

#include <cstdint>

#include "platform/ui/gdi/gdi_types.h"

namespace dialogs {

// The pen the charts draw a style with: dashed and dotted pens of two or more
// pixels are geometric, so they keep their pattern.
platform::ui::Pen ChartPen(int32_t style, int32_t width, platform::ui::COLORREF color);

}  // namespace dialogs
