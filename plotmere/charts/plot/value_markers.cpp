/*
 * Runs the style's marker procedure at each visible bar with a plottable value, passing the bar's
 * own colour or else the marker colour.
 */
#include "plotmere/charts/plot/value_markers.h"

#include "plotmere/charts/plot/bar_colors.h"
#include "plotmere/charts/plot/bar_placement.h"

namespace plot {

void DrawValueMarkers(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style) {
    const MarkerProc marker = style.GetMarkerProc();
    // A style without a marker ends here, before the walk.
    if (marker == nullptr) return;
    ForEachVisibleBar(ctx, series, Walk::kNewestFirst, [&](const BarPlacement& at, double value) {
        if (!IsPlottable(value)) return;
        marker(ctx.dc, at.X(), ctx.ValueToY(value), style.m_markerSize,
               BarColor(style, at.Bar(), style.m_markerColor));
    });
}

}  // namespace plot
