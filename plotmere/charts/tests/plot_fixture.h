#pragma once

// What the plot-drawing tests share: a 48 x 32 pane of twelve bars at spacing
// 4 and thickness 2 (bar b at x = 2 + 4b) on a scale where value v lies at
// y = 16 - v, and its picture as rows of text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/gdi/image_context.h"
#include "plotmere/charts/plot/plot_context.h"
#include "plotmere/charts/scales/price_scale_wnd.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/charts/scales/value_scale.h"
#include "plotmere/charts/view/buffered_wnd.h"
#include "plotmere/core/tests/vector_view.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/core_ui/styles/plot_style.h"

namespace plot_test {

namespace ui = platform::ui;

constexpr int32_t kWidth = 48;
constexpr int32_t kHeight = 32;
constexpr ui::COLORREF kPaper = 0xFFFFFF;
constexpr ui::COLORREF kBlack = 0x000000;
constexpr ui::COLORREF kRed = 0x0000FF;
constexpr ui::COLORREF kBlue = 0xFF0000;
constexpr ui::COLORREF kGreen = 0x00FF00;
constexpr ui::COLORREF kGrey = 0x808080;
constexpr double kGap = kNoValue;

// Pixels as letters: '.' paper, '#' black, 'r' red, 'b' blue, 'g' green,
// 'x' grey, '?' anything else.
inline char Letter(ui::COLORREF c) {
    switch (c) {
        case kPaper:
            return '.';
        case kBlack:
            return '#';
        case kRed:
            return 'r';
        case kBlue:
            return 'b';
        case kGreen:
            return 'g';
        case kGrey:
            return 'x';
        default:
            return '?';
    }
}

// A style with a solid pen and no marker.
inline void SetPen(CPlotStyle& style, ui::COLORREF color, int32_t width = 1,
                   int32_t penStyle = ui::kPsSolid) {
    style.m_penStyle = penStyle;
    style.m_penWidth = width;
    style.m_penColor = color;
}

class PlotTest : public ::testing::Test {
protected:
    PlotTest() {
        chart.lineHeight = 0;
        chart.barSpacing = 4;
        chart.barThickness = 2;
        time.firstVisibleBar = 0;
        time.lastVisibleBar = 11;
        time.lastBarX = 46;
        scaleWnd.plotHeight = 28;
        scale.SetRange(14, -14);
    }
    ~PlotTest() override {
        time.DestroyWindow();
        CBufferedWnd::FreeSharedBuffer();
    }

    // Equivolume with the given bar widths (the time scale's per-bar widths
    // less the spacing), the newest bar at the pane's right edge.
    void UseEquivolume(std::vector<int32_t> volumeWidths) {
        chart.chartType = CChartData::kEquivolume;
        time.volumeWidths = std::move(volumeWidths);
        ASSERT_TRUE(time.Create(nullptr, {0, 0, kWidth, 20}, 0, 0, "TimeScale"));
        time.lastVisibleBar = static_cast<int32_t>(time.volumeWidths.size()) - 1;
        time.Layout(1);
    }

    plot::PlotContext Context(ui::DeviceContext& dc) {
        return {dc, {0, 0, kWidth, kHeight}, scaleWnd, scale, time, chart};
    }
    plot::PlotContext Context() { return Context(image); }

    // Rows top to bottom - 1 of the picture, every column.
    std::vector<std::string> Rows(int32_t top, int32_t bottom) const {
        std::vector<std::string> rows;
        for (int32_t y = top; y < bottom; ++y) {
            std::string row;
            for (int32_t x = 0; x < kWidth; ++x) row += Letter(image.GetPixel(x, y));
            rows.push_back(row);
        }
        return rows;
    }
    bool Blank() const { return Rows(0, kHeight) == std::vector<std::string>(kHeight, Blank48()); }
    static std::string Blank48() { return std::string(kWidth, '.'); }

    CChartData chart;
    CTimeScale time{&chart};
    CPriceScaleWnd scaleWnd{&chart};
    CValueScale scale;
    ui::ImageContext image{kWidth, kHeight, kPaper};
};

}  // namespace plot_test
