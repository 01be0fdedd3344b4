#pragma once

#include <cmath>
#include <cstdint>

#include "platform/ui/gdi/gdi_types.h"
#include "plotmere/core/series/no_value.h"

namespace platform::ui {
class DeviceContext;
}
class CChartData;
class CPriceScaleWnd;
class CTimeScale;
class CValueScale;

namespace plot {

// Where a study output is painted: the pane's device context and client
// rectangle, the scale window and the study's own value scale that map a value
// to y, the chart's time scale that places the bars, and the chart record with
// its chart type, bar spacing and bar thickness. Nothing here is owned; the
// context lives for one paint.
struct PlotContext {
    platform::ui::DeviceContext& dc;
    platform::ui::Rect rect;
    const CPriceScaleWnd& scaleWnd;
    const CValueScale& valueScale;
    const CTimeScale& timeScale;
    const CChartData& chart;

    // The pane y of a value on the study's scale; always a drawable int, even
    // for a value far outside the range.
    int32_t ValueToY(double value) const;
    // Bars sit by their own widths (the chart type Equivolume).
    bool IsEquivolume() const;
    // At least 1, as the time scale places bars: a damaged chart record could
    // hold 0 or less.
    int32_t Spacing() const;
    // Within 1 to the widest the time scale sets, for the same reason: bars
    // and pens of a damaged thickness would cover the pane many times over.
    int32_t Thickness() const;
};

// Whether a value is drawn: not the missing-value marker, and finite (a
// script can hand out infinities and NaNs, which have no place on a scale).
inline bool IsPlottable(double value) {
    return !IsNoValue(value) && std::isfinite(value);
}

}  // namespace plot
