#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/charts/plot/plot_context.h"

class CSeriesView;

namespace plot {

// The routines that paint a chart's prices. Each walks the visible bars from
// the newest leftwards, as every plot routine does, and draws a bar only where
// every series it needs has a value; y is the price study's scale, t the
// chart's bar thickness. Shapes run from the higher price's row through the
// lower price's, whichever way up the scale is.

// OHLC bars in one solid brush, three rectangles a bar: the high-low bar t
// wide from x - t/2; the open tick, t by t, left of it (from x - t - t/2) and
// the close tick right of it (from x + t - t/2), t + 1 wide, one pixel wider
// than the open tick, as the charts have always drawn it; each tick centred
// (t/2 above) on its price's row.
void DrawOhlcBars(const PlotContext& ctx, const CSeriesView& open, const CSeriesView& high,
                  const CSeriesView& low, const CSeriesView& close, platform::ui::COLORREF color);

// The series as a line in a solid pen of the width, broken where a value is
// missing. Nothing for colour -1.
void DrawPriceLine(const PlotContext& ctx, const CSeriesView& series, platform::ui::COLORREF color,
                   int32_t width);

// The body colours of a candle by its direction, and its outline and wick.
struct CandleColors {
    platform::ui::COLORREF rising = 0;
    platform::ui::COLORREF falling = 0;
    platform::ui::COLORREF outline = 0;
};

// Candlesticks with a half-width w of t, at least 2: a wick in a solid
// one-pixel outline pen from the high's row through the low's at x, then the
// body from x - w to x + w (2w + 1 pixels, so five at thickness 0 or 1)
// between the open's and the close's rows, outlined and filled with the
// falling colour where the open is above the close in price, else the rising
// colour. The price decides, not the screen, so an inverted scale keeps the
// colours.
void DrawCandlesticks(const PlotContext& ctx, const CSeriesView& open, const CSeriesView& high,
                      const CSeriesView& low, const CSeriesView& close, const CandleColors& colors);

// Candlesticks of the Heikin-Ashi series, then a tick in the outline pen at
// the real close from x to x + w (the end left out). A bar needs all five
// values.
void DrawHeikinAshi(const PlotContext& ctx, const CSeriesView& haOpen, const CSeriesView& haHigh,
                    const CSeriesView& haLow, const CSeriesView& haClose, const CSeriesView& close,
                    const CandleColors& colors);

struct EquivolumeColors {
    platform::ui::COLORREF upper = 0;
    platform::ui::COLORREF lower = 0;
    platform::ui::COLORREF outline = 0;
};

// Equivolume boxes, each bar as wide as its own width on the time scale (the
// bar spacing outside Equivolume) and one pixel wider still, so that its
// right edge overlaps the next box's left edge; in a solid one-pixel outline
// pen, the upper box from the high's row through the close's in the upper
// colour, the lower box from the close's through the low's in the lower colour.
void DrawEquivolume(const PlotContext& ctx, const CSeriesView& high, const CSeriesView& low,
                    const CSeriesView& close, const EquivolumeColors& colors);

}  // namespace plot
