#include "plotmere/charts/plot/plot_bars.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/ui/gdi/device_context.h"
#include "plotmere/charts/plot/bar_colors.h"
#include "plotmere/charts/plot/bar_placement.h"
#include "plotmere/charts/plot/value_markers.h"
#include "plotmere/core/styles/fill_brush.h"

namespace ui = platform::ui;

namespace plot {
namespace {

constexpr int32_t kSolidFill = 0;

void DrawHistogramBars(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style) {
    const int32_t zero = ctx.ValueToY(0);
    const int32_t thickness = ctx.Thickness();
    const int32_t half = thickness / 2;
    // One colour: a brush for the call. Bar colours: each bar filled solid.
    const bool barColors = HasBarColors(style);
    std::optional<CChartBrush> brush;
    if (!barColors) brush.emplace(ctx.dc, kSolidFill, style.m_penColor);
    ForEachVisibleBar(ctx, series, Walk::kNewestFirst, [&](const BarPlacement& at, double value) {
        if (!IsPlottable(value)) return;
        const int32_t y = ctx.ValueToY(value);
        const int32_t left = at.X() - half;
        const int32_t top = std::min(y, zero);
        const int32_t height = std::abs(y - zero) + 1;
        if (barColors) {
            ctx.dc.FillSolidRect({left, top, left + thickness, top + height},
                                 BarColor(style, at.Bar(), style.m_penColor));
        } else {
            ctx.dc.PatBlt(left, top, thickness, height, ui::kPatCopy);
        }
    });
}

void DrawColumnFills(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style) {
    const int32_t bottom = ctx.rect.bottom;
    ForEachVisibleBar(ctx, series, Walk::kNewestFirst, [&](const BarPlacement& at, double value) {
        if (!IsPlottable(value)) return;
        ctx.dc.FillSolidRect({at.ColumnLeft(), ctx.ValueToY(value), at.ColumnRight(), bottom},
                             BarColor(style, at.Bar(), style.m_penColor));
    });
}

}  // namespace

void DrawHistogram(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style) {
    DrawHistogramBars(ctx, series, style);
    DrawValueMarkers(ctx, series, style);
}

void DrawColumns(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style) {
    DrawColumnFills(ctx, series, style);
    DrawValueMarkers(ctx, series, style);
}

}  // namespace plot
