#pragma once

#include <span>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/charts/plot/plot_context.h"

class CSeriesView;

namespace plot {

// Trend colours as columns behind a study: each drawn value is a colour. A
// value v >= 0 fills the bar's column from the top of the pane down to the
// zero line (its row left out) in colour v; v < 0 fills from the zero line to
// the bottom of the pane in colour -v. The columns are placed as DrawColumns
// places them, each bar its own width in Equivolume. A value that is no
// colour (above 0xFFFFFF in magnitude, missing or not finite) draws nothing.
void DrawColorColumns(const PlotContext& ctx, const CSeriesView& colors);

// Zones behind a study: each visible bar's value is an index into the table,
// and the bar's column over the pane's full height is filled with that
// colour. A value outside the table (negative, too large, missing or not
// finite) draws nothing; a fraction is dropped.
void DrawIndexedBackground(const PlotContext& ctx, const CSeriesView& indexes,
                           std::span<const platform::ui::COLORREF> table);

}  // namespace plot
