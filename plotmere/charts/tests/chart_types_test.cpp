// Prices as pixels: OHLC bars, candles, Heikin-Ashi, lines and Equivolume
// boxes on the 48 x 32 pane of plot_fixture.h (value v at y = 16 - v, or
// y = 15 + v on the inverted scale). Most tests widen the spacing to 8 so
// that bars 6 to 9 stand apart at x = 6, 14, 22, 30.
#include <gtest/gtest.h>

#include "plotmere/charts/plot/chart_types.h"
#include "plotmere/charts/plot/price_bars.h"
#include "plotmere/charts/tests/plot_fixture.h"
#include "plotmere/charts/themes/color_themes.h"

namespace plot_test {
namespace {

using Map = std::vector<std::string>;

// Twelve bars of which 6 to 9 hold values (values before bar 6 would lie off
// the pane at spacing 8).
VectorView Bars6To9(double b6, double b7, double b8, double b9) {
    return VectorView({kGap, kGap, kGap, kGap, kGap, kGap, b6, b7, b8, b9, kGap, kGap});
}

class ChartTypeTest : public PlotTest {
protected:
    ChartTypeTest() { chart.barSpacing = 8; }
    void Clear() { image.FillSolidRect({0, 0, kWidth, kHeight}, kPaper); }
};

// Bar 8 lacks its open and is left out; its neighbours stand as they are.
TEST_F(ChartTypeTest, OhlcBarsAtThicknessOneAndTwo) {
    const VectorView open = Bars6To9(3, 6, kGap, 1);
    const VectorView high = Bars6To9(6, 7, 8, 4);
    const VectorView low = Bars6To9(0, 2, 1, -2);
    const VectorView close = Bars6To9(5, 3, 4, 3);
    chart.barThickness = 1;
    plot::DrawOhlcBars(Context(), open, high, low, close, kBlue);
    EXPECT_EQ(Rows(8, 19), (Map{
                               "................................................",
                               "..............b.................................",
                               "......b......bb.................................",
                               "......bbb.....b.................................",
                               "......b.......b...............b.................",
                               ".....bb.......bbb.............bbb...............",
                               "......b.......b...............b.................",
                               "......b......................bb.................",
                               "......b.......................b.................",
                               "..............................b.................",
                               "..............................b.................",
                           }));
    Clear();
    chart.barThickness = 2;
    plot::DrawOhlcBars(Context(), open, high, low, close, kBlue);
    EXPECT_EQ(Rows(8, 19), (Map{
                               "................................................",
                               "...........bbbb.................................",
                               ".....bbbbb.bbbb.................................",
                               ".....bbbbb...bb.................................",
                               "...bbbb......bbbbb...........bbbbb..............",
                               "...bbbb......bbbbb...........bbbbb..............",
                               ".....bb......bb............bbbb.................",
                               ".....bb....................bbbb.................",
                               ".....bb......................bb.................",
                               ".............................bb.................",
                               ".............................bb.................",
                           }));
}

// Bar 6 rises, bar 7 falls, bar 8 lacks its low, bar 9 opens and closes at
// one price (rising). The falling colour goes by price, so the inverted
// scale turns the candles upside down and keeps their colours; thickness 0
// and 1 both give bodies five pixels wide.
TEST_F(ChartTypeTest, CandleBodiesAreFivePixelsWideAndColouredByPrice) {
    const VectorView open = Bars6To9(2, 4, 3, 3);
    const VectorView high = Bars6To9(5, 5, 6, 3);
    const VectorView low = Bars6To9(0, -1, kGap, 3);
    const VectorView close = Bars6To9(4, 1, 5, 3);
    const plot::CandleColors colors{kGreen, kRed, kBlack};
    const Map normal{
        "................................................",
        "......#.......#.................................",
        "....#####...#####...............................",
        "....#ggg#...#rrr#...........#####...............",
        "....#####...#rrr#...............................",
        "......#.....#####...............................",
        "......#.......#.................................",
        "..............#.................................",
        "................................................",
        "................................................",
        "................................................",
    };
    const Map inverted{
        "................................................",
        "................................................",
        "................................................",
        "................................................",
        "..............#.................................",
        "......#.......#.................................",
        "......#.....#####...............................",
        "....#####...#rrr#...............................",
        "....#ggg#...#rrr#...........#####...............",
        "....#####...#####...............................",
        "......#.......#.................................",
    };
    for (int32_t thickness : {0, 1}) {
        for (int32_t invert : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "thickness " << thickness << " inverted " << invert);
            chart.barThickness = thickness;
            scale.inverted = invert;
            Clear();
            plot::DrawCandlesticks(Context(), open, high, low, close, colors);
            EXPECT_EQ(Rows(10, 21), invert ? inverted : normal);
        }
    }
}

// On an inverted scale the high lies below the low: the bar still runs
// through both rows.
TEST_F(ChartTypeTest, OhlcBarsOnAnInvertedScaleKeepTheirEnds) {
    scale.inverted = 1;
    chart.barThickness = 1;
    plot::DrawOhlcBars(Context(), Bars6To9(kGap, kGap, kGap, 1), Bars6To9(kGap, kGap, kGap, 4),
                       Bars6To9(kGap, kGap, kGap, -2), Bars6To9(kGap, kGap, kGap, 3), kBlue);
    std::string column;
    for (int32_t y = 11; y < 21; ++y) column += Letter(image.GetPixel(30, y));
    EXPECT_EQ(column, "..bbbbbbb.");
}

// Bar 7 lacks its real close and is left out; each other bar ends with a
// tick at its real close from x to x + 2.
TEST_F(ChartTypeTest, HeikinAshiCandlesCarryTheRealCloseTick) {
    plot::DrawHeikinAshi(Context(), Bars6To9(2, 4, 4, 1), Bars6To9(5, 5, 5, 3),
                         Bars6To9(0, 0, -1, 0), Bars6To9(4, 1, 1, 2), Bars6To9(3, kGap, 3, 0),
                         {kGreen, kRed, kBlack});
    EXPECT_EQ(Rows(10, 18), (Map{
                                "................................................",
                                "......#...............#.........................",
                                "....#####...........#####.......................",
                                "....#g###...........#r###.....#.................",
                                "....#####...........#rrr#...#####...............",
                                "......#.............#####...#####...............",
                                "......#...............#.......##................",
                                "......................#.........................",
                            }));
}

// High, low, then close: where the close meets the high (bars 7 and 9) the
// close lies on top.
TEST_F(ChartTypeTest, TheLineTypeDrawsTheCloseLast) {
    chart.chartType = CChartData::kLine;
    chart.barThickness = 1;
    chart.colors[kColorLineHigh] = kRed;
    chart.colors[kColorLineLow] = kGreen;
    chart.colors[kColorLineClose] = kBlue;
    const VectorView high = Bars6To9(6, 5, 6, 7);
    const VectorView close = Bars6To9(4, 5, 5, 7);
    const VectorView low = Bars6To9(2, 1, 0, 1);
    const plot::PriceSeries prices{high, high, low, close, high, high, low, close};
    plot::DrawPrices(Context(), prices, {.chartType = CChartData::kLine, .computed = true});
    EXPECT_EQ(Rows(8, 17), (Map{
                               "................................................",
                               "...........................rrbb.................",
                               ".......rrrr........rrrrrrbbbb...................",
                               "...........bbbbbbbbbbbbbb.......................",
                               ".......bbbb.....................................",
                               "................................................",
                               ".......gggg.....................................",
                               "...........gggggggg........gggg.................",
                               "...................gggggggg.....................",
                           }));
}

// At spacing 4, widths 7, 11, 6, 13, 8, 9 (bar 0 off the pane): each box
// from its left edge through the next box's left edge. Bar 3 lacks its close
// and leaves its place empty.
TEST_F(ChartTypeTest, EquivolumeBoxesTakeEachBarsWidth) {
    chart.barSpacing = 4;
    UseEquivolume({3, 7, 2, 9, 4, 5});
    plot::DrawEquivolume(Context(), VectorView({8, 9, 7, 6, 10, 6}),
                         VectorView({2, 1, 3, 0, 5, -2}), VectorView({6, 4, 7, kGap, 5, 3}),
                         {kGreen, kRed, kBlack});
    EXPECT_EQ(Rows(5, 19), (Map{
                               "................................................",
                               "...............................#########........",
                               ".############..................#ggggggg#........",
                               ".#gggggggggg#..................#ggggggg#........",
                               ".#gggggggggg#######............#ggggggg#........",
                               ".#gggggggggg#rrrrr#............#ggggggg#########",
                               ".#gggggggggg#rrrrr#............#########gggggggg",
                               ".############rrrrr#....................#gggggggg",
                               ".#rrrrrrrrrr#######....................#########",
                               ".#rrrrrrrrrr#..........................#rrrrrrrr",
                               ".############..........................#rrrrrrrr",
                               ".......................................#rrrrrrrr",
                               ".......................................#rrrrrrrr",
                               ".......................................#########",
                           }));
}

}  // namespace
}  // namespace plot_test
