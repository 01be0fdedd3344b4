#pragma once

// What the drawing-tool geometry tests share: a 60 x 40 pane showing bars 10
// to 24 at spacing 4 (bar b at x = 4b - 38) on a scale where price p lies at
// y = 38 - p, and its picture as rows of text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/gdi/image_context.h"
#include "plotmere/charts/scales/price_scale_wnd.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/charts/scales/value_scale.h"
#include "plotmere/charts/tools/tool_line.h"
#include "plotmere/charts/tools/tool_line_geometry.h"
#include "plotmere/charts/view/buffered_wnd.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

namespace tool_picture {

namespace ui = platform::ui;

constexpr int32_t kWidth = 60;
constexpr int32_t kHeight = 40;
constexpr ui::COLORREF kPaper = 0xFFFFFF;
constexpr ui::COLORREF kBlack = 0x000000;
constexpr ui::COLORREF kRising = 0xFF0000;   // blue
constexpr ui::COLORREF kFalling = 0x0000FF;  // red
constexpr ui::COLORREF kGreen = 0x008000;

// Pixels as letters: '.' paper, '#' black, 'b' blue (rising), 'r' red
// (falling), 'g' green, '?' anything else.
inline char Letter(ui::COLORREF c) {
    switch (c) {
        case kPaper:
            return '.';
        case kBlack:
            return '#';
        case kRising:
            return 'b';
        case kFalling:
            return 'r';
        case kGreen:
            return 'g';
        default:
            return '?';
    }
}

// A shown line of the kind between two points, in a solid width-1 pen,
// blue rising and red falling, without markers.
inline CToolLine Line(int32_t kind, int32_t bar1, double price1, int32_t bar2, double price2) {
    CToolLine line;
    line.kind = kind;
    line.flags = CToolLine::kVisible;
    line.anchor1 = {bar1, price1, bar1};
    line.anchor2 = {bar2, price2, bar2};
    line.style.m_risingColor = line.style.m_risingMarkerColor = kRising;
    line.style.m_fallingColor = line.style.m_fallingMarkerColor = kFalling;
    return line;
}

class ToolPicture : public ::testing::Test {
protected:
    ToolPicture() {
        chart.lineHeight = 0;
        chart.barSpacing = 4;
        time.firstVisibleBar = 10;
        time.lastVisibleBar = 24;
        time.lastBarX = 58;
        priceScale.plotHeight = 36;
        scale.SetRange(36, 0);
    }
    ~ToolPicture() override {
        time.DestroyWindow();
        CBufferedWnd::FreeSharedBuffer();
    }

    // Equivolume with the given bar widths (less the spacing) for bars 0 up,
    // the last of them at the pane's right edge.
    void UseEquivolume(std::vector<int32_t> volumeWidths) {
        chart.chartType = CChartData::kEquivolume;
        time.volumeWidths = std::move(volumeWidths);
        ASSERT_TRUE(time.Create(nullptr, {0, 0, kWidth, 20}, 0, 0, "TimeScale"));
        time.lastVisibleBar = static_cast<int32_t>(time.volumeWidths.size()) - 1;
        time.Layout(1);
    }

    ToolGeometry Geometry() const { return {priceScale, time, scale}; }
    void Draw(const CToolLine& line, ui::DeviceContext& dc) {
        DrawToolLine(line, dc, {0, 0, kWidth, kHeight}, Geometry());
    }
    void Draw(const CToolLine& line) { Draw(line, image); }
    bool Hit(const CToolLine& line, int32_t x, int32_t y) const {
        return HitTestToolLine(line, Geometry(), x, y);
    }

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
    bool Blank() const {
        return Rows(0, kHeight) == std::vector<std::string>(kHeight, std::string(kWidth, '.'));
    }

    CChartData chart;
    CTimeScale time{&chart};
    CPriceScaleWnd priceScale{&chart};
    CValueScale scale;
    ui::ImageContext image{kWidth, kHeight, kPaper};
};

}  // namespace tool_picture
