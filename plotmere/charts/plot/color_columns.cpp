/*
 * Paints coloured columns behind a study, one for each visible bar whose value stands for a
 * colour. One routine reads the colour from the value itself and the half of the pane from its
 * sign; the other looks the colour up in a table and fills the full height.
 */
#include "plotmere/charts/plot/color_columns.h"

#include <cmath>

#include "platform/ui/gdi/device_context.h"
#include "plotmere/charts/plot/bar_colors.h"
#include "plotmere/charts/plot/bar_placement.h"

namespace ui = platform::ui;

namespace plot {

void DrawColorColumns(const PlotContext& ctx, const CSeriesView& colors) {
    const int32_t zero = ctx.ValueToY(0);
    ForEachVisibleBar(ctx, colors, Walk::kNewestFirst, [&](const BarPlacement& at, double value) {
        // The sign only picks the half, so it is dropped for the lookup: -255 is colour 255 below
        // the zero line.
        const auto color = ColorOfValue(std::fabs(value));
        if (!color) return;
        const bool above = value >= 0;
        ctx.dc.FillSolidRect({at.ColumnLeft(), above ? ctx.rect.top : zero, at.ColumnRight(),
                              above ? zero : ctx.rect.bottom},
                             *color);
    });
}

void DrawIndexedBackground(const PlotContext& ctx, const CSeriesView& indexes,
                           std::span<const ui::COLORREF> table) {
    const auto size = static_cast<double>(table.size());
    ForEachVisibleBar(ctx, indexes, Walk::kNewestFirst, [&](const BarPlacement& at, double value) {
        // The range is checked as a double before the cast, since casting a negative or huge value
        // to size_t is undefined. With three colours, 2.7 takes entry 2, while 3 and -0.5 draw
        // nothing.
        if (!IsPlottable(value) || value < 0 || value >= size) return;
        ctx.dc.FillSolidRect({at.ColumnLeft(), ctx.rect.top, at.ColumnRight(), ctx.rect.bottom},
                             table[static_cast<size_t>(value)]);
    });
}

}  // namespace plot
