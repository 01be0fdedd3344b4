/*
 * Shades the parts of a series that lie beyond two levels with one-pixel vertical lines. The walk
 * goes from newest to oldest, interpolating a value for each pixel column between two plottable
 * bars and passing it to shade, which decides whether and in which colour to draw.
 */
#include "plotmere/charts/plot/plot_shaded.h"

#include "platform/ui/gdi/device_context.h"
#include "plotmere/charts/plot/bar_placement.h"
#include "plotmere/charts/plot/selection_switch.h"

namespace ui = platform::ui;

namespace plot {

void DrawShaded(const PlotContext& ctx, const CSeriesView& series, ui::COLORREF upColor,
                ui::COLORREF downColor, double upper, double lower) {
    constexpr size_t kUp = 0;
    constexpr size_t kDown = 1;
    PenSwitch<2> pens(ctx.dc,
                      {ui::Pen{ui::kPsSolid, 1, upColor}, ui::Pen{ui::kPsSolid, 1, downColor}});
    const int32_t upperY = ctx.ValueToY(upper);
    const int32_t lowerY = ctx.ValueToY(lower);
    auto shade = [&](int32_t x, double value) {
        // A value equal to a level gets no shading. LineTo leaves out its end pixel, so the upper
        // level's own row stays unpainted, while below the lower level the line starts on the
        // level's row.
        if (value > upper) {
            pens.Use(kUp);
            ctx.dc.MoveTo(x, ctx.ValueToY(value));
            ctx.dc.LineTo(x, upperY);
        }
        if (value < lower) {
            pens.Use(kDown);
            ctx.dc.MoveTo(x, lowerY);
            ctx.dc.LineTo(x, ctx.ValueToY(value));
        }
    };
    bool havePrevious = false;
    double previous = 0;
    int32_t previousX = 0;
    ForEachVisibleBar(ctx, series, Walk::kNewestFirst, [&](const BarPlacement& at, double value) {
        // The previous value is kept, so shading runs on across a gap.
        if (!IsPlottable(value)) return;
        const int32_t x = at.X();
        const int32_t columns = previousX - x;
        // A value on the column of the newer one (bars of no width)
        // leaves it as shaded: there is no step between them to divide by.
        if (havePrevious && columns <= 0) {
            // The newest value on a shared column is the one shaded, but the oldest becomes the
            // start for interpolating further left.
            previous = value;
            return;
        }
        if (havePrevious) {
            const double step = (value - previous) / columns;
            // Values are interpolated, not rows, so each column is tested against the levels by
            // itself. From 10 at x 20 to 2 at x 16 the step is -2, and columns 19, 18 and 17 get
            // 8, 6 and 4.
            for (int32_t c = previousX - 1; c > x; --c) shade(c, previous + step * (previousX - c));
        }
        shade(x, value);
        havePrevious = true;
        previous = value;
        previousX = x;
    });
}

}  // namespace plot
