/*
 * Fills the area between two series one pixel column at a time. Bars are walked from newest to
 * oldest, and each bar with both values first fills the columns between itself and the bar filled
 * before it, then its own. The previous bar's column and edges are carried from one step to the
 * next for this.
 */
#include "plotmere/charts/plot/filled_channel.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/gdi/device_context.h"
#include "plotmere/charts/plot/bar_placement.h"
#include "plotmere/core_ui/styles/chart_pen.h"

namespace ui = platform::ui;

namespace plot {
namespace {

// Halves go up for negative rows too: -2.5 becomes -2, where std::round would give -3. Edges above
// the pane's top thus round the same way as those inside it.
int32_t RoundHalfUp(double y) {
    return static_cast<int32_t>(std::floor(y + 0.5));
}

}  // namespace

void DrawFilledChannel(const PlotContext& ctx, const CSeriesView& upper, const CSeriesView& lower,
                       ui::COLORREF color) {
    const CChartPen pen(ctx.dc, ui::kPsSolid, 1, color);
    auto fillColumn = [&](int32_t x, int32_t top, int32_t bottom) {
        ctx.dc.MoveTo(x, std::min(top, bottom));
        // LineTo leaves out its end pixel, so one is added to cover the bottom row; equal edges
        // still paint one pixel.
        ctx.dc.LineTo(x, std::max(top, bottom) + 1);
    };
    // The last bar filled, to interpolate from; none after a break.
    bool joined = false;
    int32_t previousX = 0;
    int32_t previousTop = 0;
    int32_t previousBottom = 0;
    ForEachVisibleBar(ctx, upper, Walk::kNewestFirst, [&](const BarPlacement& at, double high) {
        const double low = lower.GetValue(at.Bar());
        if (!IsPlottable(high) || !IsPlottable(low)) {
            joined = false;
            return;
        }
        const int32_t x = at.X();
        const int32_t top = ctx.ValueToY(high);
        const int32_t bottom = ctx.ValueToY(low);
        if (joined) {
            // Kept as a double so that t is a fraction. From x 10 to x 6, column 9 has t = 0.25,
            // and a top going from row 20 to 40 is at 25 there. Two bars on one column skip the
            // loop, so nothing is divided by zero.
            const double columns = previousX - x;
            for (int32_t c = previousX - 1; c > x; --c) {
                const double t = (previousX - c) / columns;
                fillColumn(c, RoundHalfUp(previousTop + (top - previousTop) * t),
                           RoundHalfUp(previousBottom + (bottom - previousBottom) * t));
            }
        }
        fillColumn(x, top, bottom);
        joined = true;
        previousX = x;
        previousTop = top;
        previousBottom = bottom;
    });
}

}  // namespace plot
