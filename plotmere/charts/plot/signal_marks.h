#pragma once

#include <array>
#include <cstdint>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/charts/plot/plot_context.h"

class CSeriesView;

namespace plot {

// Pivot marks along the pane's edges: a triangle of size 7 (the triangle
// marker's shape) d pixels below the pane's top at every visible bar where
// the upper series has a value, and d pixels above its bottom at every bar
// where the lower series has one. The last `recent` bars of each series take
// the recent colour (their pivots are not confirmed yet), older bars the
// older colour.
void DrawSignalMarks(const PlotContext& ctx, const CSeriesView& upper, const CSeriesView& lower,
                     platform::ui::COLORREF older, platform::ui::COLORREF recent,
                     int32_t recentBars, int32_t inset);

// The bits of a divergence flag word that DrawSignalFlags draws.
enum SignalFlag : int32_t {
    kSignalBearish = 0x01,  // a full-height line in pen 0
    kSignalBullish = 0x02,  // a full-height line in pen 1
    kSignalStartA = 0x04,   // the newer end of a segment along series A (pen 2)
    kSignalEndA = 0x08,     // its older end
    kSignalStartB = 0x10,   // the newer end of a segment along series B (pen 3)
    kSignalEndB = 0x20,     // its older end
};

// Divergences drawn from a flag series: at each visible bar, bit 1 and bit 2
// each draw a vertical line over the pane's full height; a segment along
// series A joins the bar flagged 4 (at A's value there) to the next older bar
// flagged 8, one along series B the bars flagged 0x10 and 0x20. Four solid
// pens of the width, in the colours in the order of the bits above. A segment
// with an end beyond the visible bars is still drawn, as is one crossing them
// all; one with an end where its series has no value is left out. A flag value
// that is missing, negative or not finite flags nothing.
void DrawSignalFlags(const PlotContext& ctx, const CSeriesView& flags, const CSeriesView& alongA,
                     const CSeriesView& alongB, const std::array<platform::ui::COLORREF, 4>& colors,
                     int32_t width);

}  // namespace plot
