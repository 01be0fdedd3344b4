// A full-screen chart window (1920 x 1080) of 5 000 half-hour candles with five
// line studies, three over the prices and two in panes of their own, at bar
// spacing 6 and 1. A full repaint draws the chart and every child into the
// back buffer and copies it to the screen; a paint that only copies the back
// buffer is its yardstick, and must leave the full repaint inside a 60 Hz
// frame (16 ms). Beside them QCustomPlot, the usual Qt charting library,
// draws the same visible candles and lines in three stacked axis rects,
// antialiasing off as ours is.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window/frame_window.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/charts/scales/price_scale_wnd.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/studies/testing/fake_chart.h"
#include "plotmere/studies/testing/synthetic_bars.h"
#include "plotmere/studies/testing/test_studies.h"

#ifdef PM_HAVE_QCUSTOMPLOT
#include <qcustomplot.h>
#include <QImage>
#include <QPainter>
#endif

namespace {

namespace ui = platform::ui;

// Serves both as the number of bars appended to the series and, in the QCustomPlot comparison, as
// the limit that keeps bar indexes within 0 to 4999.
constexpr int32_t kBars = 5000;
constexpr int32_t kInterval = 30;
constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int32_t kOverlayLengths[] = {10, 20, 50};
constexpr int32_t kPaneLengths[] = {5, 100};

// The chart window on its bars, laid out for a spacing.
class Chart {
public:
    // Set-up runs in a fixed order: windows, studies, symbol, bars, then the loaded notice. The
    // studies are in place before any bar exists, so the one notice at the end finds the whole set
    // of them.
    Chart() {
        router.useFeed = false;
        frame.Create(nullptr, {0, 0, kWidth, kHeight}, 0);
        chart.Create(&frame, {0, 0, kWidth, kHeight}, ui::kWsChild | ui::kWsVisible, 0xE900);
        CChartData& data = chart.Data();
        data.chartType = CChartData::kCandles;
        // The bar pane's first study is the price study. Every average takes it as input through
        // this raw pointer, so it has to outlive them all.
        CStudy* price = chart.GetBarPane()->FirstStudy();
        for (const int32_t length : kOverlayLengths) {
            auto study =
                std::make_unique<study_kit::AverageStudy>(price, &data, data.nextStudyId++, length);
            study->overlay = 1;
            chart.GetBarPane()->AddStudy(std::move(study));
        }
        // Unlike the overlays, each of these gets a pane of its own. With the bar pane that makes
        // three panes, and ids continue from the same counter so that no two studies share one.
        for (const int32_t length : kPaneLengths) {
            chart.InsertStudyPane(std::make_unique<study_kit::AverageStudy>(
                price, &data, data.nextStudyId++, length));
        }
        chart.SetSymbol("BENCH", kInterval, 0, true);
        // The series is found through the subscription id kept in the chart data, so this lookup
        // belongs after SetSymbol. The bars are then appended directly, with the feed switched
        // off.
        CDataSeries& series = *data.subscriber.GetPendingSeries(data.subscriptionId);
        study_kit::AppendBars(series, bars, 0, kBars);
        {
            // The inner block ends the lock's life before the messages are pumped, so their
            // handlers run without the cache lock held by this guard.
            std::lock_guard guard(router.cache.GetLock());
            router.cache.FindBySeries(&series)->NotifyLoaded();
        }
        // Handles what was posted during set-up now, so that it doesn't land in a timed loop.
        ui::PumpPostedMessages();
    }

    // The spacing is stored before the layout and the panes are recomputed after it. CustomPlot
    // reads the visible range and the value scales afterwards, so it must call this first.
    void SetSpacing(int32_t spacing) {
        chart.Data().barSpacing = spacing;
        chart.GetTimeScale()->Layout(0);
        chart.RecomputePanes();
    }

    // Members are destroyed in reverse order: the chart goes before its parent frame, and both
    // before the router. Keep the chart last. The bars are made before the constructor body
    // appends them.
    TestSeriesRouter router;
    study_kit::SyntheticBars bars = study_kit::MakeSyntheticBars(kBars, 5, kInterval);
    ui::FrameWindow frame;
    CChartWnd chart;
};

// Built on the first call and shared by all the benchmarks here. The spacing left by one run stays
// in force, which is why each user sets its own before drawing.
Chart& TheChart() {
    static Chart chart;
    return chart;
}

void BM_CopyFromBackBuffer(benchmark::State& state) {
    TheChart().SetSpacing(static_cast<int32_t>(state.range(0)));
    ui::ImageContext buffer(kWidth, kHeight);
    // Drawn once, outside the timing, so the loop below measures the copy alone.
    TheChart().chart.DrawToDC(buffer);
    ui::ImageContext screen(kWidth, kHeight);
    for (auto _ : state) {
        screen.BitBlt(0, 0, kWidth, kHeight, buffer, 0, 0, ui::kSrcCopy);
        // Reading the centre pixel (960, 540) gives the copy a result that is used.
        benchmark::DoNotOptimize(screen.GetPixel(kWidth / 2, kHeight / 2));
    }
}
BENCHMARK(BM_CopyFromBackBuffer)->Arg(6)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FullRepaint(benchmark::State& state) {
    TheChart().SetSpacing(static_cast<int32_t>(state.range(0)));
    ui::ImageContext buffer(kWidth, kHeight);
    ui::ImageContext screen(kWidth, kHeight);
    for (auto _ : state) {
        // The drawing is inside the loop here, so this time less that of the plain copy is what
        // drawing the chart costs. Layout for the spacing stays outside.
        TheChart().chart.DrawToDC(buffer);
        screen.BitBlt(0, 0, kWidth, kHeight, buffer, 0, 0, ui::kSrcCopy);
        benchmark::DoNotOptimize(screen.GetPixel(kWidth / 2, kHeight / 2));
    }
}
BENCHMARK(BM_FullRepaint)->Arg(6)->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef PM_HAVE_QCUSTOMPLOT

// The same visible bars and lines, on axes of the same ranges.
class CustomPlot {
public:
    // After the chart, which brings the application up.
    explicit CustomPlot(int32_t spacing) {
        Chart& source = TheChart();
        plotWidget = std::make_unique<QCustomPlot>();
        QCustomPlot& plot = *plotWidget;
        source.SetSpacing(spacing);
        const CTimeScale& time = *source.chart.GetTimeScale();
        // The visible range can reach past the data at either end, so both ends are clamped before
        // they index the bars. A last visible bar of 5009 becomes 4999.
        const int32_t first = std::max(time.firstVisibleBar, 0);
        const int32_t last = std::min(time.lastVisibleBar, kBars - 1);
        plot.resize(kWidth, kHeight);
        plot.setNotAntialiasedElements(QCP::aeAll);
        // A new QCustomPlot comes with an axis rect of its own. Removing it makes axisRect(0)
        // below the first rect added here.
        plot.plotLayout()->clear();
        const int32_t panes = source.chart.GetPaneCount();
        for (int32_t p = 0; p < panes; ++p) {
            auto* rect = new QCPAxisRect(&plot);
            plot.plotLayout()->addElement(p, 0, rect);
            // Stretch factors are relative: with three panes, 70, 15 and 15 give the prices about
            // 70% of the height.
            plot.plotLayout()->setRowStretchFactor(p, p == 0 ? 70.0 : 15.0);
            rect->axis(QCPAxis::atRight)->setVisible(true);
            rect->axis(QCPAxis::atLeft)->setVisible(false);
            // Bars sit on whole keys, so half a unit at each side leaves room for the outer
            // candles. The right end uses the unclamped last bar to keep the blank space after the
            // data: with bars 4700 to 5009 visible, the axis runs from 4699.5 to 5009.5.
            rect->axis(QCPAxis::atBottom)->setRange(first - 0.5, time.lastVisibleBar + 0.5);
            rect->axis(QCPAxis::atBottom)->setTickLabels(p == panes - 1);
        }
        const study_kit::SyntheticBars& bars = source.bars;
        QVector<double> keys, open, high, low, close;
        for (int32_t i = first; i <= last; ++i) {
            const auto k = static_cast<size_t>(i);
            // A candle needs all four prices, so a bar lacking one is left out of all five
            // vectors, which keeps them equal in length.
            if (IsNoValue(bars.close[k]) || IsNoValue(bars.open[k]) || IsNoValue(bars.high[k]) ||
                IsNoValue(bars.low[k]))
                continue;
            keys << i;
            open << bars.open[k];
            high << bars.high[k];
            low << bars.low[k];
            close << bars.close[k];
        }
        QCPAxisRect* prices = plot.axisRect(0);
        auto* candles =
            new QCPFinancial(prices->axis(QCPAxis::atBottom), prices->axis(QCPAxis::atRight));
        candles->setChartStyle(QCPFinancial::csCandlestick);
        candles->setWidthType(QCPFinancial::wtAbsolute);
        // With absolute width this is in pixels, so candles are 5 wide at both spacings and
        // overlap when bars are closer than that.
        candles->setWidth(5);
        candles->setTwoColored(true);
        // The final true says the keys are already sorted, which the ascending loop ensures, and
        // saves a sort.
        candles->setData(keys, open, high, low, close, true);
        const CValueScale& scale = source.chart.GetBarPane()->FirstStudy()->valueScale;
        prices->axis(QCPAxis::atRight)->setRange(scale.low, scale.high);
        for (int32_t p = 0; p < panes; ++p) {
            const CStudyPane& pane = *source.chart.GetPane(p);
            // Study 0 of the first pane is the price, already drawn as candles, so its lines start
            // at 1. Other panes start at 0.
            for (int32_t s = p == 0 ? 1 : 0; s < pane.GetStudyCount(); ++s) {
                const CStudy& study = *pane.GetStudy(s);
                QCPAxisRect* rect = plot.axisRect(p);
                QCPGraph* graph =
                    plot.addGraph(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atRight));
                QVector<double> x, y;
                for (int32_t i = first; i <= last; ++i) {
                    const double v = study.GetOutput(0)->GetValue(i);
                    // A missing value adds no point, so the line joins its neighbours directly
                    // instead of breaking.
                    if (IsNoValue(v)) continue;
                    x << i;
                    y << v;
                }
                graph->setData(x, y, true);
                graph->setPen(QPen(QColor(0, 0, 255)));
                // Only the lower panes take their range from the study. Overlays in pane 0 keep
                // the price range set above.
                if (p > 0)
                    rect->axis(QCPAxis::atRight)
                        ->setRange(study.valueScale.low, study.valueScale.high);
            }
        }
    }

    std::unique_ptr<QCustomPlot> plotWidget;
};

// Drawn into its buffer and copied to the screen, as its widget paints.
void BM_QCustomPlot(benchmark::State& state) {
    CustomPlot custom(static_cast<int32_t>(state.range(0)));
    QImage buffer(kWidth, kHeight, QImage::Format_RGB32);
    QImage screen(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        buffer.fill(Qt::white);
        QCPPainter painter(&buffer);
        custom.plotWidget->toPainter(&painter, kWidth, kHeight);
        // Painting must end before the buffer is read as an image by the copy.
        painter.end();
        QPainter copy(&screen);
        // Source mode overwrites the target pixels without blending, matching the plain source
        // copy of the other two benchmarks.
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(0, 0, buffer);
        copy.end();
        benchmark::DoNotOptimize(screen.pixel(kWidth / 2, kHeight / 2));
    }
}
BENCHMARK(BM_QCustomPlot)->Arg(6)->Arg(1)->Unit(benchmark::kMillisecond);

#endif

}  // namespace

BENCHMARK_MAIN();
