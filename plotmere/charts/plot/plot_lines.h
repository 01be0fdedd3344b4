#pragma once

#include "plotmere/charts/plot/plot_context.h"

class CPlotStyle;
class CSeriesView;

namespace plot {

// The series on screen as a polyline in the style's pen, from the newest
// visible bar leftwards, broken where a value is missing (or not finite);
// then the style's markers at every drawn value. The line keeps the style
// colour even where the style colours its bars; only the markers take the
// bars' colours. Pen style 5 (no line) leaves only the markers.
void DrawLine(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style);

// As DrawLine, but a missing value does not break the line: it runs on from
// the last drawn value to the next.
void DrawLineBridged(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style);

// A season's line: as DrawLine, and also broken after every bar where
// `breaks` has a value (the first bar of each new year), so one year's line
// never runs on into the year before.
void DrawSeasonLine(const PlotContext& ctx, const CSeriesView& series, const CSeriesView& breaks,
                    const CPlotStyle& style);

// The series on screen as steps, from the oldest visible bar upwards: at each
// bar a horizontal run at the previous value, then a vertical one to the new
// value; across missing values the last level runs on. Markers only where the
// value differs from the last marked one.
void DrawStair(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style);

}  // namespace plot
