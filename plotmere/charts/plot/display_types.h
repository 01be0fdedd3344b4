#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/charts/plot/plot_context.h"

class CPlotStyle;
class CSeriesView;

namespace plot {

// How a study output is drawn, by the numbers scripts and study records use.
enum DisplayType : int32_t {
    kDisplayLine = 0,
    kDisplayHistogram = 1,
    kDisplayStair = 2,
    kDisplayBands = 3,
    kDisplayShadedBands = 4,
    kDisplayShaded = 5,
    kDisplayColumns = 6,
    // Shaded bands with a grey line at the upper band; scripts have no name for it.
    kDisplayShadedBandsUpperLine = 7,
};

// The band levels and colours of one output, for the band display types.
struct DisplayBands {
    double upper = 0;
    double lower = 0;
    platform::ui::COLORREF upperColor = 0;
    platform::ui::COLORREF lowerColor = 0;
};

// Which line the line-drawing display types end with: most studies break it
// at missing values (DrawLine), some join across them (DrawLineBridged).
enum class LineGaps { kBreak, kBridge };

// One output drawn by its display type:
//   1 histogram, 2 stair, 6 columns: that routine alone;
//   3 the upper band line in the upper colour (width 1) and, when the lower
//     band differs, the lower band line in the lower colour, then the line;
//   4 the band lines as for 3, the shading against the bands in the band
//     colours, then the line;
//   5 the shading, then the line;
//   7 as 4, then a grey (0x808080) line at the upper band;
//   0 and any other value: the line.
void DrawByDisplayType(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style,
                       int32_t type, const DisplayBands& bands, LineGaps gaps = LineGaps::kBreak);

}  // namespace plot
