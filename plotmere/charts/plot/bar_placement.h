#pragma once

#include <cstdint>

#include "plotmere/charts/plot/plot_context.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/core/series/series_view.h"

namespace plot {

// The bars of a series that are on screen: the time scale's visible bars
// clipped to the series, never below bar 0.
struct VisibleBars {
    int32_t first = 0;
    int32_t last = -1;
    bool Empty() const { return last < first; }
};

// Empty when the first visible bar lies at or past the series' end, or the
// last visible bar before its start.
VisibleBars VisibleBarsOf(const PlotContext& ctx, int32_t count);

// A bar's place across the pane, moved one bar at a time as the plot routines
// walk: x of the bar's centre (the time scale's BarToX) and its width, the
// bar spacing or, in Equivolume, the bar's own width. Stepping costs the same
// for every bar, where asking BarToX for each Equivolume bar would add up the
// widths of all bars to its right. Valid for bars up to the last visible one.
class BarPlacement {
public:
    BarPlacement(const PlotContext& ctx, int32_t bar)
        : m_timeScale(ctx.timeScale),
          m_equivolume(ctx.IsEquivolume()),
          m_spacing(ctx.Spacing()),
          m_bar(bar),
          m_x(ctx.timeScale.BarToX(bar)) {}

    int32_t Bar() const { return m_bar; }
    int32_t X() const { return m_x; }
    int32_t Width() const { return m_equivolume ? m_timeScale.BarWidth(m_bar) : m_spacing; }

    // The bar's column, right edge outside: one spacing wide ending one pixel
    // past the half spacing right of x, or in Equivolume the bar's own width
    // ending half of it right of x. Columns of neighbouring bars adjoin.
    int32_t ColumnRight() const {
        return m_equivolume ? m_x + Width() / 2 : m_x + m_spacing / 2 + 1;
    }
    int32_t ColumnLeft() const { return ColumnRight() - Width(); }

    // Equivolume centres lie half of each bar's width apart (the time scale
    // rounds the half of a bar's own width down, the rest goes to its right).
    void StepLeft() {
        if (m_equivolume) {
            const int32_t width = Width();
            m_x -= width - width / 2 + m_timeScale.BarWidth(m_bar - 1) / 2;
        } else {
            m_x -= m_spacing;
        }
        --m_bar;
    }
    void StepRight() {
        if (m_equivolume) {
            const int32_t next = m_timeScale.BarWidth(m_bar + 1);
            m_x += next - next / 2 + Width() / 2;
        } else {
            m_x += m_spacing;
        }
        ++m_bar;
    }

private:
    const CTimeScale& m_timeScale;
    bool m_equivolume;
    int32_t m_spacing;
    int32_t m_bar;
    int32_t m_x;
};

enum class Walk { kNewestFirst, kOldestFirst };

// Calls visit(placement, value) for every visible bar of the series, in the
// walk's order, missing values included.
template <class Visit>
void ForEachVisibleBar(const PlotContext& ctx, const CSeriesView& series, Walk walk,
                       Visit&& visit) {
    const VisibleBars bars = VisibleBarsOf(ctx, series.GetCount());
    if (bars.Empty()) return;
    const bool leftward = walk == Walk::kNewestFirst;
    BarPlacement at(ctx, leftward ? bars.last : bars.first);
    const int32_t end = leftward ? bars.first : bars.last;
    for (;;) {
        visit(static_cast<const BarPlacement&>(at), series.GetValue(at.Bar()));
        if (at.Bar() == end) return;
        if (leftward) {
            at.StepLeft();
        } else {
            at.StepRight();
        }
    }
}

}  // namespace plot
