/*
 * Paints prices as OHLC bars, a line, candles or Equivolume boxes. Apart from the line, which goes
 * to DrawLine as a plot style, each shape is drawn by a callback that ForEachVisibleBar runs along
 * the close series. The callback reads the other series at the same bar, drops the bar if a value
 * is not plottable, and turns price pairs into pixel rows through ValueToY and Between. Pens and
 * brushes are made before the walk and serve for the whole of it.
 */
#include "plotmere/charts/plot/price_bars.h"

#include <algorithm>

#include "platform/ui/gdi/device_context.h"
#include "plotmere/charts/plot/bar_placement.h"
#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/charts/plot/selection_switch.h"
#include "plotmere/core_ui/styles/chart_pen.h"
#include "plotmere/core_ui/styles/fill_brush.h"
#include "plotmere/core_ui/styles/plot_style.h"

namespace ui = platform::ui;

namespace plot {
namespace {

constexpr int32_t kPriceBarsSolidFill = 0;
constexpr size_t kRising = 0;
constexpr size_t kFalling = 1;

// The rows from one price's y through another's, the lower row included.
struct Rows {
    int32_t top;
    int32_t bottom;  // outside
};

Rows Between(int32_t y1, int32_t y2) {
    // The added 1 puts bottom just outside, as LineTo and Rectangle leave out their end, so the
    // lower row is still painted: y 52 and 40 give 40 and 53, and two equal prices still give one
    // row.
    return {std::min(y1, y2), std::max(y1, y2) + 1};
}

bool AllPlottable(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), IsPlottable);
}

// The candles of DrawCandlesticks, with the real close's tick when given.
void DrawCandles(const PlotContext& ctx, const CSeriesView& open, const CSeriesView& high,
                 const CSeriesView& low, const CSeriesView& close, const CSeriesView* realClose,
                 const CandleColors& colors) {
    const int32_t w = std::max(ctx.Thickness(), 2);
    const CChartPen pen(ctx.dc, ui::kPsSolid, 1, colors.outline);
    // The order must match kRising and kFalling, which index this array.
    BrushSwitch<2> brushes(ctx.dc,
                           {ui::Brush::Solid(colors.rising), ui::Brush::Solid(colors.falling)});
    ForEachVisibleBar(ctx, close, Walk::kNewestFirst, [&](const BarPlacement& at, double c) {
        const int32_t bar = at.Bar();
        const double o = open.GetValue(bar);
        const double h = high.GetValue(bar);
        const double l = low.GetValue(bar);
        // Without a real close the tick borrows c, so one check of five values serves both kinds
        // of candle.
        const double tick = realClose ? realClose->GetValue(bar) : c;
        if (!AllPlottable({o, h, l, c, tick})) return;
        const int32_t x = at.X();
        const Rows wick = Between(ctx.ValueToY(h), ctx.ValueToY(l));
        // The wick goes first because the filled body then covers its middle part.
        ctx.dc.MoveTo(x, wick.top);
        ctx.dc.LineTo(x, wick.bottom);
        // Equal open and close count as rising.
        brushes.Use(o > c ? kFalling : kRising);
        const Rows body = Between(ctx.ValueToY(o), ctx.ValueToY(c));
        // Rectangle leaves out its right edge, hence the 1: at x 100 with w 2 the body covers 98
        // to 102.
        ctx.dc.Rectangle(x - w, body.top, x + w + 1, body.bottom);
        if (realClose == nullptr) return;
        const int32_t y = ctx.ValueToY(tick);
        ctx.dc.MoveTo(x, y);
        ctx.dc.LineTo(x + w, y);
    });
}

}  // namespace

void DrawOhlcBars(const PlotContext& ctx, const CSeriesView& open, const CSeriesView& high,
                  const CSeriesView& low, const CSeriesView& close, ui::COLORREF color) {
    const int32_t t = ctx.Thickness();
    // Halving drops the remainder. With t 3 and x 100, half is 1: the bar covers 99 to 101, the
    // open tick 96 to 98 and the close tick 102 to 105, so the ticks touch the bar without
    // overlapping it.
    const int32_t half = t / 2;
    const CChartBrush brush(ctx.dc, kPriceBarsSolidFill, color);
    ForEachVisibleBar(ctx, close, Walk::kNewestFirst, [&](const BarPlacement& at, double c) {
        const int32_t bar = at.Bar();
        const double o = open.GetValue(bar);
        const double h = high.GetValue(bar);
        const double l = low.GetValue(bar);
        if (!AllPlottable({o, h, l, c})) return;
        const int32_t x = at.X();
        const Rows range = Between(ctx.ValueToY(h), ctx.ValueToY(l));
        ctx.dc.PatBlt(x - half, range.top, t, range.bottom - range.top, ui::kPatCopy);
        ctx.dc.PatBlt(x - t - half, ctx.ValueToY(o) - half, t, t, ui::kPatCopy);
        ctx.dc.PatBlt(x + t - half, ctx.ValueToY(c) - half, t + 1, t, ui::kPatCopy);
    });
}

void DrawPriceLine(const PlotContext& ctx, const CSeriesView& series, ui::COLORREF color,
                   int32_t width) {
    if (color == ui::kColorNone) return;
    CPlotStyle line;
    line.m_penStyle = ui::kPsSolid;
    line.m_penWidth = width;
    line.m_penColor = color;
    DrawLine(ctx, series, line);
}

void DrawCandlesticks(const PlotContext& ctx, const CSeriesView& open, const CSeriesView& high,
                      const CSeriesView& low, const CSeriesView& close,
                      const CandleColors& colors) {
    DrawCandles(ctx, open, high, low, close, nullptr, colors);
}

void DrawHeikinAshi(const PlotContext& ctx, const CSeriesView& haOpen, const CSeriesView& haHigh,
                    const CSeriesView& haLow, const CSeriesView& haClose, const CSeriesView& close,
                    const CandleColors& colors) {
    // The direction, and so the body colour, comes from the Heikin-Ashi open and close; the real
    // close adds just the tick.
    DrawCandles(ctx, haOpen, haHigh, haLow, haClose, &close, colors);
}

void DrawEquivolume(const PlotContext& ctx, const CSeriesView& high, const CSeriesView& low,
                    const CSeriesView& close, const EquivolumeColors& colors) {
    constexpr size_t kUpper = 0;
    constexpr size_t kLower = 1;
    const CChartPen pen(ctx.dc, ui::kPsSolid, 1, colors.outline);
    BrushSwitch<2> brushes(ctx.dc,
                           {ui::Brush::Solid(colors.upper), ui::Brush::Solid(colors.lower)});
    ForEachVisibleBar(ctx, close, Walk::kNewestFirst, [&](const BarPlacement& at, double c) {
        const double h = high.GetValue(at.Bar());
        const double l = low.GetValue(at.Bar());
        if (!AllPlottable({h, l, c})) return;
        const int32_t left = at.ColumnLeft();
        const int32_t right = at.ColumnRight() + 1;
        const int32_t closeY = ctx.ValueToY(c);
        const Rows upper = Between(ctx.ValueToY(h), closeY);
        // Both boxes take in the close's row, so they meet without a gap, and the lower one, drawn
        // second, paints over that row.
        const Rows lower = Between(closeY, ctx.ValueToY(l));
        brushes.Use(kUpper);
        ctx.dc.Rectangle(left, upper.top, right, upper.bottom);
        brushes.Use(kLower);
        ctx.dc.Rectangle(left, lower.top, right, lower.bottom);
    });
}

}  // namespace plot
