#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "platform/ui/gdi/color_ref.h"
#include "platform/ui/gdi/gdi_types.h"
#include "plotmere/charts/plot/display_types.h"
#include "plotmere/charts/plot/plot_context.h"

namespace platform::ui {
class DeviceContext;
}
class CPlotStyle;
class CPriceScaleWnd;
class CSeriesView;
class CStudy;
class CTimeScale;

// The drawing compositions the built-in studies share, on the charts' plot
// routines. A study's Draw makes its plot context once and hands it on.

// What a study's Draw paints through: the pane's device context and
// rectangle, the scale window, the study's own value scale, the chart's time
// scale and chart record. None for a study without a chart.
std::optional<plot::PlotContext> StudyPlotContext(const CStudy& study,
                                                  platform::ui::DeviceContext& dc,
                                                  const platform::ui::Rect& rect,
                                                  const CPriceScaleWnd& scale,
                                                  const CTimeScale& timeScale);

// The two reference levels of the oscillators and how they show, by the
// modes the layouts store.
struct LevelDisplay {
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kLines = 3;
    static constexpr int32_t kLinesAndShading = 4;
    static constexpr int32_t kShading = 5;

    int32_t mode = kNone;
    double upper = 0.0;
    double lower = 0.0;
    platform::ui::COLORREF upperColor = 0;
    platform::ui::COLORREF lowerColor = 0;
};

// The levels by their mode, before the outputs' own lines: 3 the upper level
// line in the upper colour and the lower one in the lower colour (width 1);
// 4 the two lines, then each output shaded against the two levels in the two
// colours; 5 the shading alone; any other mode nothing.
void DrawLevelDisplay(const plot::PlotContext& ctx, const LevelDisplay& levels,
                      std::initializer_list<const CSeriesView*> shaded);

// The zero line: a level line at 0 in the colour, width 1. Colour -1 (the
// dialogs' "Transparent") draws none.
void DrawZeroLine(const plot::PlotContext& ctx, platform::ui::COLORREF color);

// Which display types a study's display list offers.
enum class DisplayChoices {
    kAll,        // 0-7
    kLineTypes,  // the band list's 0, 3, 4 and 5 only
};

// An output by its display type 0-7 (plot::DrawByDisplayType) with the
// output's bands. A study that offers only the line types draws a histogram,
// stair or column code (which only a damaged layout holds) as its line.
void DrawDisplayType(const plot::PlotContext& ctx, const CSeriesView& series,
                     const CPlotStyle& style, int32_t type, const plot::DisplayBands& bands,
                     DisplayChoices choices = DisplayChoices::kAll);
