#pragma once

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/charts/plot/plot_context.h"

class CSeriesView;

namespace plot {

// Shades where the series leaves the band between two levels: each pixel
// column whose value lies above the upper level gets a vertical line in the
// up colour from the value down to the upper level, each whose value lies
// below the lower level one in the down colour from the lower level to the
// value. Between two drawn values (gaps bridged) the value of every pixel
// column is interpolated linearly, so a series crossing both levels between
// two bars is shaded column by column by where each value lies. Two values
// on one pixel column shade it once, with the newer value. The lines leave
// out their end points, as every line does.
void DrawShaded(const PlotContext& ctx, const CSeriesView& series, platform::ui::COLORREF upColor,
                platform::ui::COLORREF downColor, double upper, double lower);

}  // namespace plot
