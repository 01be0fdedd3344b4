#include "plotmere/charts/plot/season_cells.h"

#include "platform/ui/gdi/device_context.h"
#include "plotmere/charts/plot/bar_colors.h"
#include "plotmere/charts/plot/bar_placement.h"

namespace plot {

void DrawSeasonCells(const PlotContext& ctx, const CSeriesView& values, const CSeriesView& colors,
                     const CellRow& row) {
    if (row.height <= 0 || (row.level && !IsPlottable(*row.level))) return;
    // A flag and a plain int rather than an optional: some builds' flow
    // analysis takes the optional's value for unset inside the lambda.
    const bool atLevel = row.level.has_value();
    const int32_t levelY = atLevel ? ctx.ValueToY(*row.level) : 0;
    ForEachVisibleBar(ctx, values, Walk::kNewestFirst, [&](const BarPlacement& at, double value) {
        if (!IsPlottable(value)) return;
        const auto color = ColorOfValue(colors.GetValue(at.Bar()));
        if (!color) return;
        const int32_t top = (atLevel ? levelY : ctx.ValueToY(value)) + row.offset;
        ctx.dc.FillSolidRect({at.ColumnLeft(), top, at.ColumnRight(), top + row.height}, *color);
    });
}

}  // namespace plot
