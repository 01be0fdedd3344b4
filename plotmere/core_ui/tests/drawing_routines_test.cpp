/*
 * Draws with the GDI helper routines and checks the result in two ways: an ImageContext gives back
 * pixels to compare, while a RecordingContext keeps a log, for cases where the number of calls
 * matters. In the rectangles, splitters and bitmap copies tested here the right and bottom edges
 * are exclusive, apart from the fill of FillAndFrameRect, which goes one pixel further. ScaleColor
 * is plain arithmetic and needs no context.
 */
#include "plotmere/core_ui/drawing/drawing_routines.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/recording_context.h"
#include "plotmere/core/format/colors.h"

namespace ui = platform::ui;

namespace {

// An ImageContext made without a colour starts out in this one, so a pixel that still has it was
// not drawn on.
constexpr ui::COLORREF kPaper = 0xFFFFFF;

// The colour of each column of row y.
std::vector<ui::COLORREF> Row(const ui::ImageContext& dc, int32_t y) {
    std::vector<ui::COLORREF> row;
    for (int32_t x = 0; x < dc.Width(); ++x) row.push_back(dc.GetPixel(x, y));
    return row;
}

std::vector<ui::COLORREF> Column(const ui::ImageContext& dc, int32_t x) {
    std::vector<ui::COLORREF> column;
    for (int32_t y = 0; y < dc.Height(); ++y) column.push_back(dc.GetPixel(x, y));
    return column;
}

TEST(FillGradientRect, SixtyFourStripsStopOneStepShort) {
    ui::ImageContext dc(130, 4);
    // The rectangle is 128 pixels wide, so strip i covers columns 1 + 2i and 2 + 2i.
    FillGradientRect(dc, {1, 1, 129, 3}, ui::MakeRgb(0, 0, 0), ui::MakeRgb(252, 64, 0));
    for (int32_t i = 0; i < 64; ++i) {
        // Strips two pixels wide; red steps by 252 / 64 = 3.9375, green by 1.
        const ui::COLORREF strip = ui::MakeRgb(static_cast<uint8_t>(i * 3.9375), i, 0);
        EXPECT_EQ(dc.GetPixel(1 + 2 * i, 1), strip) << i;
        EXPECT_EQ(dc.GetPixel(2 + 2 * i, 2), strip) << i;
    }
    // The last strip is number 63: 63 * 3.9375 = 248.06, cut to 248, so the end colour's red of
    // 252 is not reached.
    EXPECT_EQ(dc.GetPixel(128, 1), ui::MakeRgb(248, 63, 0));
    EXPECT_EQ(dc.GetPixel(129, 1), kPaper);
    EXPECT_EQ(dc.GetPixel(0, 1), kPaper);
    EXPECT_EQ(dc.GetPixel(5, 0), kPaper);
    EXPECT_EQ(dc.GetPixel(5, 3), kPaper);
}

TEST(FillGradientRect, NarrowAndFractionalWidths) {
    ui::ImageContext narrow(10, 1);
    // Ten pixels cannot hold 64 strips, so there is one strip per pixel: blue goes 100, 110, up to
    // 190, again one step short of 200.
    FillGradientRect(narrow, {0, 0, 10, 1}, ui::MakeRgb(0, 0, 100), ui::MakeRgb(0, 0, 200));
    for (int32_t x = 0; x < 10; ++x)
        EXPECT_EQ(narrow.GetPixel(x, 0), ui::MakeRgb(0, 0, 100 + 10 * x));

    // 100 pixels in 64 strips of 1.5625: every column is covered, falling.
    ui::ImageContext wide(100, 1);
    FillGradientRect(wide, {0, 0, 100, 1}, ui::MakeRgb(0, 255, 0), ui::MakeRgb(0, 0, 0));
    const std::vector<ui::COLORREF> row = Row(wide, 0);
    for (size_t x = 1; x < row.size(); ++x) {
        // Strip edges fall between pixels here, so the test asks just that green does not rise and
        // no column is left unpainted.
        EXPECT_LE(ui::GreenOf(row[x]), ui::GreenOf(row[x - 1])) << x;
        EXPECT_NE(row[x], kPaper);
    }
    EXPECT_EQ(row.front(), ui::MakeRgb(0, 255, 0));
}

TEST(FillGradientRect, EqualColoursFillOnceAndEmptyRectsNothing) {
    ui::RecordingContext dc;
    FillGradientRect(dc, {0, 0, 50, 5}, 0x123456, 0x123456);
    EXPECT_EQ(dc.Calls("FillSolidRect").size(), 1u);
    dc.ClearLog();
    FillGradientRect(dc, {10, 0, 10, 5}, 0, 0xFFFFFF);
    FillGradientRect(dc, {10, 0, 5, 5}, 0, 0xFFFFFF);
    EXPECT_TRUE(dc.Log().empty());
}

TEST(Splitters, RowsAndColumnsByColour) {
    constexpr ui::COLORREF c1 = 0x0000C0, c2 = 0x00C000, c3 = 0xC00000, c4 = 0x404040;
    ui::ImageContext horz(14, 14);
    // The 8 rows from 3 to 10 split into c4, c3, four rows of c1, c2 and c4. The vertical splitter
    // below, 6 columns wide, keeps the same four edge lines and has two columns of c1.
    DrawHorzSplitter(horz, 2, 3, 12, 11, c1, c2, c3, c4);
    const std::vector<ui::COLORREF> rows = Column(horz, 5);
    EXPECT_EQ(rows, (std::vector<ui::COLORREF>{kPaper, kPaper, kPaper, c4, c3, c1, c1, c1, c1, c2,
                                               c4, kPaper, kPaper, kPaper}));
    EXPECT_EQ(horz.GetPixel(1, 5), kPaper);
    EXPECT_EQ(horz.GetPixel(2, 5), c1);
    EXPECT_EQ(horz.GetPixel(11, 5), c1);
    EXPECT_EQ(horz.GetPixel(12, 5), kPaper);

    ui::ImageContext vert(14, 14);
    DrawVertSplitter(vert, 3, 2, 9, 12, c1, c2, c3, c4);
    EXPECT_EQ(Row(vert, 6),
              (std::vector<ui::COLORREF>{kPaper, kPaper, kPaper, c4, c3, c1, c1, c2, c4, kPaper,
                                         kPaper, kPaper, kPaper, kPaper}));
    EXPECT_EQ(vert.GetPixel(5, 1), kPaper);
    EXPECT_EQ(vert.GetPixel(5, 2), c1);
    EXPECT_EQ(vert.GetPixel(5, 11), c1);
    EXPECT_EQ(vert.GetPixel(5, 12), kPaper);
}

TEST(FillAndFrameRect, FillReachesPastTheFrame) {
    constexpr ui::COLORREF kFill = 0x0000FF, kFrame = 0xFF0000;
    ui::ImageContext dc(12, 10);
    dc.SelectBrush(ui::Brush::Solid(kFill));
    dc.SelectPen(ui::Pen{ui::kPsSolid, 1, kFrame});
    // The frame runs along columns 2 to 7 and rows 2 to 5, while the fill also takes column 8 and
    // row 6.
    FillAndFrameRect(dc, {2, 2, 8, 6});
    EXPECT_EQ(Row(dc, 2),
              (std::vector<ui::COLORREF>{kPaper, kPaper, kFrame, kFrame, kFrame, kFrame, kFrame,
                                         kFrame, kFill, kPaper, kPaper, kPaper}));
    EXPECT_EQ(Row(dc, 4),
              (std::vector<ui::COLORREF>{kPaper, kPaper, kFrame, kFill, kFill, kFill, kFill, kFrame,
                                         kFill, kPaper, kPaper, kPaper}));
    EXPECT_EQ(Row(dc, 5)[4], kFrame);
    EXPECT_EQ(Row(dc, 6)[4], kFill);
    EXPECT_EQ(Row(dc, 6)[8], kFill);
    EXPECT_EQ(Row(dc, 7)[4], kPaper);
    EXPECT_EQ(dc.GetBrush(), ui::Brush::Solid(kFill));  // the caller's brush is back
}

TEST(Triangles, RowsWidenAwayFromThePoint) {
    ui::ImageContext down(20, 20), up(20, 20);
    down.SelectPen(ui::Pen{ui::kPsSolid, 1, 0});
    up.SelectPen(ui::Pen{ui::kPsSolid, 1, 0});
    DrawTriangleDown(down, 10, 10, 3);
    DrawTriangleUp(up, 10, 10, 3);
    // Counts the pen-coloured pixels of a row; both pens above use 0, which stands out from the
    // paper.
    auto width = [](const ui::ImageContext& dc, int32_t y) {
        int32_t n = 0;
        for (int32_t x = 0; x < dc.Width(); ++x) n += dc.GetPixel(x, y) == 0 ? 1 : 0;
        return n;
    };
    // The point is on row 10, and a row k away from it is 2k + 1 wide. Size 3 gives three rows, 8
    // to 10 here and 10 to 12 for the upward one.
    EXPECT_EQ((std::vector<int32_t>{width(down, 7), width(down, 8), width(down, 9), width(down, 10),
                                    width(down, 11)}),
              (std::vector<int32_t>{0, 5, 3, 1, 0}));
    EXPECT_EQ((std::vector<int32_t>{width(up, 9), width(up, 10), width(up, 11), width(up, 12),
                                    width(up, 13)}),
              (std::vector<int32_t>{0, 1, 3, 5, 0}));
    EXPECT_EQ(down.GetPixel(8, 8), 0u);
    EXPECT_EQ(down.GetPixel(12, 8), 0u);
}

TEST(DrawBitmap, CopiesTheTopLeftPart) {
    ui::Bitmap bitmap(4, 4, 0x111111);
    bitmap.Set(0, 0, 0x0000FF);
    bitmap.Set(1, 1, 0x00FF00);
    bitmap.Set(2, 2, 0xFF0000);
    ui::ImageContext dc(10, 10);
    // Bitmap pixel (2, 2) would land on (7, 8), just outside the 2 by 2 part.
    DrawBitmap(dc, 5, 6, 2, 2, bitmap);
    EXPECT_EQ(dc.GetPixel(5, 6), 0x0000FFu);
    EXPECT_EQ(dc.GetPixel(6, 7), 0x00FF00u);
    EXPECT_EQ(dc.GetPixel(6, 6), 0x111111u);
    EXPECT_EQ(dc.GetPixel(7, 8), kPaper);
    DrawBitmap(dc, 0, 0, 3, 3, ui::Bitmap());
    EXPECT_EQ(dc.GetPixel(0, 0), kPaper);
}

TEST(ScaleColor, TruncatesAndKeepsTheLowBits) {
    EXPECT_EQ(ScaleColor(ui::MakeRgb(200, 100, 51), 0.5), ui::MakeRgb(100, 50, 25));
    // 300 does not fit in a byte and is not clamped: its low eight bits, 44, remain. Likewise -10
    // becomes 246.
    EXPECT_EQ(ScaleColor(ui::MakeRgb(200, 100, 0), 1.5), ui::MakeRgb(300 & 0xFF, 150, 0));
    EXPECT_EQ(ScaleColor(ui::MakeRgb(10, 0, 0), -1.0), ui::MakeRgb(246, 0, 0));
    // 1e300 * 255 is beyond any integer type, and the expected channel is 0.
    EXPECT_EQ(ScaleColor(ui::MakeRgb(255, 255, 255), 1e300), ui::MakeRgb(0, 0, 0));
    EXPECT_EQ(ScaleColor(0x123456, 0.0), 0u);
}

}  // namespace
