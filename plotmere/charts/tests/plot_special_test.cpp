// The special renderings as pixels: colour columns, indexed backgrounds,
// filled channels, signal marks and flags, the XOR band and the coloured
// cells, on the 48 x 32 pane of plot_fixture.h (bar b at x = 2 + 4b, its
// column x = 4b + 1 to 4b + 4; value v at y = 16 - v).
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/ui/gdi/image_context_qt.h"
#include "plotmere/charts/plot/color_columns.h"
#include "plotmere/charts/plot/filled_channel.h"
#include "plotmere/charts/plot/plot_levels.h"
#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/charts/plot/price_bars.h"
#include "plotmere/charts/plot/season_cells.h"
#include "plotmere/charts/plot/signal_marks.h"
#include "plotmere/charts/tests/plot_fixture.h"

namespace plot_test {
namespace {

using Map = std::vector<std::string>;

constexpr double kNotAColor = 0x1000000;
const double kInf = std::numeric_limits<double>::infinity();

double Below(ui::COLORREF color) {
    return -static_cast<double>(color);
}

// Zero, black, counts as above; values that are no colour leave their bars
// (4, 5, 6) blank.
TEST_F(PlotTest, ColourColumnsFillAboveOrBelowTheZeroLineBySign) {
    plot::DrawColorColumns(
        Context(), VectorView({kRed, Below(kBlue), 0, kGap, kNotAColor, -kNotAColor, NAN, kGreen,
                               Below(kGreen), Below(kRed), kBlue, Below(kBlue)}));
    EXPECT_EQ(Rows(0, 16), Map(16, ".rrrr....####................gggg........bbbb..."));
    EXPECT_EQ(Rows(16, kHeight), Map(16, ".....bbbb........................ggggrrrr....bbb"));
}

// Indexes 3 and -1 lie outside the table, -0.5 too; fractions are dropped.
TEST_F(PlotTest, AnIndexedBackgroundSkipsIndexesOutsideItsTable) {
    const std::array<ui::COLORREF, 3> table{kRed, kGreen, kBlue};
    plot::DrawIndexedBackground(
        Context(), VectorView({0, 1, 2, 3, -1, 1.5, kGap, 2.9, -0.5, NAN, 0, kInf}), table);
    EXPECT_EQ(Rows(0, kHeight), Map(kHeight, ".rrrrggggbbbb........gggg....bbbb........rrrr..."));
}

// Bars 1-2 and 4-5 are filled, joined by interpolated columns (edges
// rounded half up); bar 3 lacks its upper value and breaks the fill.
TEST_F(PlotTest, AFilledChannelInterpolatesBetweenBarsAndBreaksAtAGap) {
    plot::DrawFilledChannel(Context(), VectorView({kGap, 6, 8, kGap, 5, 3, kGap}),
                            VectorView({2, 2, 4, 3, -1, 1, 0}), kBlue);
    EXPECT_EQ(Rows(7, 19), (Map{
                               "................................................",
                               "..........b.....................................",
                               "........bbb.....................................",
                               "......bbbbb.....................................",
                               "......bbbbb.......b.............................",
                               "......bbbbb.......bbb...........................",
                               "......bbbb........bbbbb.........................",
                               "......bb..........bbbbb.........................",
                               "..................bbbbb.........................",
                               "..................bbbb..........................",
                               "..................bb............................",
                               "................................................",
                           }));
}

// Triangles of size 7 centred 5 pixels below the top (upper marks) and 5
// above the bottom (lower marks); the last two bars of each series are recent.
TEST_F(PlotTest, SignalMarksStandAtTheEdgesInTheRecentColourForTheLastBars) {
    // Twelve upper values: bars 10 and 11 recent. Eleven lower: 9 and 10.
    plot::DrawSignalMarks(
        Context(), VectorView({kGap, kGap, 3, kGap, kGap, kGap, kGap, kGap, kGap, 1, kGap, 3}),
        VectorView({kGap, kGap, kGap, kGap, 4, kGap, kGap, kGap, kGap, 7, kGap}), kGreen, kRed, 2,
        5);
    EXPECT_EQ(Rows(2, 9), (Map{
                              "..........g...........................g.......r.",
                              ".........ggg.........................ggg.....rrr",
                              ".........ggg.........................ggg.....rrr",
                              "........ggggg.......................ggggg...rrrr",
                              "........ggggg.......................ggggg...rrrr",
                              ".......ggggggg.....................ggggggg.rrrrr",
                              ".......ggggggg.....................ggggggg.rrrrr",
                          }));
    EXPECT_EQ(Rows(24, 31), (Map{
                                "..................g...................r.........",
                                ".................ggg.................rrr........",
                                ".................ggg.................rrr........",
                                "................ggggg...............rrrrr.......",
                                "................ggggg...............rrrrr.......",
                                "...............ggggggg.............rrrrrrr......",
                                "...............ggggggg.............rrrrrrr......",
                            }));
}

std::vector<std::string> RowsOf(const ui::ImageContext& picture) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < kHeight; ++y) {
        std::string row;
        for (int32_t x = 0; x < kWidth; ++x) row += Letter(picture.GetPixel(x, y));
        rows.push_back(row);
    }
    return rows;
}

// Series A holds b at bar b (y 16 - b), series B -b (y 16 + b). Each case
// lists the lines its flags must draw, in drawing order, with the pens'
// colours in the order of the bits: 1, 2, along A, along B.
TEST_F(PlotTest, SignalFlagBitsDrawLinesAndSegments) {
    const std::array<ui::COLORREF, 4> colors{kRed, kGreen, kBlue, kGrey};
    std::vector<double> a(12);
    std::vector<double> b(12);
    for (int32_t bar = 0; bar < 12; ++bar) {
        a[bar] = bar;
        b[bar] = -bar;
    }
    std::vector<double> aWithGap = a;
    aWithGap[3] = kGap;
    struct Line {
        int32_t x1, y1, x2, y2;
        ui::COLORREF color;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, double>> flags;
        std::vector<Line> lines;
        int32_t firstVisible = 0;
        int32_t lastVisible = 11;
        const std::vector<double>* alongA = nullptr;
    };
    const Case cases[] = {
        {"bit 1: a full-height line", {{3, 1}}, {{14, 0, 14, kHeight, kRed}}},
        {"bit 2: a full-height line", {{3, 2}}, {{14, 0, 14, kHeight, kGreen}}},
        {"4 starts and 8 ends a segment along A", {{8, 4}, {3, 8}}, {{34, 8, 14, 13, kBlue}}},
        {"0x10 starts and 0x20 ends one along B",
         {{8, 0x10}, {3, 0x20}},
         {{34, 24, 14, 19, kGrey}}},
        {"a bar that ends one segment starts the next",
         {{10, 4}, {6, 8 | 4}, {2, 8}},
         {{42, 6, 26, 10, kBlue}, {26, 10, 10, 14, kBlue}}},
        {"interleaved segments and lines keep their own ends",
         {{9, 4}, {8, 0x10}, {6, 1}, {4, 8}, {2, 0x20}},
         {{26, 0, 26, kHeight, kRed}, {38, 7, 18, 12, kBlue}, {34, 24, 10, 18, kGrey}}},
        // Bar b at x = 18 + 4b from here on.
        {"a segment starting right of the view", {{9, 4}, {3, 8}}, {{54, 7, 30, 13, kBlue}}, 0, 7},
        {"a segment ending left of the view", {{8, 4}, {1, 8}}, {{34, 8, 6, 15, kBlue}}, 4, 11},
        {"a segment crossing the view", {{10, 4}, {1, 8}}, {{58, 6, 22, 15, kBlue}}, 4, 7},
        {"an end where the series has no value", {{8, 4}, {3, 8}}, {}, 0, 11, &aWithGap},
        {"values that are no flags", {{3, -1}, {4, NAN}, {5, kInf}, {6, kGap}}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        time.firstVisibleBar = test.firstVisible;
        time.lastVisibleBar = test.lastVisible;
        std::vector<double> flags(12, kGap);
        for (const auto& [bar, bits] : test.flags) flags[bar] = bits;
        image.FillSolidRect({0, 0, kWidth, kHeight}, kPaper);
        plot::DrawSignalFlags(Context(), VectorView(flags),
                              VectorView(test.alongA ? *test.alongA : a), VectorView(b), colors, 1);
        ui::ImageContext expected(kWidth, kHeight, kPaper);
        for (const Line& line : test.lines) {
            expected.SelectPen({ui::kPsSolid, 1, line.color});
            expected.MoveTo(line.x1, line.y1);
            expected.LineTo(line.x2, line.y2);
        }
        EXPECT_EQ(Rows(0, kHeight), RowsOf(expected));
    }
}

TEST_F(PlotTest, ALevelBandDrawnTwiceGivesThePaneBackByteForByte) {
    const ui::COLORREF stripes[] = {kPaper, kRed, 0x123456, kBlack, 0xA0B0C0, kGreen};
    for (int32_t x = 0; x < kWidth; ++x)
        image.FillSolidRect({x, 0, x + 1, kHeight}, stripes[x % 6]);
    const QImage before = ui::ImageOf(image).copy();
    plot::DrawLevelBand(Context(), -3, 2, kGreen);
    // Rows 14 (value 2) to 19 (value -3), both levels' rows included.
    for (int32_t y = 12; y < 22; ++y) {
        const bool inBand = y >= 14 && y <= 19;
        for (int32_t x = 0; x < kWidth; ++x) {
            const ui::COLORREF under = stripes[x % 6];
            ASSERT_EQ(image.GetPixel(x, y), inBand ? (under ^ kGreen) : under) << x << "," << y;
        }
    }
    plot::DrawLevelBand(Context(), -3, 2, kGreen);
    const QImage& after = ui::ImageOf(image);
    ASSERT_EQ(after.sizeInBytes(), before.sizeInBytes());
    EXPECT_EQ(std::memcmp(after.constBits(), before.constBits(), size_t(before.sizeInBytes())), 0);
}

// A row at a level (heat cells: value 0, the three rows above it) and a row
// along the values (zones: the two rows below each value), drawn in that
// order; cells need a value and a colour.
TEST_F(PlotTest, ColouredCellsSitAtALevelOrAlongTheValues) {
    const VectorView values({2, kGap, 2, 5, 5, 1, 2});
    plot::DrawSeasonCells(Context(), values,
                          VectorView({kRed, kRed, kGap, kGreen, kBlue, kNotAColor, kRed}),
                          {.level = 0, .offset = -3, .height = 3});
    plot::DrawSeasonCells(Context(), values,
                          VectorView({kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kGap}),
                          {.level = std::nullopt, .offset = 1, .height = 2});
    EXPECT_EQ(Rows(11, 19), (Map{
                                "................................................",
                                ".............bbbbbbbb...........................",
                                ".rrrr........bbbbbbbb....rrrr...................",
                                ".rrrr........ggggbbbb....rrrr...................",
                                ".bbbb....bbbbggggbbbb....rrrr...................",
                                ".bbbb....bbbb........bbbb.......................",
                                ".....................bbbb.......................",
                                "................................................",
                            }));
}

// Each year's line is broken where the next year begins (bars 4 and 8).
TEST_F(PlotTest, SeasonLinesBreakWhereANewYearBegins) {
    CPlotStyle style;
    SetPen(style, kBlack);
    plot::DrawSeasonLine(Context(), VectorView({2, 2, 2, 2, 5, 5, 5, 5, 2, 2, 2, 2}),
                         VectorView({kGap, kGap, kGap, kGap, 0, kGap, kGap, kGap, 0}), style);
    EXPECT_EQ(Rows(10, 16), (Map{
                                "................................................",
                                "...................############.................",
                                "................................................",
                                "................................................",
                                "...############....................############.",
                                "................................................",
                            }));
}

// Missing or non-finite values, and series that end before the view, draw
// nothing in any of these routines.
TEST_F(PlotTest, SpecialRenderingsWithNothingToDraw) {
    CPlotStyle style;
    SetPen(style, kBlack);
    const VectorView gaps({kGap, NAN, kInf, -kInf, kGap, NAN, kInf, -kInf, kGap, NAN, kInf, kGap});
    const VectorView five({1, 2, 3, 4, 5});
    const std::array<ui::COLORREF, 2> table{kRed, kGreen};
    const std::array<ui::COLORREF, 4> colors{kRed, kGreen, kBlue, kGrey};
    const plot::CandleColors candles{kGreen, kRed, kBlack};
    auto drawAll = [&](const CSeriesView& s) {
        plot::DrawColorColumns(Context(), s);
        plot::DrawIndexedBackground(Context(), s, table);
        plot::DrawFilledChannel(Context(), s, s, kBlue);
        plot::DrawSignalMarks(Context(), s, s, kRed, kGreen, 3, 5);
        plot::DrawSignalFlags(Context(), s, s, s, colors, 1);
        plot::DrawSeasonCells(Context(), s, s, {.level = std::nullopt, .offset = 0, .height = 2});
        plot::DrawSeasonLine(Context(), s, s, style);
        plot::DrawOhlcBars(Context(), s, s, s, s, kBlue);
        plot::DrawPriceLine(Context(), s, kBlue, 1);
        plot::DrawCandlesticks(Context(), s, s, s, s, candles);
        plot::DrawHeikinAshi(Context(), s, s, s, s, s, candles);
        plot::DrawEquivolume(Context(), s, s, s, {kGreen, kRed, kBlack});
    };
    drawAll(gaps);
    EXPECT_TRUE(Blank());
    time.firstVisibleBar = 5;
    time.lastVisibleBar = 16;
    drawAll(five);
    EXPECT_TRUE(Blank());
    plot::DrawLevelBand(Context(), NAN, 2, kGreen);
    plot::DrawLevelBand(Context(), -2, 2, ui::kColorNone);
    EXPECT_TRUE(Blank());
}

}  // namespace
}  // namespace plot_test
