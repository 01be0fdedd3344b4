/*
 * Turns a display type number into calls to the bar, line, level and shading routines. Histogram,
 * stair and columns are complete after one call. The other types first lay down what belongs
 * behind the series, then share the line drawing after the switch, where the gaps argument chooses
 * between a broken and a bridged line.
 */
#include "plotmere/charts/plot/display_types.h"

#include "plotmere/charts/plot/plot_bars.h"
#include "plotmere/charts/plot/plot_levels.h"
#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/charts/plot/plot_shaded.h"

namespace ui = platform::ui;

namespace plot {
namespace {

constexpr ui::COLORREF kUpperLineGrey = 0x808080;

void DrawBandLines(const PlotContext& ctx, const DisplayBands& bands) {
    DrawLevelLine(ctx, bands.upper, bands.upperColor, 1);
    // Equal levels would fall on the same row, and the lower colour would hide the upper one; with
    // both at 0 a single line in the upper colour remains.
    if (bands.lower != bands.upper) DrawLevelLine(ctx, bands.lower, bands.lowerColor, 1);
}

void DrawBandShading(const PlotContext& ctx, const CSeriesView& series, const DisplayBands& bands) {
    DrawShaded(ctx, series, bands.upperColor, bands.lowerColor, bands.upper, bands.lower);
}

}  // namespace

void DrawByDisplayType(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style,
                       int32_t type, const DisplayBands& bands, LineGaps gaps) {
    switch (type) {
        case kDisplayHistogram:
            DrawHistogram(ctx, series, style);
            return;
        case kDisplayStair:
            DrawStair(ctx, series, style);
            return;
        case kDisplayColumns:
            DrawColumns(ctx, series, style);
            return;
        case kDisplayBands:
            DrawBandLines(ctx, bands);
            // Leaves the switch, not the function, so the series line is still drawn on top of the
            // bands.
            break;
        case kDisplayShadedBands:
        case kDisplayShadedBandsUpperLine:
            DrawBandLines(ctx, bands);
            DrawBandShading(ctx, series, bands);
            break;
        case kDisplayShaded:
            DrawBandShading(ctx, series, bands);
            break;
        default:
            break;
    }
    if (gaps == LineGaps::kBridge) {
        DrawLineBridged(ctx, series, style);
    } else {
        DrawLine(ctx, series, style);
    }
    // Comes after the series line, so the grey covers both the band line already drawn on this row
    // and the series where it crosses.
    if (type == kDisplayShadedBandsUpperLine) DrawLevelLine(ctx, bands.upper, kUpperLineGrey, 1);
}

}  // namespace plot
