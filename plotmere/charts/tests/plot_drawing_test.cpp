// Study outputs as pixels: each routine on the 48 x 32 pane of plot_fixture.h
// (bar b at x = 2 + 4b, value v at y = 16 - v), the expected picture as text.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "plotmere/charts/plot/plot_bars.h"
#include "plotmere/charts/plot/plot_levels.h"
#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/charts/plot/plot_shaded.h"
#include "plotmere/charts/tests/plot_fixture.h"

namespace plot_test {
namespace {

using Map = std::vector<std::string>;

// Bars 4 and 6 both hold 4, at x = 18 and x = 26, with the gap between them. The split line has
// pixels 17 and 18, then 27 and 28, while the bridged one also fills 19 to 26, making the run of
// twelve in the last check.
TEST_F(PlotTest, AGapSplitsALineButNotABridgedLine) {
    CPlotStyle style;
    SetPen(style, kBlack);
    const VectorView series({0, 1, 2, 3, 4, kGap, 4, 3, 2, 1, 0, 0});
    plot::DrawLine(Context(), series, style);
    // Each run ends at its oldest point, which a line leaves out.
    EXPECT_EQ(Rows(12, 17), (Map{
                                ".................##........##...................",
                                ".............####............####...............",
                                ".........####....................####...........",
                                ".....####............................####.......",
                                "...##....................................######.",
                            }));
    // Both routines draw on the same image, so the first picture has to be painted over before the
    // second is checked.
    image.FillSolidRect({0, 0, kWidth, kHeight}, kPaper);
    plot::DrawLineBridged(Context(), series, style);
    EXPECT_EQ(Rows(12, 13)[0], ".................############...................");
}

TEST_F(PlotTest, AStairCarriesItsLevelAndMarksOnlyChanges) {
    CPlotStyle style;
    SetPen(style, kBlack);
    style.m_markerType = kMarkerSquare;
    // A one-pixel marker covers just the bar's own x, so the red pixel in the picture shows
    // exactly where a level starts.
    style.m_markerSize = 1;
    style.m_markerColor = kRed;
    // Bar 3 holds 3 and bars 4 and 5 are gaps, so the level runs on from x = 14 to bar 6 at x =
    // 26, where it drops to 2. Bars 2, 7 and 10 repeat the level before them and get no marker.
    // Nothing is drawn left of bar 1, the first value.
    plot::DrawStair(Context(), VectorView({kGap, 1, 1, 3, kGap, kGap, 2, 2, kGap, 0, 0, kGap}),
                    style);
    EXPECT_EQ(Rows(13, 17), (Map{
                                "..............r############.....................",
                                "..............#...........r############.........",
                                "......r########.......................#.........",
                                "......................................r#######..",
                            }));
}

TEST_F(PlotTest, HistogramBarsStandOnTheZeroLineOnePixelTaller) {
    CPlotStyle style;
    SetPen(style, kBlue);
    // Eight values: the bars past them draw nothing.
    plot::DrawHistogram(Context(), VectorView({0, 1, -1, 3, -3, kGap, 0, 2}), style);
    // The range takes in one row above the highest bar and one below the lowest, so a bar a pixel
    // too long would show.
    EXPECT_EQ(Rows(12, 21), (Map{
                                "................................................",
                                ".............bb.................................",
                                ".............bb..............bb.................",
                                ".....bb......bb..............bb.................",
                                ".bb..bb..bb..bb..bb......bb..bb.................",
                                ".........bb......bb.............................",
                                ".................bb.............................",
                                ".................bb.............................",
                                "................................................",
                            }));
}

TEST_F(PlotTest, ColumnsAdjoinDownToThePaneBottom) {
    CPlotStyle style;
    SetPen(style, kBlue);
    // Alternating colours make the edges between adjoining columns visible; in one colour, a
    // column of the wrong width could go unnoticed.
    style.m_colors = {kRed, kBlue, kRed, kBlue, kRed, kBlue, kRed, kBlue, kRed, kBlue, kRed, kBlue};
    // Columns are as wide as the bar spacing: bar 0 at x = 2 covers 1 to 4. Bar 11 starts at 45
    // and the pane's edge cuts it to three pixels. The gap at bar 6 leaves 25 to 28 empty.
    plot::DrawColumns(Context(), VectorView({10, 11, 12, 13, 12, 11, kGap, 10, 12, 14, 13, 12}),
                      style);
    EXPECT_EQ(Rows(1, 7), (Map{
                              "................................................",
                              ".....................................bbbb.......",
                              ".............bbbb....................bbbbrrrr...",
                              ".........rrrrbbbbrrrr............rrrrbbbbrrrrbbb",
                              ".....bbbbrrrrbbbbrrrrbbbb........rrrrbbbbrrrrbbb",
                              ".rrrrbbbbrrrrbbbbrrrrbbbb....bbbbrrrrbbbbrrrrbbb",
                          }));
    // The lowest value, 10, starts at row 6, so from there every row looks alike. The 25 rows from
    // 7 to 31 must repeat it.
    EXPECT_EQ(Rows(7, kHeight), Map(25, Rows(6, 7)[0]));
}

// Condition colours are rebuilt after a new bar arrives: until then the array
// is a bar short, and that bar takes the style's own colours.
TEST_F(PlotTest, BarColoursOneShortLeaveTheLastBarInTheStyleColours) {
    CPlotStyle style;
    SetPen(style, kBlack);
    style.m_markerType = kMarkerSquare;
    style.m_markerSize = 3;
    style.m_markerColor = kGrey;
    // Eleven entries for twelve bars, so index 11 is past the end and must not be read.
    style.m_colors = {kRed, kGreen, kRed, kGreen, kRed, kGreen, kRed, kGreen, kRed, kGreen, kRed};
    const VectorView series({2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4});
    plot::DrawHistogram(Context(), series, style);
    // Where a bar has a colour, its marker takes it too. Bar 11 has none and shows both style
    // colours: a grey marker around row 12 and a black bar beneath it.
    EXPECT_EQ(Rows(11, 17), (Map{
                                ".....ggg.....ggg.....ggg.....ggg.....ggg.....xxx",
                                ".....ggg.....ggg.....ggg.....ggg.....ggg.....xxx",
                                ".rrr.ggg.rrr.ggg.rrr.ggg.rrr.ggg.rrr.ggg.rrr.xxx",
                                ".rrr.gg..rrr.gg..rrr.gg..rrr.gg..rrr.gg..rrr.##.",
                                ".rrr.gg..rrr.gg..rrr.gg..rrr.gg..rrr.gg..rrr.##.",
                                ".rr..gg..rr..gg..rr..gg..rr..gg..rr..gg..rr..##.",
                            }));
    image.FillSolidRect({0, 0, kWidth, kHeight}, kPaper);
    plot::DrawColumns(Context(), series, style);
    // Row 20 lies well below the tops at rows 12 and 14, so it shows the columns themselves, clear
    // of any marker.
    EXPECT_EQ(Rows(20, 21)[0], ".rrrrggggrrrrggggrrrrggggrrrrggggrrrrggggrrrr###");
    // The line keeps the style colour whatever the bars' colours.
    image.FillSolidRect({0, 0, kWidth, kHeight}, kPaper);
    // Markers would cover the line at each bar and hide the colour being checked.
    style.m_markerType = kMarkerNone;
    plot::DrawLine(Context(), series, style);
    EXPECT_EQ(Rows(12, 15), (Map{
                                "......##......##......##......##......##......#.",
                                "....##..##..##..##..##..##..##..##..##..##..##..",
                                "...#......##......##......##......##......##....",
                            }));
}

// Upper level 2 (y 14), lower -2 (y 18): between bars 3 (6) and 4 (-6) the
// interpolated columns run 3 (up), 0 (none), -3 (down).
TEST_F(PlotTest, ShadingColoursEachColumnByWhereItsValueLies) {
    // Columns fill from their upper row up to, but not including, their lower one. Value 6 at x =
    // 14 covers rows 10 to 13 and stops short of the level's row 14; value -6 at x = 18 covers 18
    // to 21 and leaves out its own row 22. The 1 at bar 2 and the 0 at bar 5 lie between the
    // levels and get nothing.
    plot::DrawShaded(Context(), VectorView({kGap, kGap, 1, 6, -6, 0, kGap, kGap}), kGreen, kRed, 2,
                     -2);
    EXPECT_EQ(Rows(9, 23), (Map{
                               "................................................",
                               "..............g.................................",
                               ".............gg.................................",
                               ".............gg.................................",
                               "............gggg................................",
                               "................................................",
                               "................................................",
                               "................................................",
                               "................................................",
                               ".................rrrr...........................",
                               "..................rr............................",
                               "..................rr............................",
                               "..................r.............................",
                               "................................................",
                           }));
}

TEST_F(PlotTest, AHorizontalLevelCarriesAMarkerEveryBarSpacingFromTheRight) {
    CPlotStyle style;
    SetPen(style, kBlack);
    style.m_markerType = kMarkerSquare;
    style.m_markerSize = 1;
    style.m_markerColor = kRed;
    // Value 3 lies on row 13. Markers step left from the pane's right edge by the spacing of 4, at
    // 44, 40 and so on to 0, and so do not sit on the bars, which are at x = 2 + 4b.
    plot::DrawHorizontalLevel(Context(), 3, style);
    EXPECT_EQ(Rows(12, 15), (Map{
                                Blank48(),
                                "r###r###r###r###r###r###r###r###r###r###r###r###",
                                Blank48(),
                            }));
    // A pen three wide is centred on its level: -5 lies on row 21 and the line covers rows 20 to
    // 22.
    plot::DrawLevelLine(Context(), -5, kBlue, 3);
    EXPECT_EQ(Rows(20, 23), Map(3, std::string(kWidth, 'b')));
}

// Widths 7, 11, 6, 13, 8, 9: bar 0 lies off the pane's left edge.
TEST_F(PlotTest, EquivolumeColumnsTakeEachBarsOwnWidth) {
    // The spacing of 4 is added to each entry, so 3 becomes 7 and 7 becomes 11. Bars 1 to 5 take
    // 11 + 6 + 13 + 8 + 9 = 47 pixels, columns 1 to 47.
    UseEquivolume({3, 7, 2, 9, 4, 5});
    CPlotStyle style;
    SetPen(style, kBlack);
    // Colours go by bar index, not by position on screen: the leftmost column drawn is bar 1 and
    // shows the second colour.
    style.m_colors = {kRed, kBlue, kRed, kBlue, kRed, kBlue};
    plot::DrawColumns(Context(), VectorView({10, 12, 11, 13, 12, 14}), style);
    EXPECT_EQ(Rows(2, 6), (Map{
                              ".......................................bbbbbbbbb",
                              "..................bbbbbbbbbbbbb........bbbbbbbbb",
                              ".bbbbbbbbbbb......bbbbbbbbbbbbbrrrrrrrrbbbbbbbbb",
                              ".bbbbbbbbbbbrrrrrrbbbbbbbbbbbbbrrrrrrrrbbbbbbbbb",
                          }));
}

// Walking left (lines) and right (stairs) in Equivolume lands every marker
// at the time scale's own x of its bar, odd and even widths alike.
TEST_F(PlotTest, EquivolumeBarsSitWhereTheTimeScalePlacesThem) {
    UseEquivolume({1, 4, 3, 6, 2, 7, 5, 1});
    CPlotStyle style;
    // With a null pen the markers alone are drawn, so the picture holds nothing but the positions
    // under test.
    SetPen(style, kBlack, 1, ui::kPsNull);
    style.m_markerType = kMarkerSquare;
    style.m_markerSize = 1;
    style.m_markerColor = kRed;
    // Each value differs from the one before, because a stair marks changes only. Bar b also gets
    // a row of its own, 16 - b, so its marker can be looked up without meeting another bar's.
    const VectorView series({0, 1, 2, 3, 4, 5, 6, 7});
    const std::function<void()> draws[] = {
        [&] { plot::DrawLine(Context(), series, style); },
        [&] { plot::DrawStair(Context(), series, style); },
    };
    for (const auto& draw : draws) {
        image.FillSolidRect({0, 0, kWidth, kHeight}, kPaper);
        draw();
        int32_t marks = 0;
        // The visible range comes from the layout: the widths with spacing add up to 61, more than
        // the 48 pixels of the pane, so not every bar fits.
        for (int32_t b = time.firstVisibleBar; b <= time.lastVisibleBar; ++b) {
            EXPECT_EQ(image.GetPixel(time.BarToX(b), 16 - b), kRed) << "bar " << b;
            for (int32_t x = 0; x < kWidth; ++x) marks += image.GetPixel(x, 16 - b) == kRed;
        }
        // The check above finds a marker at each expected place; the count rules out further red
        // pixels on those rows, such as a bar marked twice.
        EXPECT_EQ(marks, time.lastVisibleBar - time.firstVisibleBar + 1);
    }
}

// The edge cases: each draws nothing at all.
TEST_F(PlotTest, NothingToDraw) {
    CPlotStyle invisible;
    SetPen(invisible, kBlack, 1, ui::kPsNull);
    CPlotStyle plain;
    SetPen(plain, kBlack);
    // Gives the plain style a marker as well as a line, so a case that should be blank fails if
    // either of them is drawn.
    plain.m_markerType = kMarkerSquare;
    plain.m_markerColor = kRed;
    const double inf = std::numeric_limits<double>::infinity();
    // The infinities lie beyond both shading levels and NaN compares false with everything, so
    // comparing with the levels is not enough to leave these values out.
    const VectorView gaps({kGap, NAN, inf, -inf, kGap, NAN, inf, -inf, kGap, NAN, inf, -inf});
    const VectorView five({1, 2, 3, 4, 5});
    const VectorView twelve({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    struct Case {
        const char* name;
        std::function<void(plot::PlotContext&)> draw;
        // The default range is the fixture's twelve bars. Two cases move it: to 5 to 16, which
        // starts just past the last index of a five-value series, and to -12 to -1, which ends
        // just before index 0.
        int32_t firstVisible = 0;
        int32_t lastVisible = 11;
    };
    const Case cases[] = {
        {"no line and no marker: line", [&](auto& c) { plot::DrawLine(c, twelve, invisible); }},
        {"no line and no marker: bridged",
         [&](auto& c) { plot::DrawLineBridged(c, twelve, invisible); }},
        {"no line and no marker: stair", [&](auto& c) { plot::DrawStair(c, twelve, invisible); }},
        {"series ends before the first visible bar",
         [&](auto& c) {
             plot::DrawLine(c, five, plain);
             plot::DrawHistogram(c, five, plain);
             plot::DrawColumns(c, five, plain);
             plot::DrawStair(c, five, plain);
             plot::DrawShaded(c, five, kGreen, kRed, 0, 0);
         },
         5, 16},
        {"last visible bar before the series",
         [&](auto& c) {
             plot::DrawLine(c, twelve, plain);
             plot::DrawHistogram(c, twelve, plain);
             plot::DrawStair(c, twelve, plain);
         },
         -12, -1},
        {"level line in no colour", [&](auto& c) { plot::DrawLevelLine(c, 3, ui::kColorNone, 1); }},
        {"levels at no value",
         [&](auto& c) {
             plot::DrawLevelLine(c, kNoValue, kBlack, 1);
             plot::DrawLevelLine(c, NAN, kBlack, 1);
             plot::DrawHorizontalLevel(c, inf, plain);
         }},
        {"values missing or not finite",
         [&](auto& c) {
             plot::DrawLine(c, gaps, plain);
             plot::DrawLineBridged(c, gaps, plain);
             plot::DrawStair(c, gaps, plain);
             plot::DrawHistogram(c, gaps, plain);
             plot::DrawColumns(c, gaps, plain);
             plot::DrawShaded(c, gaps, kGreen, kRed, 1, -1);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Set for every case, since time is shared and a moved range would otherwise carry into
        // the next one.
        time.firstVisibleBar = test.firstVisible;
        time.lastVisibleBar = test.lastVisible;
        image.FillSolidRect({0, 0, kWidth, kHeight}, kPaper);
        plot::PlotContext context = Context();
        test.draw(context);
        // Covers the whole pane. Cases that call several routines check once after the last, so a
        // failure names the case and not the routine.
        EXPECT_TRUE(Blank());
    }
}

// Bars of no width (a damaged width table) put two values on one pixel
// column: it is shaded once, by the newer value, with no step between them.
TEST_F(PlotTest, ShadingTwoValuesOnOnePixelColumn) {
    // Set before UseEquivolume, whose layout adds the spacing to the widths: 9, 0, -1, 9 become
    // 10, 1, 0, 10, and the zero width puts bars 1 and 2 on one x.
    chart.barSpacing = 1;
    UseEquivolume({9, 0, -1, 9});
    // A precondition for the rest, hence ASSERT: if the bars had different x, the pixel checks
    // below would say nothing about a shared column.
    ASSERT_EQ(time.BarToX(2), time.BarToX(1));
    plot::DrawShaded(Context(), VectorView({0, 6, -6, 0}), kGreen, kRed, 2, -2);
    const int32_t x = time.BarToX(1);
    // Bar 2, the newer, holds -6 and shades from the lower level at row 18 down, so row 19 is red.
    // Bar 1 holds 6 and would have made row 13 green, which must still be paper.
    EXPECT_EQ(image.GetPixel(x, 19), kRed);
    EXPECT_EQ(image.GetPixel(x, 13), kPaper);
}

}  // namespace
}  // namespace plot_test
