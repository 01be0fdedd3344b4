#include "plotmere/charts/tools/tool_line_geometry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui/gdi/device_context.h"
#include "plotmere/charts/plot/bar_placement.h"
#include "plotmere/charts/plot/plot_context.h"
#include "plotmere/charts/scales/price_scale_wnd.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/charts/scales/value_scale.h"
#include "plotmere/core_ui/styles/chart_pen.h"

namespace ui = platform::ui;

namespace {

// Pixels a point may lie off a line, beyond its tolerance, and still hit it.
constexpr int32_t kHitMargin = 4;
// Pens and markers wider than this are damaged records; they reach no
// further into the view than this.
constexpr int32_t kMaxReach = 1000;

// A sloped line in bars and prices: the price at bar i is basePrice +
// (i - baseBar) x slope.
struct SlopedLine {
    int32_t baseBar;
    double basePrice;
    double slope;

    double PriceAt(int32_t bar) const {
        return basePrice + (static_cast<double>(bar) - baseBar) * slope;
    }
};

// The line through two anchors on different bars, based at the first.
SlopedLine Through(const CToolAnchor& base, const CToolAnchor& other) {
    const double slope = (other.price - base.price) / (static_cast<double>(other.bar) - base.bar);
    return {base.bar, base.price, slope};
}

const CToolAnchor& LeftAnchor(const CToolLine& line) {
    return line.anchor1.bar <= line.anchor2.bar ? line.anchor1 : line.anchor2;
}

const CToolAnchor& RightAnchor(const CToolLine& line) {
    return line.anchor1.bar <= line.anchor2.bar ? line.anchor2 : line.anchor1;
}

// A vertical line (both anchors on one bar) falls when anchor 2 lies below anchor 1.
bool VerticalFalls(const CToolLine& line) {
    return line.anchor2.price < line.anchor1.price;
}

// A vertical ray points at the higher prices when anchor 2 is not below
// anchor 1: up the pane, or down it on an inverted scale.
bool VerticalRayPointsUp(const CToolLine& line, const CValueScale& scale) {
    return !VerticalFalls(line) != (scale.inverted != 0);
}

// "61.8% (119.10)" with the price label, else "61.8%". A damaged price is
// cut to the buffer, never written past it.
std::string LevelLabel(const CToolLevel& level, double price) {
    char text[96];
    if (level.priceLabel) {
        std::snprintf(text, sizeof text, "%g%% (%0.2f)", level.percent, price);
    } else {
        std::snprintf(text, sizeof text, "%g%%", level.percent);
    }
    return text;
}

// Draws one line into a pane through the time scale, the price scale window
// and the study's value scale.
class LinePainter {
public:
    LinePainter(const CToolLine& line, ui::DeviceContext& dc, const ui::Rect& rect,
                const ToolGeometry& g)
        : m_line(line),
          m_style(line.style),
          m_ctx{dc, rect, g.priceScale, g.scale, g.timeScale, g.timeScale.GetChart()},
          m_first(g.timeScale.firstVisibleBar),
          m_last(g.timeScale.lastVisibleBar) {}

    void Draw() {
        if (m_line.flags & CToolLine::kSelected) DrawHandles();
        switch (m_line.kind) {
            case CToolLine::kSegment:
                DrawSegment();
                break;
            case CToolLine::kRay:
                DrawRay();
                break;
            case CToolLine::kExtended:
                DrawExtended();
                break;
            case CToolLine::kLevel:
                DrawLevel();
                break;
            default:
                break;
        }
    }

private:
    int32_t X(int32_t bar) const { return m_ctx.timeScale.BarToX(bar); }
    int32_t Y(double price) const { return m_ctx.ValueToY(price); }
    bool HasPen() const { return m_style.m_penStyle != ui::kPsNull; }
    ui::COLORREF PenColor(bool rising) const {
        return rising ? m_style.m_risingColor : m_style.m_fallingColor;
    }
    ui::COLORREF MarkerColor(bool rising) const {
        return rising ? m_style.m_risingMarkerColor : m_style.m_fallingMarkerColor;
    }

    // The squares in which a press drags an anchor, outlined in the text
    // colour so they show on any background.
    void DrawHandles() {
        ui::DeviceContext& dc = m_ctx.dc;
        const int32_t side = m_line.HandleSide();
        const ui::Pen oldPen = dc.SelectPen({ui::kPsSolid, 1, dc.GetTextColor()});
        const ui::Brush oldBrush = dc.SelectBrush(ui::Brush::Hollow());
        for (const CToolAnchor* a : {&m_line.anchor1, &m_line.anchor2}) {
            const int32_t left = X(a->bar) - side / 2;
            const int32_t top = Y(a->price) - side / 2;
            dc.Rectangle(left, top, left + side, top + side);
        }
        dc.SelectBrush(oldBrush);
        dc.SelectPen(oldPen);
    }

    void DrawSegment() {
        const CToolAnchor& left = LeftAnchor(m_line);
        const CToolAnchor& right = RightAnchor(m_line);
        if (left.bar == right.bar) {
            DrawVertical(Y(m_line.anchor1.price), Y(m_line.anchor2.price));
            return;
        }
        if (m_last < left.bar || right.bar < m_first) return;
        DrawSloped(Through(left, right), left.bar, right.bar);
    }

    void DrawRay() {
        const CToolAnchor& a1 = m_line.anchor1;
        const CToolAnchor& a2 = m_line.anchor2;
        if (a1.bar == a2.bar) {
            const ui::Rect& rect = m_ctx.rect;
            const int32_t edge =
                VerticalRayPointsUp(m_line, m_ctx.valueScale) ? rect.top : rect.bottom - 1;
            DrawVertical(Y(a1.price), edge);
            return;
        }
        if (a2.bar > a1.bar) {
            if (m_last < a1.bar) return;
            DrawSloped(Through(a1, a2), a1.bar, m_last);
            return;
        }
        // Pointing left, the ray shows only while its second anchor is in view.
        if (a2.bar < m_first) return;
        DrawSloped(Through(a2, a1), m_first, a1.bar);
    }

    void DrawExtended() {
        const CToolAnchor& left = LeftAnchor(m_line);
        const CToolAnchor& right = RightAnchor(m_line);
        if (left.bar == right.bar) {
            DrawVertical(m_ctx.rect.top, m_ctx.rect.bottom - 1);
            return;
        }
        DrawSloped(Through(right, left), m_first, m_last);
    }

    void DrawLevel() {
        const CToolAnchor& a1 = m_line.anchor1;
        if (m_last < a1.bar) return;
        const int32_t y = Y(a1.price);
        const int32_t from = FirstDrawnBar(a1.bar);
        if (HasPen()) {
            const CChartPen pen(m_ctx.dc, m_style.m_penStyle, m_style.m_width, PenColor(true));
            m_ctx.dc.MoveTo(plot::BarPlacement(m_ctx, from).X(), y);
            m_ctx.dc.LineTo(X(m_last), y);
        }
        DrawMarkers({a1.bar, a1.price, 0.0}, from, m_last, MarkerColor(true));
        if (!m_line.level) return;
        const uint32_t oldAlign = m_ctx.dc.SetTextAlign(ui::kTaRight | ui::kTaBaseline);
        m_ctx.dc.TextOut(m_ctx.rect.right, y, LevelLabel(*m_line.level, a1.price));
        m_ctx.dc.SetTextAlign(oldAlign);
    }

    // Both anchors on one bar: a line from y1 to y2, both ends included,
    // with markers at the ends.
    void DrawVertical(int32_t y1, int32_t y2) {
        const bool rising = !VerticalFalls(m_line);
        const int32_t x = X(m_line.anchor1.bar);
        if (HasPen()) {
            const CChartPen pen(m_ctx.dc, m_style.m_penStyle, m_style.m_width, PenColor(rising));
            m_ctx.dc.MoveTo(x, std::min(y1, y2));
            m_ctx.dc.LineTo(x, std::max(y1, y2) + 1);
        }
        const MarkerProc marker = m_style.GetMarkerProc();
        if (marker == nullptr) return;
        marker(m_ctx.dc, x, y1, m_style.m_markerSize, MarkerColor(rising));
        marker(m_ctx.dc, x, y2, m_style.m_markerSize, MarkerColor(rising));
    }

    // Bars this far outside the view can still put pen or marker pixels
    // into it; bars further out can't and are not visited, however far
    // the anchors lie.
    int32_t ReachInBars() const {
        const int32_t extent =
            std::clamp(std::max(m_style.m_width, m_style.m_markerSize), 0, kMaxReach);
        return extent / m_ctx.Spacing() + 1;
    }
    int32_t FirstDrawnBar(int32_t from) const {
        return static_cast<int32_t>(std::max<int64_t>(from, int64_t{m_first} - ReachInBars()));
    }
    int32_t LastDrawnBar(int32_t to) const {
        return static_cast<int32_t>(std::min<int64_t>(to, int64_t{m_last} + ReachInBars()));
    }

    // Over the bars first..last, one line segment from each bar to the
    // next, then a marker at every bar, in the rising colours unless the
    // price falls to the right.
    void DrawSloped(const SlopedLine& line, int32_t first, int32_t last) {
        const int32_t from = FirstDrawnBar(first);
        const int32_t to = LastDrawnBar(last);
        if (from > to) return;
        const bool rising = line.slope >= 0;
        if (HasPen()) {
            const CChartPen pen(m_ctx.dc, m_style.m_penStyle, m_style.m_width, PenColor(rising));
            plot::BarPlacement at(m_ctx, from);
            m_ctx.dc.MoveTo(at.X(), Y(line.PriceAt(from)));
            while (at.Bar() < to) {
                at.StepRight();
                m_ctx.dc.LineTo(at.X(), Y(line.PriceAt(at.Bar())));
            }
        }
        DrawMarkers(line, from, to, MarkerColor(rising));
    }

    void DrawMarkers(const SlopedLine& line, int32_t from, int32_t to, ui::COLORREF color) {
        const MarkerProc marker = m_style.GetMarkerProc();
        if (marker == nullptr) return;
        for (plot::BarPlacement at(m_ctx, from);; at.StepRight()) {
            marker(m_ctx.dc, at.X(), Y(line.PriceAt(at.Bar())), m_style.m_markerSize, color);
            if (at.Bar() >= to) return;
        }
    }

    const CToolLine& m_line;
    const CSlopeLineStyle& m_style;
    plot::PlotContext m_ctx;
    int32_t m_first;
    int32_t m_last;
};

bool Near(int32_t a, int32_t b, int32_t tolerance) {
    return std::llabs(int64_t{a} - b) < tolerance;
}

// Within the tolerance of the span between y1 and y2, ends included.
bool NearSpan(int32_t y, int32_t y1, int32_t y2, int32_t tolerance) {
    return int64_t{y} > int64_t{std::min(y1, y2)} - tolerance &&
           int64_t{y} < int64_t{std::max(y1, y2)} + tolerance;
}

}  // namespace

void DrawToolLine(const CToolLine& line, ui::DeviceContext& dc, const ui::Rect& rect,
                  const ToolGeometry& geometry) {
    if (!line.IsShown()) return;
    LinePainter(line, dc, rect, geometry).Draw();
}

// Only a line that is drawn can be hit: a hidden or off-series line would
// otherwise be found, and removed, at places where nothing shows.
bool HitTestToolLine(const CToolLine& line, const ToolGeometry& g, int32_t x, int32_t y) {
    if (!line.IsShown()) return false;
    const CToolAnchor& a1 = line.anchor1;
    const CToolAnchor& a2 = line.anchor2;
    const auto yOf = [&](double price) { return g.priceScale.ValueToY(&g.scale, price); };
    const int32_t bar = g.timeScale.XToBar(x);
    if (line.kind == CToolLine::kLevel) {
        // The level lines' tolerance follows their pen alone, markers or not.
        return bar >= a1.bar && Near(y, yOf(a1.price), line.style.m_width + kHitMargin);
    }
    const int32_t tolerance = line.HitTolerance() + kHitMargin;
    if (a1.bar == a2.bar) {
        if (!Near(x, g.timeScale.BarToX(a1.bar), tolerance)) return false;
        switch (line.kind) {
            case CToolLine::kSegment:
                return NearSpan(y, yOf(a1.price), yOf(a2.price), tolerance);
            case CToolLine::kRay:
                return NearSpan(y, yOf(a1.price),
                                yOf(VerticalFalls(line) ? g.scale.low : g.scale.high), tolerance);
            default:
                return line.kind == CToolLine::kExtended;
        }
    }
    const CToolAnchor& left = LeftAnchor(line);
    const CToolAnchor& right = RightAnchor(line);
    switch (line.kind) {
        case CToolLine::kSegment:
            if (bar < left.bar || bar > right.bar) return false;
            return Near(y, yOf(Through(left, right).PriceAt(bar)), tolerance);
        case CToolLine::kRay:
            if (a2.bar > a1.bar) {
                return bar >= a1.bar && Near(y, yOf(Through(a1, a2).PriceAt(bar)), tolerance);
            }
            // As drawn: a left-pointing ray whose second anchor is out of view isn't there.
            if (a2.bar < g.timeScale.firstVisibleBar || bar > a1.bar) return false;
            return Near(y, yOf(Through(a2, a1).PriceAt(bar)), tolerance);
        case CToolLine::kExtended:
            return Near(y, yOf(Through(right, left).PriceAt(bar)), tolerance);
        default:
            return false;
    }
}
