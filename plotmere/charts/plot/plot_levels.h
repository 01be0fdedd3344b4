#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/charts/plot/plot_context.h"

class CPlotStyle;

namespace plot {

// One horizontal line across the pane's rectangle at the value, in a solid
// pen of the width and colour. Nothing for colour -1 (kColorNone) or a value
// that is missing or not finite.
void DrawLevelLine(const PlotContext& ctx, double value, platform::ui::COLORREF color,
                   int32_t width);

// A horizontal line across the rectangle at the value in the style's pen
// (none for pen style 5), then the style's markers along it in the marker
// colour, one every bar spacing from the rectangle's right edge leftwards to
// its left edge. Nothing for a value that is missing or not finite.
void DrawHorizontalLevel(const PlotContext& ctx, double value, const CPlotStyle& style);

// The band between two values, both levels' rows included, across the
// pane's rectangle in a solid brush of the colour, combined with what is
// drawn by exclusive or: drawing the same band twice gives the pane back.
// Nothing for colour -1 or a level that is missing or not finite.
void DrawLevelBand(const PlotContext& ctx, double lower, double upper,
                   platform::ui::COLORREF color);

}  // namespace plot
