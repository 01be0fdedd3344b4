/*
 * Draws the four marker shapes onto a small picture and checks them by their rows of ink. Draw
 * runs a MarkerProc centred on (20, 20), and InkRows turns the picture into runs of start and
 * width, which Widths reduces to the numbers the tests compare. The last test covers
 * GetMarkerProc, damaged sizes and the return of the caller's pen and brush.
 */
#include "plotmere/core_ui/styles/marker_procs.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/recording_context.h"

namespace ui = platform::ui;

namespace {

constexpr ui::COLORREF kInk = 0x0000FF;
constexpr ui::COLORREF kMarkerPaper = 0xFFFFFF;

struct Run {
    int32_t left = 0;
    int32_t width = 0;
};

// The ink of each row of the picture that has any, top to bottom: where it
// starts and how many pixels it covers (rows are checked to be unbroken).
std::vector<Run> InkRows(const ui::ImageContext& dc) {
    std::vector<Run> rows;
    for (int32_t y = 0; y < dc.Height(); ++y) {
        // -1 marks a row without ink so far, since column 0 could be a real start.
        Run run{-1, 0};
        for (int32_t x = 0; x < dc.Width(); ++x) {
            if (dc.GetPixel(x, y) != kInk) continue;
            if (run.left < 0) run.left = x;
            // The next inked pixel has to follow directly on the run; a later one means a hole in
            // the shape.
            EXPECT_EQ(x, run.left + run.width) << "gap in row " << y;
            ++run.width;
        }
        if (run.width > 0) rows.push_back(run);
    }
    return rows;
}

std::vector<int32_t> Widths(const std::vector<Run>& rows) {
    std::vector<int32_t> w;
    for (const auto& r : rows) w.push_back(r.width);
    return w;
}

// Gives the ink rows of one marker and, if firstRow is given, the row of the topmost ink. A
// picture without ink leaves *firstRow as it was.
std::vector<Run> Draw(MarkerProc proc, int32_t size, int32_t* firstRow = nullptr) {
    ui::ImageContext dc(40, 40, kMarkerPaper);
    proc(dc, 20, 20, size, kInk);
    for (int32_t y = 0; y < 40 && firstRow; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            if (dc.GetPixel(x, y) == kInk) {
                *firstRow = y;
                // Clearing the pointer ends the outer loop as well, so a lower row cannot
                // overwrite the answer.
                firstRow = nullptr;
                break;
            }
        }
    }
    return InkRows(dc);
}

TEST(MarkerTest, DiamondRowsWidenToTheMiddleAndBack) {
    int32_t top = -1;
    // The top row is 20 - 7 / 2 = 17. An even size has no single middle row, so size 6 starts two
    // pixels wide and repeats its widest row.
    auto rows = Draw(DrawDiamondMarker, 7, &top);
    EXPECT_EQ(Widths(rows), (std::vector<int32_t>{1, 3, 5, 7, 5, 3, 1}));
    EXPECT_EQ(top, 17);
    EXPECT_EQ(rows[0].left, 20);
    EXPECT_EQ(rows[3].left, 17);
    rows = Draw(DrawDiamondMarker, 6, &top);
    EXPECT_EQ(Widths(rows), (std::vector<int32_t>{2, 4, 6, 6, 4, 2}));
    EXPECT_EQ(top, 17);
    EXPECT_EQ(Widths(Draw(DrawDiamondMarker, 1)), (std::vector<int32_t>{1}));
}

TEST(MarkerTest, TriangleGrowsEverySecondRowPointingUp) {
    int32_t top = -1;
    auto rows = Draw(DrawTriangleMarker, 7, &top);
    // After the tip the width grows by 2 on every second row, so the seventh row reaches the full
    // width 7; an even size starts at 2.
    EXPECT_EQ(Widths(rows), (std::vector<int32_t>{1, 3, 3, 5, 5, 7, 7}));
    EXPECT_EQ(top, 17);
    EXPECT_EQ(rows[0].left, 20);
    EXPECT_EQ(rows[6].left, 17);
    rows = Draw(DrawTriangleMarker, 6, &top);
    EXPECT_EQ(Widths(rows), (std::vector<int32_t>{2, 2, 4, 4, 6, 6}));
    EXPECT_EQ(top, 17);
}

TEST(MarkerTest, SquareCoversItsSizeFromTheHalfBack) {
    int32_t top = -1;
    auto rows = Draw(DrawSquareMarker, 7, &top);
    // The left and top edges are at 20 - size / 2: 17 for size 7, 18 for size 4.
    EXPECT_EQ(Widths(rows), std::vector<int32_t>(7, 7));
    EXPECT_EQ(rows[0].left, 17);
    EXPECT_EQ(top, 17);
    rows = Draw(DrawSquareMarker, 4, &top);
    EXPECT_EQ(Widths(rows), std::vector<int32_t>(4, 4));
    EXPECT_EQ(rows[0].left, 18);
    EXPECT_EQ(top, 18);
}

TEST(MarkerTest, CircleIsRoundInsideItsBox) {
    int32_t top = -1;
    const auto rows = Draw(DrawCircleMarker, 7, &top);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(top, 17);
    for (const auto& r : rows) {
        EXPECT_GE(r.left, 17);
        EXPECT_LE(r.left + r.width, 24);
    }
    EXPECT_EQ(rows[3].width, 7);
    EXPECT_LT(rows[0].width, 7);
    EXPECT_LT(rows[6].width, 7);
    EXPECT_EQ(rows[0].width, rows[6].width);
}

TEST(MarkerTest, ProcsByTypeAndNothingForBadSizes) {
    EXPECT_EQ(GetMarkerProc(1), &DrawSquareMarker);
    EXPECT_EQ(GetMarkerProc(2), &DrawCircleMarker);
    EXPECT_EQ(GetMarkerProc(3), &DrawDiamondMarker);
    EXPECT_EQ(GetMarkerProc(4), &DrawTriangleMarker);
    EXPECT_EQ(GetMarkerProc(0), nullptr);
    EXPECT_EQ(GetMarkerProc(5), nullptr);
    EXPECT_EQ(GetMarkerProc(-1), nullptr);

    for (MarkerProc proc :
         {&DrawSquareMarker, &DrawCircleMarker, &DrawDiamondMarker, &DrawTriangleMarker}) {
        EXPECT_TRUE(Draw(proc, 0).empty());
        EXPECT_TRUE(Draw(proc, -7).empty());
        // A damaged size is held to a bound instead of looping for ever.
        ui::RecordingContext dc;
        proc(dc, 0, 0, 2000000000, kInk);
        EXPECT_LE(dc.Log().size(), size_t{4 * kMaxMarkerSize});
    }

    // The caller's pen and brush come back.
    ui::RecordingContext dc;
    // A dotted pen and a hatched brush are set first, so a proc that left its own selected would
    // show.
    dc.SelectPen({ui::kPsDot, 3, 0x123456});
    dc.SelectBrush(ui::Brush::Hatched(2, 0x654321));
    for (int type = 1; type <= 4; ++type) GetMarkerProc(type)(dc, 5, 5, 7, kInk);
    EXPECT_EQ(dc.GetPen(), (ui::Pen{ui::kPsDot, 3, 0x123456}));
    EXPECT_EQ(dc.GetBrush(), ui::Brush::Hatched(2, 0x654321));
}

}  // namespace
