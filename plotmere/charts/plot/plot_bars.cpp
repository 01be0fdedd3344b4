/*
 * Draws a series as filled bars, either from the zero line at the chart's bar thickness or from
 * the value down to the pane's bottom at the full width of the bar's place. The histogram entry
 * points share one routine, which takes an optional style for colours by bar. Where a style is
 * passed in, its markers are drawn after the fills so that they lie on top.
 */
#include "plotmere/charts/plot/plot_bars.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/ui/gdi/device_context.h"
#include "plotmere/charts/plot/bar_colors.h"
#include "plotmere/charts/plot/bar_placement.h"
#include "plotmere/charts/plot/value_markers.h"
#include "plotmere/core_ui/styles/fill_brush.h"

namespace ui = platform::ui;

namespace plot {
namespace {

constexpr int32_t kSolidFill = 0;

// In one colour, or each bar in its own where the style (if any) colours its bars.
void DrawHistogramBars(const PlotContext& ctx, const CSeriesView& series, ui::COLORREF color,
                       const CPlotStyle* colored) {
    const int32_t zero = ctx.ValueToY(0);
    const int32_t thickness = ctx.Thickness();
    // Integer division puts the extra pixel of an even thickness on the left: 4 covers x - 2 to x
    // + 1, and 5 covers x - 2 to x + 2.
    const int32_t half = thickness / 2;
    // One colour: a brush for the call. Bar colours: each bar filled solid.
    const bool barColors = colored != nullptr && HasBarColors(*colored);
    // Declared outside the walk because the PatBlt calls below paint with this brush, and left
    // empty when each bar brings its own colour.
    std::optional<CChartBrush> brush;
    if (!barColors) brush.emplace(ctx.dc, kSolidFill, color);
    ForEachVisibleBar(ctx, series, Walk::kNewestFirst, [&](const BarPlacement& at, double value) {
        if (!IsPlottable(value)) return;
        const int32_t y = ctx.ValueToY(value);
        const int32_t left = at.X() - half;
        const int32_t top = std::min(y, zero);
        // The one added pixel makes both end rows count. With zero on row 100, a value on row 90
        // gives top 90 and height 11, rows 90 to 100; a value on row 110 gives top 100 and the
        // same height.
        const int32_t height = std::abs(y - zero) + 1;
        if (barColors) {
            ctx.dc.FillSolidRect({left, top, left + thickness, top + height},
                                 BarColor(*colored, at.Bar(), color));
        } else {
            ctx.dc.PatBlt(left, top, thickness, height, ui::kPatCopy);
        }
    });
}

void DrawColumnFills(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style) {
    const int32_t bottom = ctx.rect.bottom;
    ForEachVisibleBar(ctx, series, Walk::kNewestFirst, [&](const BarPlacement& at, double value) {
        if (!IsPlottable(value)) return;
        // The width comes from the placement, so the chart's bar thickness has no effect here. The
        // pen colour is the fallback handed to BarColor.
        ctx.dc.FillSolidRect({at.ColumnLeft(), ctx.ValueToY(value), at.ColumnRight(), bottom},
                             BarColor(style, at.Bar(), style.m_penColor));
    });
}

}  // namespace

void DrawHistogram(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style) {
    DrawHistogramBars(ctx, series, style.m_penColor, &style);
    DrawValueMarkers(ctx, series, style);
}

void DrawHistogramSolid(const PlotContext& ctx, const CSeriesView& series, ui::COLORREF color) {
    // The null style turns off the colours by bar, so the whole series is painted with the one
    // brush.
    DrawHistogramBars(ctx, series, color, nullptr);
}

void DrawColumns(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style) {
    DrawColumnFills(ctx, series, style);
    DrawValueMarkers(ctx, series, style);
}

}  // namespace plot
