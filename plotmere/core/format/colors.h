#pragma once

#include "platform/ui/gdi/color_ref.h"

// Red, green and blue each multiplied by the factor and truncated, keeping
// the low 8 bits of each (no clamping: the seasonality heat map relies on
// factors of 0..1). A channel that is no number becomes 0.
platform::ui::COLORREF ScaleColor(platform::ui::COLORREF color, double factor);
