/*
 * Answers what the drawing routines ask about the scale and bar sizes, reading the scale window
 * and the chart record afresh on each call.
 */
#include "plotmere/charts/plot/plot_context.h"

#include <algorithm>

#include "plotmere/charts/scales/price_scale_wnd.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

namespace plot {

int32_t PlotContext::ValueToY(double value) const {
    return scaleWnd.ValueToY(&valueScale, value);
}

bool PlotContext::IsEquivolume() const {
    return chart.chartType == CChartData::kEquivolume;
}

int32_t PlotContext::Spacing() const {
    // DrawHorizontalLevel steps its markers by this value, so a 0 here would keep its loop from
    // ending.
    return std::max(1, chart.barSpacing);
}

int32_t PlotContext::Thickness() const {
    return std::clamp(chart.barThickness, 1, CTimeScale::kMaxThickness);
}

}  // namespace plot
