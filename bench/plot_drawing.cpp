// Study outputs and prices drawn on a full-screen back buffer: 5 000 bars of
// which the last 1 900 are visible at spacing 1, each routine beside a bare
// loop that makes the same device-context calls from a plain array of values,
// so the difference is what the plot routines add per bar (the virtual series
// read, the time scale's stepping, the scale's value-to-y).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/series_math_support.h"
#include "platform/ui/gdi/image_context.h"
#include "plotmere/charts/plot/plot_bars.h"
#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/charts/plot/plot_shaded.h"
#include "plotmere/charts/plot/price_bars.h"
#include "plotmere/charts/scales/price_scale_wnd.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/charts/scales/value_scale.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/core_ui/styles/plot_style.h"

namespace {

namespace ui = platform::ui;
using namespace series_math_bench;

constexpr int32_t kBars = 5000;
constexpr int32_t kVisible = 1900;
constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr ui::COLORREF kUp = 0x00CC66;
constexpr ui::COLORREF kDown = 0x0000FF;

// A chart of the random walk: the newest bar at the right edge, the scale
// spanning the visible values, the shading levels a third of the way in from
// either end. The histogram draws the walk less its middle value on a scale
// of the same span around zero, so its bars go both ways.
class Pane {
public:
    Pane() {
        RandomWalk walk;
        values.resize(kBars);
        for (double& v : values) v = walk.Next();
        series = Stored(values);
        chart.barSpacing = 1;
        chart.barThickness = 1;
        time.lastVisibleBar = kBars - 1;
        time.firstVisibleBar = kBars - kVisible;
        time.lastBarX = kWidth - 10;
        // Y adds lineHeight + 2 above the plot, and the same margin is left below it: heights 0 to
        // plotHeight land on rows lineHeight + 2 to kHeight - lineHeight - 2.
        scaleWnd.plotHeight = kHeight - 2 * chart.lineHeight - 4;
        double high = -1e300;
        double low = 1e300;
        // Only the visible bars set the range, so the 3 100 older ones may lie outside it. Missing
        // values are skipped, as the marker is no price and would distort the extremes.
        for (int32_t b = time.firstVisibleBar; b < kBars; ++b) {
            if (IsNoValue(values[b])) continue;
            high = std::max(high, values[b]);
            low = std::min(low, values[b]);
        }
        scale.SetRange(high, low);
        // With a high of 130 and a low of 100 the levels are 120 and 110, the middle is 115 and
        // the centred scale runs from 15 to -15.
        upper = high - (high - low) / 3;
        lower = low + (high - low) / 3;
        const double middle = (high + low) / 2;
        centred = values;
        // A missing value is kept as it is; less the middle it would no longer be recognised as
        // missing and would be drawn.
        for (double& v : centred) v = IsNoValue(v) ? v : v - middle;
        centredSeries = Stored(centred);
        centredScale.SetRange(high - middle, low - middle);
        style.m_penColor = 0xFF0000;
        // Last, because it reads values and time.firstVisibleBar and goes on drawing from the same
        // walk.
        MakePrices(walk);
    }

    // The scale is a parameter because the pane has three: the walk's, the centred walk's and the
    // prices'. Each must be paired with the series its range was taken from.
    plot::PlotContext Context(const CValueScale& on) {
        return {image, {0, 0, kWidth, kHeight}, scaleWnd, on, time, chart};
    }

    // The scale's mapping, written out as a bare loop would.
    int32_t Y(const CValueScale& on, double v) const {
        // With on.high 120, on.range 40 and a plotHeight of 1000, the value 110 gives t = 250. A
        // value above the high gives a negative t, so the half is added away from zero: -2.6
        // becomes -3, where adding 0.5 would give -2.
        const double t = (on.high - v) * scaleWnd.plotHeight / on.range;
        return chart.lineHeight + static_cast<int32_t>(t >= 0 ? t + 0.5 : t - 0.5) + 2;
    }
    // One pixel a bar, valid only at spacing 1: bar 4999 is at x 1910 and bar 3100, the oldest
    // visible, at x 11.
    int32_t X(int32_t b) const { return time.lastBarX - (time.lastVisibleBar - b); }

    struct Prices {
        std::vector<double> open, high, low, close;
        std::unique_ptr<CSeries> openSeries, highSeries, lowSeries, closeSeries;
    };

    std::vector<double> values;
    std::vector<double> centred;
    std::unique_ptr<CSeries> series;
    std::unique_ptr<CSeries> centredSeries;
    // Declared before time and scaleWnd, which are built with its address; for the same reason a
    // Pane must stay where it was made.
    CChartData chart;
    CTimeScale time{&chart};
    CPriceScaleWnd scaleWnd{&chart};
    CValueScale scale;
    CValueScale centredScale;
    Prices prices;
    CValueScale priceScale;
    CPlotStyle style;
    double upper = 0;
    double lower = 0;
    ui::ImageContext image{kWidth, kHeight};

private:
    // Makes bars out of the closes: each opens at the previous close, or at its own where there is
    // none, and walk.Unit() widens it at both ends. Closes of 100 and 102 give a second bar with
    // open 100, high 102 plus one draw and low 100 less another.
    void MakePrices(RandomWalk& walk) {
        Prices& p = prices;
        p.close = values;
        p.open = p.high = p.low = std::vector<double>(kBars, kNoValue);
        double high = -1e300;
        double low = 1e300;
        for (int32_t b = 0; b < kBars; ++b) {
            const double c = values[b];
            // A missing close leaves all four prices missing, which is why the bare loops need to
            // test the close alone.
            if (IsNoValue(c)) continue;
            const double o = b > 0 && !IsNoValue(values[b - 1]) ? values[b - 1] : c;
            p.open[b] = o;
            p.high[b] = std::max(o, c) + walk.Unit();
            p.low[b] = std::min(o, c) - walk.Unit();
            if (b < time.firstVisibleBar) continue;
            high = std::max(high, p.high[b]);
            low = std::min(low, p.low[b]);
        }
        p.openSeries = Stored(p.open);
        p.highSeries = Stored(p.high);
        p.lowSeries = Stored(p.low);
        p.closeSeries = Stored(p.close);
        priceScale.SetRange(high, low);
    }
};

// Built on the first call, which each benchmark makes before its timed loop. All of them share the
// one image, so a bare loop has to put back the pen and brush it found.
Pane& ThePane() {
    static Pane pane;
    return pane;
}

// Passes the visible count and not the 5 000 stored bars, since the loops draw no others.
void PerVisibleBar(benchmark::State& state) {
    PerBar(state, kVisible);
}

// ---- lines ----------------------------------------------------------------

void BM_DrawLine(benchmark::State& state) {
    Pane& p = ThePane();
    for (auto _ : state) plot::DrawLine(p.Context(p.scale), *p.series, p.style);
    PerVisibleBar(state);
}
BENCHMARK(BM_DrawLine);

void BM_BareLine(benchmark::State& state) {
    Pane& p = ThePane();
    for (auto _ : state) {
        const ui::Pen old = p.image.SelectPen({ui::kPsSolid, 1, p.style.m_penColor});
        bool inRun = false;
        for (int32_t b = kBars - 1; b >= kBars - kVisible; --b) {
            const double v = p.values[b];
            if (IsNoValue(v)) {
                // The next present value then starts with MoveTo, so no line bridges the gap.
                inRun = false;
                continue;
            }
            if (inRun) {
                p.image.LineTo(p.X(b), p.Y(p.scale, v));
            } else {
                p.image.MoveTo(p.X(b), p.Y(p.scale, v));
                inRun = true;
            }
        }
        p.image.SelectPen(old);
    }
    PerVisibleBar(state);
}
BENCHMARK(BM_BareLine);

// ---- histogram ------------------------------------------------------------

void BM_DrawHistogram(benchmark::State& state) {
    Pane& p = ThePane();
    for (auto _ : state) plot::DrawHistogram(p.Context(p.centredScale), *p.centredSeries, p.style);
    PerVisibleBar(state);
}
BENCHMARK(BM_DrawHistogram);

void BM_BareHistogram(benchmark::State& state) {
    Pane& p = ThePane();
    // Worked out once, outside the timed loop, as it is the same for every bar.
    const int32_t zero = p.Y(p.centredScale, 0);
    for (auto _ : state) {
        const ui::Brush old = p.image.SelectBrush(ui::Brush::Solid(p.style.m_penColor));
        for (int32_t b = kBars - 1; b >= kBars - kVisible; --b) {
            const double v = p.centred[b];
            if (IsNoValue(v)) continue;
            const int32_t y = p.Y(p.centredScale, v);
            // The bar may lie on either side of zero, so the top is the smaller y, and the + 1
            // takes in both end rows: y 300 with zero at 540 fills the 241 rows 300 to 540. A
            // value on the zero line still gets one row.
            p.image.PatBlt(p.X(b), std::min(y, zero), 1, std::abs(y - zero) + 1, ui::kPatCopy);
        }
        p.image.SelectBrush(old);
    }
    PerVisibleBar(state);
}
BENCHMARK(BM_BareHistogram);

// ---- shading --------------------------------------------------------------

void BM_DrawShaded(benchmark::State& state) {
    Pane& p = ThePane();
    for (auto _ : state)
        plot::DrawShaded(p.Context(p.scale), *p.series, kUp, kDown, p.upper, p.lower);
    PerVisibleBar(state);
}
BENCHMARK(BM_DrawShaded);

// At spacing 1 each bar is its own pixel column, so there is nothing to
// interpolate, except across a missing bar: the routine shades that column,
// the bare loop leaves it out.
void BM_BareShaded(benchmark::State& state) {
    Pane& p = ThePane();
    const int32_t upperY = p.Y(p.scale, p.upper);
    const int32_t lowerY = p.Y(p.scale, p.lower);
    const ui::Pen up{ui::kPsSolid, 1, kUp};
    const ui::Pen down{ui::kPsSolid, 1, kDown};
    for (auto _ : state) {
        const ui::Pen old = p.image.GetPen();
        // The pen selected last in this pass, so that SelectPen is called only when the side
        // changes. It starts at null on each pass because the previous one ended by putting the
        // old pen back.
        const ui::Pen* current = nullptr;
        for (int32_t b = kBars - 1; b >= kBars - kVisible; --b) {
            const double v = p.values[b];
            if (IsNoValue(v)) continue;
            const int32_t x = p.X(b);
            // Values from lower to upper, both included, draw nothing; the others are joined to
            // the level they passed.
            if (v > p.upper) {
                if (current != &up) p.image.SelectPen(*(current = &up));
                p.image.MoveTo(x, p.Y(p.scale, v));
                p.image.LineTo(x, upperY);
            }
            if (v < p.lower) {
                if (current != &down) p.image.SelectPen(*(current = &down));
                p.image.MoveTo(x, lowerY);
                p.image.LineTo(x, p.Y(p.scale, v));
            }
        }
        p.image.SelectPen(old);
    }
    PerVisibleBar(state);
}
BENCHMARK(BM_BareShaded);

// ---- OHLC bars -------------------------------------------------------------

void BM_DrawOhlcBars(benchmark::State& state) {
    Pane& p = ThePane();
    const Pane::Prices& q = p.prices;
    for (auto _ : state) {
        plot::DrawOhlcBars(p.Context(p.priceScale), *q.openSeries, *q.highSeries, *q.lowSeries,
                           *q.closeSeries, p.style.m_penColor);
    }
    PerVisibleBar(state);
}
BENCHMARK(BM_DrawOhlcBars);

// Thickness 1: the bar, the open tick left of it, the close tick (two
// pixels) right of it.
void BM_BareOhlcBars(benchmark::State& state) {
    Pane& p = ThePane();
    const Pane::Prices& q = p.prices;
    const CValueScale& on = p.priceScale;
    for (auto _ : state) {
        const ui::Brush old = p.image.SelectBrush(ui::Brush::Solid(p.style.m_penColor));
        for (int32_t b = kBars - 1; b >= kBars - kVisible; --b) {
            if (IsNoValue(q.close[b])) continue;
            const int32_t x = p.X(b);
            const int32_t top = p.Y(on, q.high[b]);
            // Both ends count: a high at row 200 and a low at row 210 make 11 rows.
            p.image.PatBlt(x, top, 1, p.Y(on, q.low[b]) - top + 1, ui::kPatCopy);
            p.image.PatBlt(x - 1, p.Y(on, q.open[b]), 1, 1, ui::kPatCopy);
            // The ticks reach into the neighbouring bars' columns, which are one pixel away; with
            // a single colour the drawing order doesn't show.
            p.image.PatBlt(x + 1, p.Y(on, q.close[b]), 2, 1, ui::kPatCopy);
        }
        p.image.SelectBrush(old);
    }
    PerVisibleBar(state);
}
BENCHMARK(BM_BareOhlcBars);

// ---- candlesticks ---------------------------------------------------------

void BM_DrawCandlesticks(benchmark::State& state) {
    Pane& p = ThePane();
    const Pane::Prices& q = p.prices;
    for (auto _ : state) {
        plot::DrawCandlesticks(p.Context(p.priceScale), *q.openSeries, *q.highSeries, *q.lowSeries,
                               *q.closeSeries, {kUp, kDown, 0});
    }
    PerVisibleBar(state);
}
BENCHMARK(BM_DrawCandlesticks);

// Thickness 1 gives bodies of half-width 2: five pixels wide.
void BM_BareCandlesticks(benchmark::State& state) {
    Pane& p = ThePane();
    const Pane::Prices& q = p.prices;
    const CValueScale& on = p.priceScale;
    const ui::Brush rising = ui::Brush::Solid(kUp);
    const ui::Brush falling = ui::Brush::Solid(kDown);
    for (auto _ : state) {
        const ui::Pen oldPen = p.image.SelectPen({ui::kPsSolid, 1, 0});
        // Only read here: the first candle drawn selects a brush, and this one goes back at the
        // end of the pass.
        const ui::Brush oldBrush = p.image.GetBrush();
        const ui::Brush* current = nullptr;
        for (int32_t b = kBars - 1; b >= kBars - kVisible; --b) {
            const double o = q.open[b];
            const double c = q.close[b];
            if (IsNoValue(c)) continue;
            const int32_t x = p.X(b);
            p.image.MoveTo(x, p.Y(on, q.high[b]));
            // LineTo stops short of its end point, so the + 1 is what paints the low's own row.
            p.image.LineTo(x, p.Y(on, q.low[b]) + 1);
            // A bar that closes where it opened counts as rising.
            const ui::Brush* body = o > c ? &falling : &rising;
            if (current != body) p.image.SelectBrush(*(current = body));
            const int32_t yo = p.Y(on, o);
            const int32_t yc = p.Y(on, c);
            // Rectangle leaves out its right and bottom edges: x - 2 to x + 3 covers five columns,
            // and the + 1 keeps a body one row high when open and close share a row. Bodies
            // overlap at this spacing, so older candles, drawn later, cover parts of newer ones.
            p.image.Rectangle(x - 2, std::min(yo, yc), x + 3, std::max(yo, yc) + 1);
        }
        p.image.SelectBrush(oldBrush);
        p.image.SelectPen(oldPen);
    }
    PerVisibleBar(state);
}
BENCHMARK(BM_BareCandlesticks);

}  // namespace

BENCHMARK_MAIN();
