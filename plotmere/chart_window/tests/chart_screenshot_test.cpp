#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/image_context_qt.h"
#include "platform/ui/message_queue.h"
#include "plotmere/charts/scales/price_scale_wnd.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/chart_window/tests/chart_test_support.h"
#include "plotmere/chart_window/tests/pane_test_support.h"
#include "plotmere/core/format/value_format.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/time/time_value.h"
#include "plotmere/studies/price/study_bars.h"
#include "services/market/generated_market.h"
#include "zeb/fake/fake_adapter.h"

namespace chart_test {
namespace {

using ui::Rect;

constexpr const char* kSymbol = "PLMT";

// A year of the generated market's daily bars, as the in-memory adapter
// hands them to a bar series.
std::vector<zebfake::Bar> MarketYear() {
    market::GeneratedMarket generated({7, 2.0});
    std::vector<zebfake::Bar> bars;
    for (const market::DailyBar& day :
         generated.DailyBars(std::string(kSymbol) + " Stock", 20240101, 20241231, 1735689600)) {
        zebfake::Bar bar;
        bar.time = ComposeTime(day.date / 10000, day.date / 100 % 100, day.date % 100, 0, 0, 0);
        bar.open = day.open;
        bar.high = day.high;
        bar.low = day.low;
        bar.close = day.close;
        bar.volume = static_cast<double>(day.volume);
        bars.push_back(bar);
    }
    return bars;
}

// A cell of text: where a label's ink may be.
struct Cell {
    Rect box;
    std::string text;
};

class ChartScreenshotTest : public ChartTest {
protected:
    ChartScreenshotTest() {
        zebfake::Reset();
        router.useFeed = true;
        history = MarketYear();
        zebfake::SetHistory(kSymbol, "Plotmere Labs", history);
        CChartData& data = chart->Data();
        data.chartType = CChartData::kCandles;
        chart->GetBarPane()->GetBarsStudy()->lastValueLabel = 0;
        auto study = std::make_unique<pane_test::LineStudy>(chart->GetBarPane()->FirstStudy(),
                                                            &data, data.nextStudyId++);
        line = study.get();
        line->style.m_penColor = 0x0000FF;
        line->lastValueLabel = 0;
        chart->InsertStudyPane(std::move(study), -1, 25);
        Open(kSymbol);
        zebfake::LoadHistory(zebfake::BarSeriesHandles(kSymbol).at(0));
        ui::PumpPostedMessages();
    }
    ~ChartScreenshotTest() override { zebfake::Reset(); }

    ui::Point Origin(const ui::Window& child) const {
        const Rect r = child.GetWindowRectInParent();
        return {r.left, r.top};
    }
    // The dark pixels of the rectangle (texts are smoothed, their cores
    // dark on the light backgrounds), each either inside one of the cells or
    // counted as a stray; every cell must hold one.
    static bool IsInk(ui::COLORREF c) {
        return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 450;
    }
    void ExpectInkOnlyInCells(const ui::ImageContext& image, const Rect& area,
                              const std::vector<Cell>& cells) {
        std::vector<int32_t> inked(cells.size(), 0);
        int32_t strays = 0;
        for (int32_t y = area.top; y < area.bottom; ++y) {
            for (int32_t x = area.left; x < area.right; ++x) {
                if (!IsInk(image.GetPixel(x, y))) continue;
                const auto in = std::find_if(cells.begin(), cells.end(),
                                             [&](const Cell& c) { return c.box.Contains(x, y); });
                if (in == cells.end()) {
                    ++strays;
                } else {
                    ++inked[static_cast<size_t>(in - cells.begin())];
                }
            }
        }
        EXPECT_EQ(strays, 0);
        for (size_t i = 0; i < cells.size(); ++i) EXPECT_GT(inked[i], 0) << cells[i].text;
    }

    std::vector<zebfake::Bar> history;
    pane_test::LineStudy* line = nullptr;
};

TEST_F(ChartScreenshotTest, CandlesScalesLabelsAndTheStudyLineWhereTheScalesPutThem) {
    const CChartData& data = chart->Data();
    const CTimeScale& timeScale = *chart->GetTimeScale();
    CBarPane& bar = *chart->GetBarPane();
    CStudyPane& pane = *chart->GetPane(1);
    ASSERT_NE(data.GetSeries(), nullptr);
    ASSERT_EQ(data.GetSeries()->GetBarCount(), static_cast<int32_t>(history.size()));

    ui::ImageContext image(kWidth, kHeight);
    chart->DrawToDC(image);
    const QString folder = QCoreApplication::applicationDirPath() + "/artifacts";
    QDir().mkpath(folder);
    EXPECT_TRUE(ui::ImageOf(image).save(folder + "/chart_window.png"));

    // Candles: each body's middle in the colour its open and close give.
    const ui::Point barAt = Origin(bar);
    const CValueScale& prices = bar.GetBarsStudy()->valueScale;
    const int32_t last = static_cast<int32_t>(history.size()) - 1;
    int32_t checked = 0;
    for (int32_t i = std::max(timeScale.firstVisibleBar, 0); i <= last; ++i) {
        const zebfake::Bar& b = history[static_cast<size_t>(i)];
        const int32_t x = barAt.x + timeScale.BarToX(i);
        const int32_t top = bar.RightScale().ValueToY(&prices, std::max(b.open, b.close));
        const int32_t bottom = bar.RightScale().ValueToY(&prices, std::min(b.open, b.close));
        if (bottom - top < 3) continue;
        const ui::COLORREF body = data.colors[b.open > b.close ? kColorCandleDown : kColorCandleUp];
        EXPECT_EQ(image.GetPixel(x, barAt.y + (top + bottom) / 2), body) << "bar " << i;
        ++checked;
    }
    EXPECT_GT(checked, 40);

    // The study line through its values (drawn from the newest bar back, and
    // a line leaves out its end: the oldest point is the last segment's end).
    const ui::Point paneAt = Origin(pane);
    const CSeries& values = *line->GetOutput(0);
    for (int32_t i = std::max(timeScale.firstVisibleBar, 0) + 1; i <= last; ++i) {
        const double v = values.GetValue(i);
        if (IsNoValue(v)) continue;
        const int32_t y = pane.RightScale().ValueToY(&line->valueScale, v);
        EXPECT_EQ(image.GetPixel(paneAt.x + timeScale.BarToX(i), paneAt.y + y), 0x0000FFu)
            << "bar " << i;
    }

    // The price axis: a label at each tick from the first label down by the
    // step, nothing else in the text's colour right of the ticks.
    const CPriceScaleWnd& axis = bar.RightScale();
    const ui::Point axisAt = Origin(axis);
    ui::ImageContext measure(1, 1);
    measure.SelectFont(data.GetFont());
    const int32_t l = data.lineHeight;
    const int32_t textX = axisAt.x + data.spaceWidth + 1;
    std::vector<Cell> labels;
    for (double v = prices.firstLabel; v >= prices.low; v -= prices.step) {
        std::string text;
        FormatValue(text, v, prices.formatCode);
        const int32_t top = axisAt.y + axis.ValueToY(&prices, v) - l / 2;
        labels.push_back({{textX, top, textX + measure.GetTextExtent(text).cx, top + l}, text});
    }
    ASSERT_GE(labels.size(), 4u);
    const Rect axisBox = axis.GetWindowRectInParent();
    ExpectInkOnlyInCells(image, {textX, axisBox.top, axisBox.right, axisBox.bottom}, labels);

    // The time axis: the first bar of each month named where the last name
    // left room; rows below the top line.
    const ui::Point timeAt = Origin(timeScale);
    std::vector<Cell> months;
    int32_t nextFree = INT32_MIN;
    for (int32_t i = std::max(timeScale.firstVisibleBar, 1); i <= last; ++i) {
        int32_t y, m, d, h, mi, s, py, pm;
        SplitTime(history[static_cast<size_t>(i)].time, &y, &m, &d, &h, &mi, &s);
        SplitTime(history[static_cast<size_t>(i - 1)].time, &py, &pm, &d, &h, &mi, &s);
        if (m == pm) continue;
        const int32_t x = timeScale.BarToX(i);
        if (x < nextFree) continue;
        static const char* const kNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
        const std::string text = kNames[m - 1];
        months.push_back({{timeAt.x + x, timeAt.y + 1,
                           timeAt.x + x + measure.GetTextExtent(text).cx, timeAt.y + l},
                          text});
        nextFree = x + data.monthLabelWidth;
    }
    ASSERT_GE(months.size(), 3u);
    const Rect timeBox = timeScale.GetWindowRectInParent();
    ExpectInkOnlyInCells(image, {timeBox.left, timeBox.top + 1, timeBox.right, timeBox.top + l},
                         months);
}

// A pane whose studies draw no background lays the time grid into its
// gradient: the same pixels as the grid drawn over the filled pane.
TEST_F(ChartScreenshotTest, TheTimeGridLaidIntoTheBackgroundLeavesThePixelsOfOneDrawnOverIt) {
    ui::ImageContext over(kWidth, kHeight);
    chart->DrawToDC(over);
    line->hasBackground = false;
    ui::ImageContext laid(kWidth, kHeight);
    chart->DrawToDC(laid);
    EXPECT_EQ(laid.ToBitmap(), over.ToBitmap());

    const CStudyPane& pane = *chart->GetPane(1);
    const Rect box = pane.GetWindowRectInParent();
    const ui::COLORREF grid = chart->Data().colors[kColorGrid];
    int32_t gridPixels = 0;
    for (int32_t x = box.left; x < box.right; ++x)
        gridPixels += laid.GetPixel(x, box.top + 1) == grid ? 1 : 0;
    EXPECT_GE(gridPixels, 3);
}

}  // namespace
}  // namespace chart_test
