#pragma once

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/charts/plot/plot_context.h"

class CPlotStyle;
class CSeriesView;

namespace plot {

// A bar of the chart's bar thickness from the zero line to each drawn value,
// centred on the bar (x - thickness / 2) and one pixel taller than the
// distance, so a zero value still shows as a one-pixel bar on the zero line.
// In the style colour, or each bar in its own colour where the style colours
// its bars (the style colour past the end of those colours); then the
// style's markers.
void DrawHistogram(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style);

// The bars of DrawHistogram all in one colour, with no markers.
void DrawHistogramSolid(const PlotContext& ctx, const CSeriesView& series,
                        platform::ui::COLORREF color);

// A column under each drawn value, from its y down to the bottom of the pane
// (not to zero), as wide as the bar's place so that neighbours adjoin without
// gaps; coloured as the histogram; then the style's markers.
void DrawColumns(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style);

}  // namespace plot
