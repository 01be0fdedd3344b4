#pragma once

#include "plotmere/charts/plot/plot_context.h"

class CPlotStyle;
class CSeriesView;

namespace plot {

// The style's marker at every drawn value of the series on screen, in the
// bar's own colour where the style colours its bars, else in the marker
// colour. Nothing for marker type 0 (or an unknown type).
void DrawValueMarkers(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style);

}  // namespace plot
