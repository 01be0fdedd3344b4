/*
 * Draws levels that span the pane at fixed values: a plain line, a styled line with markers, and
 * an inverted band. Each routine rejects values that cannot be plotted before it maps them to rows
 * or creates a pen or brush.
 */
#include "plotmere/charts/plot/plot_levels.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/gdi/device_context.h"
#include "plotmere/core_ui/styles/chart_pen.h"
#include "plotmere/core_ui/styles/fill_brush.h"
#include "plotmere/core_ui/styles/plot_style.h"

namespace ui = platform::ui;

namespace plot {
namespace {

constexpr int32_t kLevelsSolidFill = 0;

void AcrossRect(const PlotContext& ctx, int32_t y) {
    ctx.dc.MoveTo(ctx.rect.left, y);
    // The right edge itself is not painted, since LineTo stops one pixel short; the line fills the
    // columns from left to right - 1.
    ctx.dc.LineTo(ctx.rect.right, y);
}

}  // namespace

void DrawLevelLine(const PlotContext& ctx, double value, ui::COLORREF color, int32_t width) {
    if (color == ui::kColorNone || !IsPlottable(value)) return;
    const CChartPen pen(ctx.dc, ui::kPsSolid, width, color);
    AcrossRect(ctx, ctx.ValueToY(value));
}

void DrawHorizontalLevel(const PlotContext& ctx, double value, const CPlotStyle& style) {
    if (!IsPlottable(value)) return;
    const int32_t y = ctx.ValueToY(value);
    // Only the line depends on the pen style; the markers below are drawn even without it.
    if (style.m_penStyle != ui::kPsNull) {
        const CChartPen pen(ctx.dc, style.m_penStyle, style.m_penWidth, style.m_penColor);
        AcrossRect(ctx, y);
    }
    const MarkerProc marker = style.GetMarkerProc();
    if (marker == nullptr) return;
    // The wider type keeps the last subtraction from overflowing when the left edge is near the
    // lowest int32_t. For a rectangle from 0 to 300 and a spacing of 8, markers fall on 300, 292
    // and so on down to 4.
    for (int64_t x = ctx.rect.right; x >= ctx.rect.left; x -= ctx.Spacing()) {
        marker(ctx.dc, static_cast<int32_t>(x), y, style.m_markerSize, style.m_markerColor);
    }
}

void DrawLevelBand(const PlotContext& ctx, double lower, double upper, ui::COLORREF color) {
    if (color == ui::kColorNone || !IsPlottable(lower) || !IsPlottable(upper)) return;
    const int32_t upperY = ctx.ValueToY(upper);
    const int32_t lowerY = ctx.ValueToY(lower);
    const CChartBrush brush(ctx.dc, kLevelsSolidFill, color);
    // Which level is higher on screen depends on the scale's direction, so the smaller row is the
    // top. Rows 40 and 60 give a height of 21.
    ctx.dc.PatBlt(ctx.rect.left, std::min(upperY, lowerY), ctx.rect.Width(),
                  std::abs(upperY - lowerY) + 1, ui::kPatInvert);
}

}  // namespace plot
