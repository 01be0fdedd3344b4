#pragma once

#include <cstdint>

#include "plotmere/charts/plot/plot_context.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

class CSeriesView;

namespace plot {

// The price outputs a price study (or a second symbol's study) draws.
struct PriceSeries {
    const CSeriesView& open;
    const CSeriesView& high;
    const CSeriesView& low;
    const CSeriesView& close;
    const CSeriesView& haOpen;
    const CSeriesView& haHigh;
    const CSeriesView& haLow;
    const CSeriesView& haClose;
};

// What the drawing study knows of its prices.
struct PriceDrawing {
    // The chart type to draw as: the chart's own, or the one a second
    // symbol's study chose.
    int32_t chartType = CChartData::kBars;
    // The study has computed its bar 0; nothing is drawn before that.
    bool computed = false;
    // A series with a single value a bar (a pair, or a mutual fund at the
    // daily interval): drawn as its close line whatever the chart type.
    bool singleValue = false;
    // Seconds until the current intraday bar closes; 0 or less for none.
    int32_t countdownSeconds = 0;
};

// The prices by chart type, in the chart's theme colours:
//   the close line (32775) or a single-value series: the close as a line in
//     the close-line colour, the bar thickness wide;
//   Line (32774): high, then low, then close, each in its line colour and the
//     bar thickness wide, so the close lies on top where the lines cross;
//   Candle Sticks (32773), Heikin-Ashi (32777, of the Heikin-Ashi series with
//     the real close's tick), Equivolume (32776) in their colours;
//   any other type: OHLC bars in the bar colour.
// Then the countdown, "%02d:%02d" (minutes, seconds), in the chart font and
// the bar colour, right- and bottom-aligned at the pane's bottom-right corner
// the chart's margin (a space's width) in from the right edge. The device
// context's state is put back. Nothing at all until the study has computed.
void DrawPrices(const PlotContext& ctx, const PriceSeries& prices, const PriceDrawing& drawing);

}  // namespace plot
