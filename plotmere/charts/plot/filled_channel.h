#pragma once

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/charts/plot/plot_context.h"

class CSeriesView;

namespace plot {

// Fills the channel between two series with vertical lines of a solid
// one-pixel pen in the colour: at each bar where both have a value, a line
// from the upper value's row through the lower value's row; between such a
// bar and the next one to its right, every pixel column gets its line between
// the two edges interpolated linearly (each edge rounded half up). A bar where
// either series has no value breaks the fill. On an inverted scale the lines
// run the other way and cover the same rows.
void DrawFilledChannel(const PlotContext& ctx, const CSeriesView& upper, const CSeriesView& lower,
                       platform::ui::COLORREF color);

}  // namespace plot
