/*
 * Turns a study's drawing settings into calls on the shared plot routines. StudyPlotContext
 * bundles the drawing targets and scales once, and the other functions take that context and paint
 * through it. They keep no state, so what is painted later in a Draw lands on top of what came
 * before.
 */
#include "plotmere/studies/base/study_drawing.h"

#include "plotmere/charts/plot/plot_levels.h"
#include "plotmere/charts/plot/plot_shaded.h"
#include "plotmere/studies/base/study.h"

std::optional<plot::PlotContext> StudyPlotContext(const CStudy& study,
                                                  platform::ui::DeviceContext& dc,
                                                  const platform::ui::Rect& rect,
                                                  const CPriceScaleWnd& scale,
                                                  const CTimeScale& timeScale) {
    const CChartData* chart = study.GetChartData();
    // The context is built by dereferencing the chart, so callers must test the result before
    // drawing.
    if (!chart) return std::nullopt;
    return plot::PlotContext{dc, rect, scale, study.valueScale, timeScale, *chart};
}

void DrawLevelDisplay(const plot::PlotContext& ctx, const LevelDisplay& levels,
                      std::initializer_list<const CSeriesView*> shaded) {
    const bool lines =
        levels.mode == LevelDisplay::kLines || levels.mode == LevelDisplay::kLinesAndShading;
    const bool shading =
        levels.mode == LevelDisplay::kLinesAndShading || levels.mode == LevelDisplay::kShading;
    if (lines) {
        plot::DrawLevelLine(ctx, levels.upper, levels.upperColor, 1);
        plot::DrawLevelLine(ctx, levels.lower, levels.lowerColor, 1);
    }
    // Mode 3 stops here with its lines drawn, 4 goes on to shade after them, and 5 arrives with no
    // lines. An unknown mode such as 1 leaves both flags false and draws nothing.
    if (!shading) return;
    for (const CSeriesView* series : shaded) {
        if (series)
            plot::DrawShaded(ctx, *series, levels.upperColor, levels.lowerColor, levels.upper,
                             levels.lower);
    }
}

void DrawZeroLine(const plot::PlotContext& ctx, platform::ui::COLORREF color) {
    plot::DrawLevelLine(ctx, 0.0, color, 1);
}

void DrawDisplayType(const plot::PlotContext& ctx, const CSeriesView& series,
                     const CPlotStyle& style, int32_t type, const plot::DisplayBands& bands,
                     DisplayChoices choices) {
    const bool barType = type == plot::kDisplayHistogram || type == plot::kDisplayStair ||
                         type == plot::kDisplayColumns;
    // Changes only the local copy of the type; the caller's stored setting stays as it was.
    if (choices == DisplayChoices::kLineTypes && barType) type = plot::kDisplayLine;
    plot::DrawByDisplayType(ctx, series, style, type, bands);
}
