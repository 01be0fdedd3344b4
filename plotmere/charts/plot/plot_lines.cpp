/*
 * Draws a series as a line or as steps, with markers on top. The three line forms share
 * DrawPolyline, which collects points from newest to oldest and hands each unbroken run over as
 * one polyline; they differ in what ends a run. The stair walks from oldest to newest instead,
 * since each step starts from the level before it. Line and markers are separate passes, so a null
 * pen skips just the first.
 */
#include "plotmere/charts/plot/plot_lines.h"

#include <vector>

#include "platform/ui/gdi/device_context.h"
#include "plotmere/charts/plot/bar_colors.h"
#include "plotmere/charts/plot/bar_placement.h"
#include "plotmere/charts/plot/value_markers.h"
#include "plotmere/core_ui/styles/chart_pen.h"

namespace ui = platform::ui;

namespace plot {
namespace {

enum class Gaps { kBreak, kBridge };

// Newest first; a bar where `breaks` has a value ends its run there, so the
// line does not join it to the bar left of it.
void DrawPolyline(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style,
                  Gaps gaps, const CSeriesView* breaks = nullptr) {
    if (style.m_penStyle == ui::kPsNull) return;
    const CChartPen pen(ctx.dc, style.m_penStyle, style.m_penWidth, style.m_penColor);
    std::vector<ui::Point> run;
    const auto endRun = [&] {
        ctx.dc.Polyline(run);
        run.clear();
    };
    ForEachVisibleBar(ctx, series, Walk::kNewestFirst, [&](const BarPlacement& at, double value) {
        if (!IsPlottable(value)) {
            // When bridging, the missing bar simply adds no point, so 5, missing, 7 becomes one
            // segment from 5 to 7.
            if (gaps == Gaps::kBreak) endRun();
            return;
        }
        run.push_back({at.X(), ctx.ValueToY(value)});
        // The point is added before the run ends, so the marked bar stays joined to the newer bars
        // on its right and the next older bar starts a new run.
        if (breaks != nullptr && IsPlottable(breaks->GetValue(at.Bar()))) endRun();
    });
    // The oldest run has no gap after it to end it, so it is drawn here.
    endRun();
}

void DrawSteps(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style) {
    if (style.m_penStyle == ui::kPsNull) return;
    const CChartPen pen(ctx.dc, style.m_penStyle, style.m_penWidth, style.m_penColor);
    // False until the first plottable value sets the pen position; missing bars before it draw
    // nothing.
    bool started = false;
    int32_t level = 0;
    ForEachVisibleBar(ctx, series, Walk::kOldestFirst, [&](const BarPlacement& at, double value) {
        if (!IsPlottable(value)) {
            // Carries the level to this bar, so a gap at the newest end still shows the last value
            // running on.
            if (started) ctx.dc.LineTo(at.X(), level);
            return;
        }
        const int32_t y = ctx.ValueToY(value);
        if (started) {
            // Two strokes make a corner: going from row 50 at x 10 to row 30 at x 18, the pen runs
            // along row 50 to x 18, then up to row 30. Both start from the device context's
            // current position, so nothing else may move it during the walk.
            ctx.dc.LineTo(at.X(), level);
            ctx.dc.LineTo(at.X(), y);
        } else {
            ctx.dc.MoveTo(at.X(), y);
            started = true;
        }
        level = y;
    });
}

void DrawStepMarkers(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style) {
    const MarkerProc marker = style.GetMarkerProc();
    if (marker == nullptr) return;
    bool marked = false;
    double last = 0;
    ForEachVisibleBar(ctx, series, Walk::kOldestFirst, [&](const BarPlacement& at, double value) {
        // The flag is needed because last starts at 0, and a first value of 0 would otherwise get
        // no marker. For 5, 5, missing, 5, 6 the markers fall on the first 5 and on the 6.
        if (!IsPlottable(value) || (marked && value == last)) return;
        marker(ctx.dc, at.X(), ctx.ValueToY(value), style.m_markerSize,
               BarColor(style, at.Bar(), style.m_markerColor));
        marked = true;
        last = value;
    });
}

}  // namespace

void DrawLine(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style) {
    DrawPolyline(ctx, series, style, Gaps::kBreak);
    DrawValueMarkers(ctx, series, style);
}

void DrawLineBridged(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style) {
    DrawPolyline(ctx, series, style, Gaps::kBridge);
    DrawValueMarkers(ctx, series, style);
}

void DrawSeasonLine(const PlotContext& ctx, const CSeriesView& series, const CSeriesView& breaks,
                    const CPlotStyle& style) {
    DrawPolyline(ctx, series, style, Gaps::kBreak, &breaks);
    DrawValueMarkers(ctx, series, style);
}

void DrawStair(const PlotContext& ctx, const CSeriesView& series, const CPlotStyle& style) {
    DrawSteps(ctx, series, style);
    // Walks the series again rather than marking within the steps, so no later step paints over a
    // marker.
    DrawStepMarkers(ctx, series, style);
}

}  // namespace plot
