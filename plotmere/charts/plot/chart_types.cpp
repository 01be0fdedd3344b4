/*
 * Draws prices in the form the chart type asks for, then writes the countdown to the bar's close
 * over them. DrawPrices stops at once when the study has not computed; otherwise DrawByChartType
 * picks one drawing routine with its theme colours, and DrawCountdown follows, so its text lies on
 * top of the bars. Everything the steps need comes in through the context and the two structs, and
 * nothing is kept between calls.
 */
#include "plotmere/charts/plot/chart_types.h"

#include <cstdio>

#include "platform/ui/gdi/device_context.h"
#include "plotmere/charts/plot/price_bars.h"
#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

namespace ui = platform::ui;

namespace plot {
namespace {

void DrawLines(const PlotContext& ctx, const PriceSeries& prices, bool closeOnly) {
    const ThemeColors& colors = ctx.chart.colors;
    const int32_t width = ctx.Thickness();
    if (!closeOnly) {
        DrawPriceLine(ctx, prices.high, colors[kColorLineHigh], width);
        DrawPriceLine(ctx, prices.low, colors[kColorLineLow], width);
    }
    DrawPriceLine(ctx, prices.close, colors[kColorLineClose], width);
}

void DrawByChartType(const PlotContext& ctx, const PriceSeries& prices,
                     const PriceDrawing& drawing) {
    const ThemeColors& colors = ctx.chart.colors;
    // Tested before the switch so that a single value a bar wins over the chart type: a pair on a
    // chart set to candles takes this path, and its open, high and low are not read.
    if (drawing.singleValue || drawing.chartType == CChartData::kCloseLine) {
        DrawLines(ctx, prices, true);
        return;
    }
    switch (drawing.chartType) {
        case CChartData::kLine:
            DrawLines(ctx, prices, false);
            return;
        case CChartData::kCandles:
            DrawCandlesticks(
                ctx, prices.open, prices.high, prices.low, prices.close,
                {colors[kColorCandleUp], colors[kColorCandleDown], colors[kColorCandleWick]});
            return;
        case CChartData::kHeikinAshi:
            DrawHeikinAshi(ctx, prices.haOpen, prices.haHigh, prices.haLow, prices.haClose,
                           prices.close,
                           {colors[kColorHeikinAshiUp], colors[kColorHeikinAshiDown],
                            colors[kColorHeikinAshiWick]});
            return;
        case CChartData::kEquivolume:
            DrawEquivolume(ctx, prices.high, prices.low, prices.close,
                           {colors[kColorEquivolumeAbove], colors[kColorEquivolumeBelow],
                            colors[kColorEquivolumeOutline]});
            return;
        // Takes in kBars, the default of PriceDrawing, and also a number none of the cases knows,
        // so an odd chart type still shows prices.
        default:
            DrawOhlcBars(ctx, prices.open, prices.high, prices.low, prices.close,
                         colors[kColorOhlcBars]);
            return;
    }
}

void DrawCountdown(const PlotContext& ctx, int32_t seconds) {
    if (seconds <= 0) return;
    char text[32];
    // Minutes are not carried into hours: 3725 seconds gives 62:05. The largest int32_t gives
    // eight digits of minutes, eleven characters in all, which fits the buffer.
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    ui::DeviceContext& dc = ctx.dc;
    // Pairs with RestoreDC(-1) below, which takes back the state saved last; an early return added
    // between the two would leak the font, colour and alignment into later drawing.
    dc.SaveDC();
    dc.SelectFont(ctx.chart.GetFont());
    dc.SetTextColor(ctx.chart.colors[kColorOhlcBars]);
    dc.SetBkMode(ui::kTransparent);
    dc.SetTextAlign(ui::kTaRight | ui::kTaBottom);
    dc.TextOut(ctx.rect.right - ctx.chart.spaceWidth, ctx.rect.bottom, text);
    dc.RestoreDC(-1);
}

}  // namespace

void DrawPrices(const PlotContext& ctx, const PriceSeries& prices, const PriceDrawing& drawing) {
    if (!drawing.computed) return;
    DrawByChartType(ctx, prices, drawing);
    DrawCountdown(ctx, drawing.countdownSeconds);
}

}  // namespace plot
