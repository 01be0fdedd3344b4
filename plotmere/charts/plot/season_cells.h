#pragma once

#include <cstdint>
#include <optional>

#include "plotmere/charts/plot/plot_context.h"

class CSeriesView;

namespace plot {

// Where the cells of one row sit: their top `offset` pixels below the
// anchor's y (above it when negative), `height` pixels tall. The anchor is a
// fixed level on the study's scale (a heat map around 50) or, without one,
// each bar's own value of the position series (zones along a seasonal line).
struct CellRow {
    std::optional<double> level;
    int32_t offset = 0;
    int32_t height = 1;
};

// Coloured cells: at every visible bar where `values` has a value and
// `colors` holds a colour (a COLORREF as a value), a cell of the row over
// the bar's column (as DrawColumns places it, each bar its own width in
// Equivolume), filled opaquely with that colour. A colour value that is no
// colour draws nothing; so does a height of 0 or less.
void DrawSeasonCells(const PlotContext& ctx, const CSeriesView& values, const CSeriesView& colors,
                     const CellRow& row);

}  // namespace plot
