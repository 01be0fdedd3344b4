#pragma once

#include <cstdint>

#include "platform/ui/gdi/gdi_types.h"

// The brush of a fill kind as boxes and plots store it: 0 solid, 1-6 hatch
// pattern kind - 1, 7 hollow. Any other kind (a damaged record) is hollow, so
// it paints nothing over the chart.
platform::ui::Brush MakeFillBrush(int32_t kind, platform::ui::COLORREF color);
