// Study outputs as device-context calls: which pens and brushes each routine
// makes and selects, that it puts the caller's back, and in which order the
// display types compose the routines.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/gdi/recording_context.h"
#include "plotmere/charts/plot/display_types.h"
#include "plotmere/charts/plot/plot_bars.h"
#include "plotmere/charts/plot/plot_levels.h"
#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/charts/plot/plot_shaded.h"
#include "plotmere/charts/tests/plot_fixture.h"

namespace plot_test {
namespace {

using Lines = std::vector<std::string>;

constexpr ui::COLORREF kCallerColor = 0x123456;
const ui::Pen kCallerPen{ui::kPsDot, 1, kCallerColor};
const ui::Brush kCallerBrush = ui::Brush::Hatched(ui::kHsCross, kCallerColor);

class PlotCallsTest : public PlotTest {
protected:
    PlotCallsTest() {
        dc.SelectPen(kCallerPen);
        dc.SelectBrush(kCallerBrush);
        dc.SetBkMode(ui::kTransparent);
        dc.SetBkColor(kCallerColor);
        dc.ClearLog();
    }
    // The pens and brushes a routine selected, leaving out the caller's put back.
    Lines Selections() const {
        Lines out;
        for (const std::string& line : dc.Log()) {
            const bool select = line.starts_with("SelectPen") || line.starts_with("SelectBrush");
            if (select && line.find(ui::ColorText(kCallerColor)) == std::string::npos) {
                out.push_back(line);
            }
        }
        return out;
    }

    ui::RecordingContext dc;
};

TEST_F(PlotCallsTest, EachRoutineMakesItsPenOnceAndRestoresTheCallersObjects) {
    CPlotStyle style;
    SetPen(style, kBlack, 2, ui::kPsDash);
    const VectorView series({2, 4, kGap, 6, 8, 6, 4, 2, 0, -2, -4, -6});
    const std::string stylePen = "SelectPen(65537,2,0x00000000)";
    const std::string blackBrush = "SelectBrush(solid,0x00000000)";
    struct Case {
        const char* name;
        std::function<void(plot::PlotContext&)> draw;
        Lines selections;
    };
    const Case cases[] = {
        {"line", [&](auto& c) { plot::DrawLine(c, series, style); }, {stylePen}},
        {"bridged", [&](auto& c) { plot::DrawLineBridged(c, series, style); }, {stylePen}},
        {"stair", [&](auto& c) { plot::DrawStair(c, series, style); }, {stylePen}},
        {"histogram", [&](auto& c) { plot::DrawHistogram(c, series, style); }, {blackBrush}},
        {"columns", [&](auto& c) { plot::DrawColumns(c, series, style); }, {}},
        {"level line",
         [&](auto& c) { plot::DrawLevelLine(c, 1, kRed, 3); },
         {"SelectPen(0,3,0x000000FF)"}},
        {"horizontal level", [&](auto& c) { plot::DrawHorizontalLevel(c, 1, style); }, {stylePen}},
        // Newest first: below, above, below again; a pen only where the colour changes.
        {"shaded",
         [&](auto& c) { plot::DrawShaded(c, series, kGreen, kRed, 5, 3); },
         {"SelectPen(0,1,0x000000FF)", "SelectPen(0,1,0x0000FF00)", "SelectPen(0,1,0x000000FF)"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        dc.ClearLog();
        plot::PlotContext context = Context(dc);
        test.draw(context);
        EXPECT_EQ(Selections(), test.selections);
        EXPECT_EQ(dc.GetPen(), kCallerPen);
        EXPECT_EQ(dc.GetBrush(), kCallerBrush);
        EXPECT_EQ(dc.GetBkMode(), ui::kTransparent);
        EXPECT_EQ(dc.GetBkColor(), kCallerColor);
    }
}

// Bar colours fill each bar solid in its colour: no brush per bar, and the
// caller's background left as it was.
TEST_F(PlotCallsTest, BarColoursAreSolidFillsNotBrushes) {
    CPlotStyle style;
    SetPen(style, kBlack);
    style.m_colors.assign(12, kRed);
    const VectorView series({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    plot::DrawHistogram(Context(dc), series, style);
    plot::DrawColumns(Context(dc), series, style);
    EXPECT_TRUE(Selections().empty());
    EXPECT_EQ(dc.Calls("FillSolidRect").size(), 24u);
    EXPECT_EQ(dc.GetBkMode(), ui::kTransparent);
    EXPECT_EQ(dc.GetBkColor(), kCallerColor);
}

// Dashed and dotted pens wider than a pixel are geometric, the rest plain.
TEST_F(PlotCallsTest, WidePatternedPensAreGeometric) {
    struct Case {
        int32_t style;
        int32_t width;
        int32_t made;
    };
    const Case cases[] = {
        {ui::kPsDash, 1, ui::kPsDash},
        {ui::kPsDash, 2, ui::kPsDash | ui::kPsGeometric},
        {ui::kPsDashDotDot, 5, ui::kPsDashDotDot | ui::kPsGeometric},
        {ui::kPsSolid, 1, ui::kPsSolid},
        {ui::kPsSolid, 4, ui::kPsSolid},
    };
    CPlotStyle style;
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.style << " width " << test.width);
        dc.ClearLog();
        SetPen(style, kBlue, test.width, test.style);
        plot::DrawLine(Context(dc), VectorView({1, 2, 3}), style);
        EXPECT_EQ(Selections(), Lines{"SelectPen(" + std::to_string(test.made) + "," +
                                      std::to_string(test.width) + ",0x00FF0000)"});
    }
}

// Upper band 4 in green, lower band -4 in red, a series above the upper band
// throughout (so the shading is green only), the line black.
TEST_F(PlotCallsTest, DisplayTypesComposeTheRoutinesInOrder) {
    CPlotStyle style;
    SetPen(style, kBlack);
    const VectorView series({6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6});
    const std::string bandUp = "SelectPen(0,1,0x0000FF00)";
    const std::string bandDown = "SelectPen(0,1,0x000000FF)";
    const std::string shadeUp = bandUp;
    const std::string line = "SelectPen(0,1,0x00000000)";
    const std::string grey = "SelectPen(0,1,0x00808080)";
    struct Case {
        int32_t type;
        double lower;
        Lines selections;
        size_t fills = 0;
    };
    const Case cases[] = {
        {plot::kDisplayLine, -4, {line}},
        {plot::kDisplayHistogram, -4, {"SelectBrush(solid,0x00000000)"}},
        {plot::kDisplayStair, -4, {line}},
        {plot::kDisplayBands, -4, {bandUp, bandDown, line}},
        {plot::kDisplayBands, 4, {bandUp, line}},
        {plot::kDisplayShadedBands, -4, {bandUp, bandDown, shadeUp, line}},
        {plot::kDisplayShaded, -4, {shadeUp, line}},
        {plot::kDisplayColumns, -4, {}, 12},
        {plot::kDisplayShadedBandsUpperLine, -4, {bandUp, bandDown, shadeUp, line, grey}},
        {99, -4, {line}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "type " << test.type << " lower " << test.lower);
        dc.ClearLog();
        const plot::DisplayBands bands{4, test.lower, kGreen, kRed};
        plot::DrawByDisplayType(Context(dc), series, style, test.type, bands);
        EXPECT_EQ(Selections(), test.selections);
        EXPECT_EQ(dc.Calls("FillSolidRect").size(), test.fills);
    }
}

TEST_F(PlotCallsTest, TheDisplayTypesLineBreaksOrBridgesGaps) {
    CPlotStyle style;
    SetPen(style, kBlack);
    const VectorView series({1, 2, 3, kGap, 5, 6, 7, 8, kGap, 10, 11, 12});
    const plot::DisplayBands bands{4, 2, kGreen, kRed};
    plot::DrawByDisplayType(Context(dc), series, style, plot::kDisplayLine, bands);
    EXPECT_EQ(dc.Calls("MoveTo").size(), 3u);
    EXPECT_EQ(dc.Calls("LineTo").size(), 7u);
    dc.ClearLog();
    plot::DrawByDisplayType(Context(dc), series, style, plot::kDisplayBands, bands,
                            plot::LineGaps::kBridge);
    EXPECT_EQ(dc.Calls("MoveTo").size(), 3u);  // two band lines, one line
    EXPECT_EQ(dc.Calls("LineTo").size(), 2u + 9u);
}

}  // namespace
}  // namespace plot_test
