#pragma once

#include <memory>

#include "plotmere/charts/scales/price_scale_wnd.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/charts/scales/value_scale.h"
#include "plotmere/charts/tools/line_defaults.h"
#include "plotmere/charts/tools/line_tool.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

namespace line_tool_testing {

// 2026-03-02 09:00 as a time value; the bars are one minute apart.
inline constexpr int32_t kFirstMinute = 1772442000;

inline int32_t MinuteTime(int32_t minute) {
    return kFirstMinute + 60 * minute;
}

// Bars at minutes first .. first + count - 1.
inline std::unique_ptr<CDataSeries> MinuteSeries(const char* symbol, int32_t first, int32_t count) {
    auto series = std::make_unique<CDataSeries>(symbol, 1, 0, 0);
    series->Reserve(count);
    series->AddPriceArrays();
    for (int32_t i = 0; i < count; ++i) series->AppendValueBar(MinuteTime(first + i), 100.0, 5);
    return series;
}

// A chart's scales without windows: 100 one-minute bars, bar i at
// x = 597 - (99 - i) x 6, and prices 100 to 200 over 200 pixels, price p at
// y = (200 - p) x 2 + 2. The drawing-tool defaults are the built-in ones for
// the test and afterwards.
class ToolScales {
public:
    ToolScales() {
        ResetLineDefaults();
        Show(MinuteSeries("IBM", 0, 100));
        timeScale.lastVisibleBar = 99;
        timeScale.lastBarX = 597;
        priceScale.plotHeight = 200;
        scale.SetRange(200, 100);
    }
    ~ToolScales() { ResetLineDefaults(); }

    void Show(std::unique_ptr<CDataSeries> shown) {
        series = std::move(shown);
        timeScale.SetActiveSeries(series.get());
    }
    int32_t X(int32_t bar) const { return timeScale.BarToX(bar); }
    int32_t Y(double price) const { return priceScale.ValueToY(&scale, price); }

    // The pane's side of the protocol: a point at a bar of the shown series.
    int32_t SetAnchor(CLineTool& tool, int32_t bar, double price, uint32_t keys = 0) const {
        return tool.SetAnchor(timeScale, timeScale.BarTime(bar), price, bar, keys);
    }
    void MoveAnchor(CLineTool& tool, int32_t bar, double price, uint32_t keys = 0) const {
        tool.MoveAnchor(timeScale, timeScale.BarTime(bar), price, bar, keys);
    }
    void BeginDrag(CLineTool& tool, int32_t x, int32_t y) const {
        tool.BeginDrag(priceScale, timeScale, scale, x, y);
    }

    CChartData chart;
    CTimeScale timeScale{&chart};
    CPriceScaleWnd priceScale{&chart};
    CValueScale scale;
    std::unique_ptr<CDataSeries> series;
};

}  // namespace line_tool_testing
