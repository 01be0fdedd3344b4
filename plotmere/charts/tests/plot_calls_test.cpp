// Study outputs as device-context calls: which pens and brushes each routine
// makes and selects, that it puts the caller's back, and in which order the
// display types compose the routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "platform/ui/gdi/recording_context.h"
#include "plotmere/charts/plot/chart_types.h"
#include "plotmere/charts/plot/color_columns.h"
#include "plotmere/charts/plot/display_types.h"
#include "plotmere/charts/plot/filled_channel.h"
#include "plotmere/charts/plot/plot_bars.h"
#include "plotmere/charts/plot/plot_levels.h"
#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/charts/plot/plot_shaded.h"
#include "plotmere/charts/plot/price_bars.h"
#include "plotmere/charts/plot/season_cells.h"
#include "plotmere/charts/plot/signal_marks.h"
#include "plotmere/charts/tests/plot_fixture.h"

namespace plot_test {
namespace {

using Lines = std::vector<std::string>;

// Matches no colour the tests draw with, which is what lets Selections tell the caller's objects
// from a routine's by colour text alone. A test that drew in 0x123456 would have its own
// selections dropped from the list.
constexpr ui::COLORREF kCallerColor = 0x123456;
const ui::Pen kCallerPen{ui::kPsDot, 1, kCallerColor};
const ui::Brush kCallerBrush = ui::Brush::Hatched(ui::kHsCross, kCallerColor);

// Selects a known pen, brush, background mode and background colour before each test, since gtest
// builds a new fixture object per test. Tests draw through Context(dc), so the calls land in the
// log of dc and not in the image of PlotTest. They then read the log for what was selected and the
// getters for what was left behind.
class PlotCallsTest : public PlotTest {
protected:
    PlotCallsTest() {
        dc.SelectPen(kCallerPen);
        dc.SelectBrush(kCallerBrush);
        dc.SetBkMode(ui::kTransparent);
        dc.SetBkColor(kCallerColor);
        // Comes after the set-up calls so that they don't count as a routine's. The objects
        // selected above are still expected to be in place afterwards, because the tests clear the
        // log again and later compare the pen and brush with the caller's.
        dc.ClearLog();
    }
    // The pens and brushes a routine selected, leaving out the caller's put back.
    Lines Selections() const {
        Lines out;
        for (const std::string& line : dc.Log()) {
            const bool select = line.starts_with("SelectPen") || line.starts_with("SelectBrush");
            // The filter goes by colour, so an empty result means that nothing in another colour
            // was selected, not that no selection was made. Whether the caller's objects really
            // came back has to be asked of dc itself.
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
    // Dashed and two wide, so the pen taken from the style can't be confused with the solid pens
    // that other routines build from a bare colour.
    SetPen(style, kBlack, 2, ui::kPsDash);
    // Traced for the shaded case with levels 5 and 3: bars 11 to 7 hold -6 to 2, under 3, so red;
    // bar 6 holds 4, between the levels; bars 5 to 3 hold 6, 8, 6, over 5, so green; bar 0 holds
    // 2, so red again. That gives the three pens expected there.
    const VectorView series({2, 4, kGap, 6, 8, 6, 4, 2, 0, -2, -4, -6});
    const VectorView rising({10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10});
    // Serves as the close of the candles, with the series above as the open. Bars 11 to 8 open at
    // -6 to 0, below 1, and rise; bar 7 opens at 2 and falls, as do the older bars that have an
    // open. Hence one change from the red brush to the blue.
    const VectorView falling({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    // Values at bars 10 and 11 alone keep the Equivolume case short: two bars with two boxes each
    // make four brush selections after the one border pen.
    const VectorView lastTwo({kGap, kGap, kGap, kGap, kGap, kGap, kGap, kGap, kGap, kGap, 5, 5});
    // Two words are non-zero, 2 at bar 5 and 1 at bar 9, and two pens are expected: the ten zero
    // words must select none.
    const VectorView flagWords({0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0});
    const plot::CandleColors candles{kRed, kBlue, kBlack};
    // 65537 is kPsDash (1) combined with kPsGeometric (65536), the form a dashed pen takes when it
    // is wider than one pixel. Colours are logged as 0x00BBGGRR, so red reads 0x000000FF and blue
    // 0x00FF0000.
    const std::string stylePen = "SelectPen(65537,2,0x00000000)";
    const std::string blackBrush = "SelectBrush(solid,0x00000000)";
    // An empty selections list is an expectation too: the routine may select nothing but the
    // caller's own objects.
    struct Case {
        const char* name;
        std::function<void(plot::PlotContext&)> draw;
        Lines selections;
    };
    // The signal marks case passes the same series twice and expects the red and green pair twice,
    // so the colour starts afresh with the second series.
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
        {"colour columns", [&](auto& c) { plot::DrawColorColumns(c, series); }, {}},
        {"indexed background",
         [&](auto& c) {
             plot::DrawIndexedBackground(c, series, std::array{kRed, kBlue});
         },
         {}},
        {"solid histogram",
         [&](auto& c) { plot::DrawHistogramSolid(c, series, kRed); },
         {"SelectBrush(solid,0x000000FF)"}},
        {"filled channel",
         [&](auto& c) { plot::DrawFilledChannel(c, series, falling, kGreen); },
         {"SelectPen(0,1,0x0000FF00)"}},
        {"level band",
         [&](auto& c) { plot::DrawLevelBand(c, -1, 1, kGreen); },
         {"SelectBrush(solid,0x0000FF00)"}},
        // Bars 10 and 11 recent: red, then green for the older ones.
        {"signal marks",
         [&](auto& c) { plot::DrawSignalMarks(c, series, series, kGreen, kRed, 2, 3); },
         {"SelectPen(0,1,0x000000FF)", "SelectPen(0,1,0x0000FF00)", "SelectPen(0,1,0x000000FF)",
          "SelectPen(0,1,0x0000FF00)"}},
        {"signal flags",
         [&](auto& c) {
             plot::DrawSignalFlags(c, flagWords, series, series, {kRed, kGreen, kBlue, kGrey}, 2);
         },
         {"SelectPen(0,2,0x000000FF)", "SelectPen(0,2,0x0000FF00)"}},
        {"coloured cells",
         [&](auto& c) {
             plot::DrawSeasonCells(c, series, series, {.level = 50, .offset = 0, .height = 1});
         },
         {}},
        {"season line",
         [&](auto& c) { plot::DrawSeasonLine(c, series, series, style); },
         {stylePen}},
        {"OHLC bars",
         [&](auto& c) { plot::DrawOhlcBars(c, series, rising, falling, series, kBlue); },
         {"SelectBrush(solid,0x00FF0000)"}},
        {"price line",
         [&](auto& c) { plot::DrawPriceLine(c, series, kBlue, 3); },
         {"SelectPen(0,3,0x00FF0000)"}},
        {"price line in no colour",
         [&](auto& c) { plot::DrawPriceLine(c, series, ui::kColorNone, 3); },
         {}},
        // Newest first: rising (open below close) down to bar 8, then
        // falling: the brush switches once.
        {"candles",
         [&](auto& c) { plot::DrawCandlesticks(c, series, rising, falling, falling, candles); },
         {"SelectPen(0,1,0x00000000)", "SelectBrush(solid,0x000000FF)",
          "SelectBrush(solid,0x00FF0000)"}},
        {"Heikin-Ashi",
         [&](auto& c) {
             plot::DrawHeikinAshi(c, series, rising, falling, falling, series, candles);
         },
         {"SelectPen(0,1,0x00000000)", "SelectBrush(solid,0x000000FF)",
          "SelectBrush(solid,0x00FF0000)"}},
        // Two boxes a bar, each in its brush.
        {"Equivolume",
         [&](auto& c) {
             plot::DrawEquivolume(c, rising, falling, lastTwo, {kGreen, kRed, kBlack});
         },
         {"SelectPen(0,1,0x00000000)", "SelectBrush(solid,0x0000FF00)",
          "SelectBrush(solid,0x000000FF)", "SelectBrush(solid,0x0000FF00)",
          "SelectBrush(solid,0x000000FF)"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Without this the list would still hold the selections of the cases before it.
        dc.ClearLog();
        // The context needs a name because draw takes it by non-const reference, which a temporary
        // can't bind to.
        plot::PlotContext context = Context(dc);
        test.draw(context);
        // Comparing the whole list checks order and count together: a routine that selected its
        // pen once per bar would give a longer list and fail.
        EXPECT_EQ(Selections(), test.selections);
        // Selections leaves these objects out, so the restored state is read from the context. The
        // same dc serves the next case, which makes a routine that left its own pen behind disturb
        // later cases as well.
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
    // One colour for each of the twelve visible bars. With m_colors empty, as in the test above,
    // the histogram selects a black brush instead.
    style.m_colors.assign(12, kRed);
    const VectorView series({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    plot::DrawHistogram(Context(dc), series, style);
    plot::DrawColumns(Context(dc), series, style);
    EXPECT_TRUE(Selections().empty());
    // Both routines write to the same log, and the series has no gaps, so 12 bars times 2 routines
    // gives 24 fills.
    EXPECT_EQ(dc.Calls("FillSolidRect").size(), 24u);
    EXPECT_EQ(dc.GetBkMode(), ui::kTransparent);
    EXPECT_EQ(dc.GetBkColor(), kCallerColor);
}

// Dashed and dotted pens wider than a pixel are geometric, the rest plain.
TEST_F(PlotCallsTest, WidePatternedPensAreGeometric) {
    struct Case {
        int32_t style;
        int32_t width;
        // The style expected in the logged pen, next to the style and width that were asked for.
        int32_t made;
    };
    // In GDI a plain dashed or dotted pen wider than one unit is drawn solid, and the geometric
    // type keeps the pattern. A solid pen has no pattern to lose, so it stays plain even at width
    // 4.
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
        // Rewrites all three pen fields, so nothing of the last case's pen carries over in the
        // shared style.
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
    // The same text as the upper band's pen, so the log tells the two apart by position alone: in
    // the shaded bands case the first green is the band line and the second, after the red, is the
    // shading.
    const std::string shadeUp = bandUp;
    const std::string line = "SelectPen(0,1,0x00000000)";
    const std::string grey = "SelectPen(0,1,0x00808080)";
    struct Case {
        int32_t type;
        double lower;
        Lines selections;
        // Cases that leave this out still assert something: that no solid fill was made.
        size_t fills = 0;
    };
    // With the lower level at 4 both bands coincide and one band line is expected, in the upper
    // colour. Type 99 stands for an unknown type and must fall back to the plain line.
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
    // The gaps at bars 3 and 8 leave runs of 3, 4 and 3 values. A run takes one MoveTo and one
    // LineTo fewer than it has values: 2 + 3 + 2 = 7.
    const VectorView series({1, 2, 3, kGap, 5, 6, 7, 8, kGap, 10, 11, 12});
    const plot::DisplayBands bands{4, 2, kGreen, kRed};
    plot::DrawByDisplayType(Context(dc), series, style, plot::kDisplayLine, bands);
    EXPECT_EQ(dc.Calls("MoveTo").size(), 3u);
    EXPECT_EQ(dc.Calls("LineTo").size(), 7u);
    dc.ClearLog();
    // Bridged, the ten values form one run with nine LineTo calls. Levels 4 and 2 differ, so both
    // band lines are drawn, with one MoveTo and one LineTo each.
    plot::DrawByDisplayType(Context(dc), series, style, plot::kDisplayBands, bands,
                            plot::LineGaps::kBridge);
    EXPECT_EQ(dc.Calls("MoveTo").size(), 3u);  // two band lines, one line
    EXPECT_EQ(dc.Calls("LineTo").size(), 2u + 9u);
}

// Theme colour i set to i, so each selection names the colour role it reads.
// The Heikin-Ashi series fall where the plain prices rise.
class ChartTypeCallsTest : public PlotCallsTest {
protected:
    ChartTypeCallsTest() {
        // A logged colour is then the index itself: 0x00000022 means that entry 34 was read.
        for (size_t i = 0; i < chart.colors.size(); ++i) chart.colors[i] = ui::COLORREF(i);
    }
    // Leaves the log in place after returning, so a caller can also look at calls other than
    // selections. The series have three values, so bars 3 to 11 of the visible range have no
    // price.
    Lines Draw(const plot::PriceDrawing& drawing) {
        dc.ClearLog();
        const plot::PriceSeries prices{low, high, low, high, high, high, low, low};
        plot::DrawPrices(Context(dc), prices, drawing);
        return Selections();
    }

    const VectorView low{{1, 2, 3}};
    const VectorView high{{4, 5, 6}};
};

TEST_F(ChartTypeCallsTest, TheChartTypeChoosesTheRoutineAndItsThemeColours) {
    // Lacks the last hex digit and the bracket, which each case appends: line + "C)" gives
    // 0x0000000C, entry 12. This works for entries 0 to 15 only.
    const std::string line = "SelectPen(0,2,0x0000000";  // thickness 2; role follows
    struct Case {
        const char* name;
        plot::PriceDrawing drawing;
        Lines selections;
    };
    // Plain candles rise and read entry 8, while the Heikin-Ashi ones fall and read 0x22.
    // Equivolume has three bars of two boxes, hence six brushes. The last case leaves computed at
    // its default and expects no selection, whatever the series hold.
    const Case cases[] = {
        {"bars",
         {.chartType = CChartData::kBars, .computed = true},
         {"SelectBrush(solid,0x00000007)"}},
        {"an unknown type draws bars",
         {.chartType = 12345, .computed = true},
         {"SelectBrush(solid,0x00000007)"}},
        {"candles",
         {.chartType = CChartData::kCandles, .computed = true},
         {"SelectPen(0,1,0x0000000A)", "SelectBrush(solid,0x00000008)"}},
        {"Heikin-Ashi, of its own series",
         {.chartType = CChartData::kHeikinAshi, .computed = true},
         {"SelectPen(0,1,0x00000023)", "SelectBrush(solid,0x00000022)"}},
        {"Equivolume",
         {.chartType = CChartData::kEquivolume, .computed = true},
         {"SelectPen(0,1,0x00000017)", "SelectBrush(solid,0x00000015)",
          "SelectBrush(solid,0x00000016)", "SelectBrush(solid,0x00000015)",
          "SelectBrush(solid,0x00000016)", "SelectBrush(solid,0x00000015)",
          "SelectBrush(solid,0x00000016)"}},
        {"line: high, low, then close",
         {.chartType = CChartData::kLine, .computed = true},
         {line + "C)", line + "D)", line + "B)"}},
        {"the close line", {.chartType = CChartData::kCloseLine, .computed = true}, {line + "B)"}},
        {"a single-value series draws its close line whatever the type",
         {.chartType = CChartData::kCandles, .computed = true, .singleValue = true},
         {line + "B)"}},
        {"nothing before the study has computed", {.chartType = CChartData::kBars}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Draw(test.drawing), test.selections);
    }
}

// A series of a single bar draws once the study says it has computed it.
TEST_F(ChartTypeCallsTest, OneBarDrawsOnceComputed) {
    const VectorView one({5});
    const plot::PriceSeries prices{one, one, one, one, one, one, one, one};
    plot::DrawPrices(Context(dc), prices, {.chartType = CChartData::kBars, .computed = true});
    // All three calls belong to bar 0, the only bar with a value. Open, high, low and close are
    // all 5, so a bar without height must still be drawn.
    EXPECT_EQ(dc.Calls("PatBlt").size(), 3u);
}

// The countdown sits right- and bottom-aligned at the pane's bottom-right
// corner, the chart's margin in from the right edge, in the bar colour on
// no background; the device context comes back as it was.
TEST_F(ChartTypeCallsTest, TheCountdownClosesTheDrawing) {
    chart.spaceWidth = 5;
    // The fixture set the mode to transparent, which is also what the countdown draws in. Starting
    // from opaque makes a mode that was not restored show up.
    dc.SetBkMode(ui::kOpaque);
    dc.SetTextColor(kCallerColor);
    struct Case {
        int32_t seconds;
        const char* text;
    };
    // Minutes are not split into hours and may take more than two digits: 6000 / 60 = 100 gives
    // "100:00". 65 seconds are 1 minute and 5. Zero and negative counts write no text.
    const Case cases[] = {
        {65, "01:05"}, {6000, "100:00"}, {59, "00:59"}, {0, nullptr}, {-30, nullptr}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.seconds);
        Draw({.chartType = CChartData::kBars, .computed = true, .countdownSeconds = test.seconds});
        const Lines texts = dc.Calls("TextOut");
        if (test.text == nullptr) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        // x is the pane width less the margin, 48 - 5 = 43, and y is the pane's bottom, 32.
        EXPECT_EQ(texts, Lines{"TextOut(43,32,\"" + std::string(test.text) + "\")"});
        // In GDI, -1 restores the most recently saved state. As the last entry it shows that
        // nothing is drawn after the countdown.
        EXPECT_EQ(dc.Log().back(), "RestoreDC(-1)");
        EXPECT_NE(std::find(dc.Log().begin(), dc.Log().end(), "SetTextColor(0x00000007)"),
                  dc.Log().end());
        // 10 is the GDI value for right (2) combined with bottom (8), which makes the point passed
        // to TextOut the text's bottom-right corner.
        EXPECT_NE(std::find(dc.Log().begin(), dc.Log().end(), "SetTextAlign(10)"), dc.Log().end());
        EXPECT_EQ(dc.GetTextAlign(), ui::kTaLeft | ui::kTaTop);
        EXPECT_EQ(dc.GetBkMode(), ui::kOpaque);
        EXPECT_EQ(dc.GetTextColor(), kCallerColor);
        EXPECT_EQ(dc.GetFont(), ui::LogFont());
    }
    // Nothing at all before the study has computed.
    Draw({.chartType = CChartData::kBars, .countdownSeconds = 65});
    // Checks the raw log and not Selections, so even a saved state or a restored pen would fail
    // here.
    EXPECT_TRUE(dc.Log().empty());
}

}  // namespace
}  // namespace plot_test
