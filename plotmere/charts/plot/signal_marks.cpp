#include "plotmere/charts/plot/signal_marks.h"

#include <cstdint>
#include <optional>

#include "platform/ui/gdi/device_context.h"
#include "plotmere/charts/plot/bar_placement.h"
#include "plotmere/charts/plot/selection_switch.h"
#include "plotmere/core_ui/styles/chart_pen.h"
#include "plotmere/core_ui/styles/marker_procs.h"

namespace ui = platform::ui;

namespace plot {
namespace {

constexpr int32_t kMarkSize = 7;

int64_t FlagsAt(const CSeriesView& flags, int32_t bar) {
    const double value = flags.GetValue(bar);
    if (!IsPlottable(value) || value < 0 || value > INT32_MAX) return 0;
    return static_cast<int64_t>(value);
}

// The segments along one series as the walk meets their ends, newest bar
// first: a start bit opens a segment, the next end bit to its left closes and
// draws it. Each segment is drawn from its own two points rather than from
// the device context's current position, which the other segments and the
// full-height lines move in between.
class SegmentTrack {
public:
    SegmentTrack(const PlotContext& ctx, const CSeriesView& flags, const CSeriesView& along,
                 int64_t startBit, int64_t endBit)
        : m_ctx(ctx), m_flags(flags), m_along(along), m_startBit(startBit), m_endBit(endBit) {}

    // The ends at a visible bar; true when a segment is to be drawn from
    // `from` to `to`.
    bool Visit(int32_t bar, int32_t x, int64_t bits, ui::Point& from, ui::Point& to) {
        bool draw = false;
        if ((bits & m_endBit) != 0) {
            // Before any start is met, the open segment began right of the view.
            const std::optional<ui::Point> start = m_startMet ? m_open : StartRightOf(bar);
            const std::optional<ui::Point> end = PointAt(bar, x);
            m_startMet = true;
            m_open.reset();
            if (start && end) {
                from = *start;
                to = *end;
                draw = true;
            }
        }
        if ((bits & m_startBit) != 0) {
            m_startMet = true;
            m_open = PointAt(bar, x);
        }
        return draw;
    }

    // After the walk over the visible bars: a segment still open ends left
    // of them, and one that no visible bar ends or starts may cross them
    // all. True when a segment is to be drawn.
    bool Close(const VisibleBars& walked, ui::Point& from, ui::Point& to) const {
        const std::optional<ui::Point> start = m_startMet ? m_open : StartRightOf(walked.last);
        if (!start) return false;
        for (int32_t bar = walked.first - 1; bar >= 0; --bar) {
            const int64_t bits = FlagsAt(m_flags, bar);
            if ((bits & m_endBit) == 0) {
                if ((bits & m_startBit) != 0) return false;
                continue;
            }
            const std::optional<ui::Point> end = PointAt(bar, m_ctx.timeScale.BarToX(bar));
            if (!end) return false;
            from = *start;
            to = *end;
            return true;
        }
        return false;
    }

private:
    std::optional<ui::Point> PointAt(int32_t bar, int32_t x) const {
        const double value = m_along.GetValue(bar);
        if (!IsPlottable(value)) return std::nullopt;
        return ui::Point{x, m_ctx.ValueToY(value)};
    }

    // The start of the segment open at `bar`, searched right of it.
    std::optional<ui::Point> StartRightOf(int32_t bar) const {
        for (int32_t b = bar + 1; b < m_flags.GetCount(); ++b) {
            const int64_t bits = FlagsAt(m_flags, b);
            if ((bits & m_startBit) != 0) return PointAt(b, m_ctx.timeScale.BarToX(b));
            if ((bits & m_endBit) != 0) return std::nullopt;
        }
        return std::nullopt;
    }

    const PlotContext& m_ctx;
    const CSeriesView& m_flags;
    const CSeriesView& m_along;
    const int64_t m_startBit;
    const int64_t m_endBit;
    bool m_startMet = false;
    std::optional<ui::Point> m_open;
};

}  // namespace

void DrawSignalMarks(const PlotContext& ctx, const CSeriesView& upper, const CSeriesView& lower,
                     ui::COLORREF older, ui::COLORREF recent, int32_t recentBars, int32_t inset) {
    constexpr size_t kOlder = 0;
    constexpr size_t kRecent = 1;
    PenSwitch<2> pens(
        ctx.dc, {MakeChartPen(ui::kPsSolid, 1, older), MakeChartPen(ui::kPsSolid, 1, recent)});
    auto marks = [&](const CSeriesView& series, int32_t y) {
        const int64_t firstRecent = int64_t{series.GetCount()} - recentBars;
        ForEachVisibleBar(ctx, series, Walk::kNewestFirst, [&](const BarPlacement& at, double v) {
            if (!IsPlottable(v)) return;
            pens.Use(at.Bar() >= firstRecent ? kRecent : kOlder);
            DrawTriangleRows(ctx.dc, at.X(), y, kMarkSize);
        });
    };
    marks(upper, ctx.rect.top + inset);
    marks(lower, ctx.rect.bottom - inset);
}

void DrawSignalFlags(const PlotContext& ctx, const CSeriesView& flags, const CSeriesView& alongA,
                     const CSeriesView& alongB, const std::array<ui::COLORREF, 4>& colors,
                     int32_t width) {
    constexpr size_t kBearishPen = 0;
    constexpr size_t kBullishPen = 1;
    constexpr size_t kPenA = 2;
    constexpr size_t kPenB = 3;
    PenSwitch<4> pens(ctx.dc, {MakeChartPen(ui::kPsSolid, width, colors[0]),
                               MakeChartPen(ui::kPsSolid, width, colors[1]),
                               MakeChartPen(ui::kPsSolid, width, colors[2]),
                               MakeChartPen(ui::kPsSolid, width, colors[3])});
    auto line = [&](size_t pen, ui::Point from, ui::Point to) {
        pens.Use(pen);
        ctx.dc.MoveTo(from.x, from.y);
        ctx.dc.LineTo(to.x, to.y);
    };
    SegmentTrack trackA(ctx, flags, alongA, kSignalStartA, kSignalEndA);
    SegmentTrack trackB(ctx, flags, alongB, kSignalStartB, kSignalEndB);
    const VisibleBars walked = VisibleBarsOf(ctx, flags.GetCount());
    if (walked.Empty()) return;
    ui::Point from;
    ui::Point to;
    ForEachVisibleBar(ctx, flags, Walk::kNewestFirst, [&](const BarPlacement& at, double) {
        const int64_t bits = FlagsAt(flags, at.Bar());
        const int32_t x = at.X();
        if ((bits & kSignalBearish) != 0) {
            line(kBearishPen, {x, ctx.rect.top}, {x, ctx.rect.bottom});
        }
        if ((bits & kSignalBullish) != 0) {
            line(kBullishPen, {x, ctx.rect.top}, {x, ctx.rect.bottom});
        }
        if (trackA.Visit(at.Bar(), x, bits, from, to)) line(kPenA, from, to);
        if (trackB.Visit(at.Bar(), x, bits, from, to)) line(kPenB, from, to);
    });
    if (trackA.Close(walked, from, to)) line(kPenA, from, to);
    if (trackB.Close(walked, from, to)) line(kPenB, from, to);
}

}  // namespace plot
