#include "plotmere/charts/plot/season_cells.h"

#include "platform/ui/gdi/device_context.h"
#include "plotmere/charts/plot/bar_colors.h"
#include "plotmere/charts/plot/bar_placement.h"

namespace plot {

void DrawSeasonCells(const PlotContext& ctx, const CSeriesView& values, const CSeriesView& colors,
                     const CellRow& row) {
    if (row.height <= 0 || (row.level && !IsPlottable(*row.level))) return;
    const std::optional<int32_t> levelY =
        row.level ? std::optional<int32_t>(ctx.ValueToY(*row.level)) : std::nullopt;
    ForEachVisibleBar(ctx, values, Walk::kNewestFirst, [&](const BarPlacement& at, double value) {
        if (!IsPlottable(value)) return;
        const auto color = ColorOfValue(colors.GetValue(at.Bar()));
        if (!color) return;
        const int32_t top = (levelY ? *levelY : ctx.ValueToY(value)) + row.offset;
        ctx.dc.FillSolidRect({at.ColumnLeft(), top, at.ColumnRight(), top + row.height}, *color);
    });
}

}  // namespace plot
