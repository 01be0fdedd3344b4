/*
 * Draws lines, shapes, fills and block copies on small in-memory pictures and checks the result
 * pixel by pixel. Some tests compare against hand-written rows or counts. Others build the same
 * picture twice, once through the call under test and once through a slower route such as single
 * pixels, one line per segment or the base class's version, and demand equal results. In those
 * paired tests both contexts get the same origin, scale and clip before drawing, since a
 * difference in setup would look like a drawing error. Row and CountInk read through the context's
 * current mapping, so the origin and scale in force at that moment decide which pixels they see.
 */
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/pixel_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

// The red component sits in the lowest byte and blue in the highest, so 0x0000FF is red and
// 0xFF0000 is blue. The XOR tests rely on this order.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kGrey = 0x808080;

// One row of an image as text: '#' the colour asked for, '.' anything else.
std::string Row(const ImageContext& dc, int32_t y, int32_t x0, int32_t x1, COLORREF ink) {
    // The result has x1 - x0 characters, x1 itself left out, so Row(dc, 5, 0, 10, kRed) yields
    // ten. Coordinates are logical and follow the window origin and scale of dc.
    std::string out;
    for (int32_t x = x0; x < x1; ++x) out += dc.GetPixel(x, y) == ink ? '#' : '.';
    return out;
}

int32_t CountInk(const ImageContext& dc, COLORREF ink) {
    // The loops run over logical 0 to Width and 0 to Height, so the count covers the whole picture
    // only while logical and device coordinates agree. Callers that move or scale the mapping have
    // to reset it first to get a full count.
    int32_t n = 0;
    for (int32_t y = 0; y < dc.Height(); ++y) {
        for (int32_t x = 0; x < dc.Width(); ++x) n += dc.GetPixel(x, y) == ink;
    }
    return n;
}

TEST(ImageContextTest, LinesLeaveOutTheirEndPoint) {
    ImageContext dc(20, 20);
    dc.SelectPen({kPsSolid, 1, kRed});
    dc.MoveTo(2, 5);
    dc.LineTo(8, 5);
    // From x = 2 to 8 the line sets columns 2 to 7, six pixels. Column 8 stays clear although the
    // current position moves there.
    EXPECT_EQ(Row(dc, 5, 0, 10, kRed), "..######..");
    EXPECT_EQ(dc.GetCurrentPosition(), (Point{8, 5}));
    dc.MoveTo(10, 10);
    dc.LineTo(14, 14);
    EXPECT_EQ(dc.GetPixel(13, 13), kRed);
    EXPECT_EQ(dc.GetPixel(14, 14), kWhite);
    // A polyline closes up: each segment draws the previous one's end point.
    dc.LineTo(14, 10);
    // The second segment starts at the current position (14,14), so it sets the pixel the diagonal
    // left out, and leaves out its own end (14,10) in turn.
    EXPECT_EQ(dc.GetPixel(14, 14), kRed);
    EXPECT_EQ(dc.GetPixel(14, 10), kWhite);
}

TEST(ImageContextTest, RectangleLeavesOutRightAndBottom) {
    ImageContext dc(12, 10);
    dc.SelectPen({kPsSolid, 1, kRed});
    dc.SelectBrush(Brush::Solid(kBlue));
    // The box covers columns 2 to 7 and rows 2 to 5. The pen takes the outer ring of those cells,
    // which leaves the brush columns 3 to 6 in rows 3 and 4.
    dc.Rectangle(2, 2, 8, 6);
    EXPECT_EQ(Row(dc, 1, 0, 10, kRed), "..........");
    EXPECT_EQ(Row(dc, 2, 0, 10, kRed), "..######..");
    EXPECT_EQ(Row(dc, 3, 0, 10, kRed), "..#....#..");
    EXPECT_EQ(Row(dc, 3, 0, 10, kBlue), "...####...");
    EXPECT_EQ(Row(dc, 5, 0, 10, kRed), "..######..");
    EXPECT_EQ(Row(dc, 6, 0, 10, kRed), "..........");

    // Without a pen the brush covers the same cells, right and bottom excluded.
    ImageContext filled(12, 10);
    // A null pen leaves no outline, so the brush must also take the ring: 8 - 2 = 6 columns by 6 -
    // 2 = 4 rows, 24 pixels.
    filled.SelectPen({kPsNull, 1, 0});
    filled.SelectBrush(Brush::Solid(kBlue));
    filled.Rectangle(2, 2, 8, 6);
    EXPECT_EQ(CountInk(filled, kBlue), 6 * 4);
    // This fill ends before row 2, where the blue box begins, so its 3 x 2 pixels don't overlap
    // the box.
    filled.FillRect({0, 0, 3, 2}, Brush::Solid(kRed));
    EXPECT_EQ(CountInk(filled, kRed), 6);
}

// A thin solid outline is filled as the rectangle's edge strips: the same
// pixels as the brush's fill with the four outline lines walked over it,
// for boxes of one pixel, one row, one column and more, clipped or not, with
// the window origin moved, with a hatch, and where the mapping scales.
TEST(ImageContextTest, ThinOutlinedRectangleEqualsItsFourLines) {
    // One box to draw, with the clip, window origin, brush and scaling to draw it under. An empty
    // clip means that no clip call is made at all.
    struct Case {
        Rect rect;
        std::optional<Rect> clip;
        Point origin;
        Brush brush;
        bool scaled;
    };
    const Brush hatch = Brush::Hatched(kHsDiagCross, kBlue);
    // The one-pixel, one-row, one-column and two-by-two boxes are those where opposite edges meet
    // or touch and nothing is left inside. The box from (-4,-2) to (30,25) has all its edges off
    // the 20 x 16 picture, so only brush may show.
    const Case cases[] = {
        {{3, 3, 4, 4}, std::nullopt, {}, Brush::Solid(kBlue), false},
        {{3, 3, 12, 4}, std::nullopt, {}, Brush::Solid(kBlue), false},
        {{3, 3, 4, 12}, std::nullopt, {}, Brush::Solid(kBlue), false},
        {{3, 3, 5, 5}, std::nullopt, {}, Brush::Solid(kBlue), false},
        {{2, 2, 15, 11}, Rect{4, 0, 9, 6}, {}, Brush::Solid(kBlue), false},
        {{2, 2, 15, 11}, Rect{0, 4, 9, 16}, {}, Brush::Solid(kBlue), false},
        {{6, 2, 15, 11}, Rect{9, 0, 20, 16}, {}, Brush::Solid(kBlue), false},
        {{3, 3, 5, 9}, std::nullopt, {}, Brush::Solid(kBlue), false},
        {{-4, -2, 30, 25}, std::nullopt, {}, Brush::Solid(kBlue), false},
        {{2, 2, 15, 11}, std::nullopt, {-3, 2}, hatch, false},
        {{2, 2, 15, 11}, std::nullopt, {}, Brush::Hollow(), false},
        {{2, 2, 15, 11}, std::nullopt, {}, Brush::Solid(kBlue), true},
    };
    for (const Case& c : cases) {
        ImageContext shape(20, 16);
        ImageContext lines(20, 16);
        for (ImageContext* dc : {&shape, &lines}) {
            // The grey ground goes down before the origin or scale changes, so it covers the full
            // 20 x 16 picture in each case. It differs from both pen and brush, which keeps
            // untouched pixels distinguishable.
            dc->FillSolidRect({0, 0, 20, 16}, kGrey);
            dc->SetWindowOrg(c.origin.x, c.origin.y);
            if (c.scaled) {
                // The extents enlarge x by 3/2 and shrink y by 2/3, so one logical step is no
                // longer one pixel and the outline can't be taken straight from the logical box.
                dc->SetMapMode(kMmAnisotropic);
                dc->SetWindowExt(2, 3);
                dc->SetViewportExt(3, 2);
            }
            if (c.clip) dc->IntersectClipRect(*c.clip);
            dc->SelectPen({kPsSolid, 1, kRed});
            dc->SelectBrush(c.brush);
        }
        shape.Rectangle(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
        // The fill has to come first: the lines then overwrite its outer cells, which gives the
        // same layering as a rectangle with its outline on top.
        lines.FillRect(c.rect, c.brush);
        const Rect r = c.rect;
        lines.MoveTo(r.left, r.top);
        // The far edges lie at right - 1 and bottom - 1 because a rectangle excludes right and
        // bottom. Each line leaves out its end point and the next one starts there, so the four
        // together close the ring.
        lines.LineTo(r.right - 1, r.top);
        lines.LineTo(r.right - 1, r.bottom - 1);
        lines.LineTo(r.left, r.bottom - 1);
        lines.LineTo(r.left, r.top);
        // For the box {3,3,4,4} all four lines run from (3,3) to (3,3), and a line without its end
        // point is then empty, so the single pixel must be set by hand. With one row or one column
        // the returning line has already set this corner, and setting it again changes nothing.
        if (r.Width() == 1 || r.Height() == 1) lines.SetPixel(r.right - 1, r.bottom - 1, kRed);
        for (int32_t y = 0; y < 16; ++y) {
            EXPECT_EQ(Row(shape, y, 0, 20, kRed), Row(lines, y, 0, 20, kRed))
                << c.rect.left << "," << c.rect.top << " row " << y;
            EXPECT_EQ(Row(shape, y, 0, 20, kBlue), Row(lines, y, 0, 20, kBlue))
                << c.rect.left << "," << c.rect.top << " row " << y;
        }
    }
}

TEST(ImageContextTest, PenStylesDrawFixedPixelDashes) {
    // A pen style and the row it must leave, written out in full so that the expected lengths
    // don't come from the code being tested.
    struct Case {
        int32_t style;
        std::string row;  // 36 pixels of a line drawn left to right
    };
    // The dash is 18 on and 6 off, the dot 3 on and 3 off. Dash-dot runs 9, 6, 3, 6 and
    // dash-dot-dot 9, 3, 3, 3, 3, 3. Apart from the dot, each broken pattern repeats after 24
    // pixels, so a 36-pixel line shows one full period and half of the next.
    const std::vector<Case> cases = {
        {kPsSolid, std::string(36, '#')},
        {kPsDash, "##################......############"},
        {kPsDot, "###...###...###...###...###...###..."},
        {kPsDashDot, "#########......###......#########..."},
        {kPsDashDotDot, "#########...###...###...#########..."},
        {kPsNull, std::string(36, '.')},
    };
    for (const auto& c : cases) {
        ImageContext dc(40, 3);
        dc.SetBkMode(kTransparent);
        dc.SelectPen({c.style, 1, kRed});
        dc.MoveTo(0, 1);
        dc.LineTo(36, 1);
        EXPECT_EQ(Row(dc, 1, 0, 36, kRed), c.row) << "style " << c.style;
        // In transparent mode the gaps must keep the white ground. Every one of the 120 pixels is
        // therefore either red or white, and a gap painted in another colour would upset the sum.
        EXPECT_EQ(CountInk(dc, kWhite), 40 * 3 - CountInk(dc, kRed)) << "style " << c.style;
    }
    // In opaque mode the gaps take the background colour.
    ImageContext dc(40, 3);
    dc.SetBkMode(kOpaque);
    dc.SetBkColor(kGrey);
    dc.SelectPen({kPsDot, 1, kRed});
    dc.MoveTo(0, 1);
    dc.LineTo(12, 1);
    // The first three pixels are pen red and so read as '.', the next three are background grey,
    // and the same again up to column 11.
    EXPECT_EQ(Row(dc, 1, 0, 12, kGrey), "...###...###");
}

TEST(ImageContextTest, GeometricPensAreWideWithRoundEnds) {
    ImageContext dc(30, 15);
    dc.SelectPen({kPsSolid | kPsGeometric, 3, kRed});
    dc.MoveTo(5, 7);
    dc.LineTo(20, 7);
    // A pen of width 3 centred on row 7 covers rows 6 to 8, so rows 5 and 9 have to stay white.
    for (int32_t y : {6, 7, 8}) EXPECT_EQ(dc.GetPixel(12, y), kRed) << y;
    EXPECT_EQ(dc.GetPixel(12, 5), kWhite);
    EXPECT_EQ(dc.GetPixel(12, 9), kWhite);
    EXPECT_EQ(dc.GetPixel(4, 7), kRed);  // the round cap reaches past the start

    // A wide dashed pen keeps its pixel pattern: a gap after 18 pixels.
    ImageContext dashed(60, 15);
    dashed.SetBkMode(kTransparent);
    dashed.SelectPen({kPsDash | kPsGeometric, 2, kRed});
    dashed.MoveTo(0, 7);
    dashed.LineTo(48, 7);
    // The pattern starts at x = 0: columns 0 to 17 are on, 18 to 23 off, and the next dash begins
    // at 24. Columns 10, 21 and 30 sample the first dash, the gap and the second dash, well away
    // from the round ends.
    EXPECT_EQ(dashed.GetPixel(10, 7), kRed);
    EXPECT_EQ(dashed.GetPixel(21, 7), kWhite);
    EXPECT_EQ(dashed.GetPixel(30, 7), kRed);

    // Made without the geometric flag, a wide dashed pen draws solid.
    ImageContext plain(60, 15);
    plain.SelectPen({kPsDash, 2, kRed});
    plain.MoveTo(0, 7);
    plain.LineTo(48, 7);
    // Column 21 is the one that falls into the gap for the geometric pen above; here it has to be
    // red.
    EXPECT_EQ(plain.GetPixel(21, 7), kRed);
}

TEST(ImageContextTest, LinesRunningOffThePictureKeepTheirPattern) {
    ImageContext dc(12, 12);
    dc.SetBkMode(kTransparent);
    dc.SelectPen({kPsDot, 1, kRed});
    // The pattern counts from the line's start, not from the picture's edge. Column 0 is step 4,
    // inside the gap of steps 3 to 5, and the next dot begins at step 6, which is column 2.
    dc.MoveTo(-4, 1);
    dc.LineTo(2000000000, 1);
    EXPECT_EQ(Row(dc, 1, 0, 12, kRed), "..###...###.");
    dc.SelectPen({kPsSolid, 1, kRed});
    dc.MoveTo(3, 2000000000);
    dc.LineTo(3, -2000000000);
    // The dotted line has set 6 pixels and the vertical line adds 12, but they share (3,1), which
    // is counted once: 17.
    EXPECT_EQ(CountInk(dc, kRed), 6 + 12 - 1);
    // This line is steep enough to be near y = 1000000000 by the time it reaches x = 0, so it
    // passes the picture by. Products of such coordinates don't fit in 32 bits, and a wrapped
    // result could put stray pixels here.
    dc.MoveTo(-2000000000, -5);
    dc.LineTo(2000000000, 2000000000);
    EXPECT_EQ(dc.GetPixel(0, 0), kWhite);
    EXPECT_EQ(dc.GetPixel(11, 11), kWhite);

    ImageContext diagonal(12, 12);
    diagonal.SelectPen({kPsSolid, 1, kRed});
    diagonal.MoveTo(-1000000000, -1000000000);
    diagonal.LineTo(1000000000, 1000000000);
    // Exactly one pixel per row and column, (0,0) to (11,11). The line enters the picture after a
    // billion steps and must still be on the diagonal there.
    EXPECT_EQ(CountInk(diagonal, kRed), 12);
    EXPECT_EQ(diagonal.GetPixel(5, 5), kRed);

    // A huge ellipse fills what shows of it.
    diagonal.SelectBrush(Brush::Solid(kBlue));
    // The box is 4000000000 wide, more than a 32-bit int can hold. Its centre is (0,0), so the
    // picture shows only the interior and the outline is far outside.
    diagonal.Ellipse(-2000000000, -2000000000, 2000000000, 2000000000);
    EXPECT_EQ(diagonal.GetPixel(0, 0), kBlue);
}

TEST(ImageContextTest, HatchBrushesDrawTheSixPatterns) {
    // The order of the patterns is the numbering of the hatch styles, since the loop below uses
    // one index both to pick the rows and to make the brush.
    const std::vector<std::vector<std::string>> patterns = {
        {"........", "........", "........", "........", "........", "........", "........",
         "########"},
        {".......#", ".......#", ".......#", ".......#", ".......#", ".......#", ".......#",
         ".......#"},
        {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.",
         ".......#"},
        {".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......",
         "#......."},
        {".......#", ".......#", ".......#", ".......#", ".......#", ".......#", ".......#",
         "########"},
        {"#......#", ".#....#.", "..#..#..", "...##...", "...##...", "..#..#..", ".#....#.",
         "#......#"},
    };
    for (int32_t hatch = 0; hatch < 6; ++hatch) {
        ImageContext dc(16, 16, kGrey);
        dc.SetBkMode(kTransparent);
        dc.FillRect({0, 0, 16, 16}, Brush::Hatched(hatch, kRed));
        for (int32_t y = 0; y < 16; ++y) {
            // The 8 x 8 cell is anchored at the picture's corner and repeats in both directions: y
            // % 8 picks the pattern row, and row + row spells its two repeats across 16 pixels.
            const auto& row = patterns[static_cast<size_t>(hatch)][static_cast<size_t>(y % 8)];
            EXPECT_EQ(Row(dc, y, 0, 16, kRed), row + row) << "hatch " << hatch << " row " << y;
        }
        EXPECT_EQ(CountInk(dc, kWhite), 0) << "transparent mode keeps the background";

        ImageContext opaque(16, 16, kGrey);
        opaque.SetBkMode(kOpaque);
        opaque.SetBkColor(kBlue);
        opaque.FillRect({0, 0, 16, 16}, Brush::Hatched(hatch, kRed));
        // 16 x 16 = 256, so in opaque mode each pixel is either hatch or background colour and
        // none of the grey ground remains.
        EXPECT_EQ(CountInk(opaque, kBlue) + CountInk(opaque, kRed), 256) << "hatch " << hatch;
    }
}

TEST(ImageContextTest, HollowBrushAndNoColourLeaveThePictureAlone) {
    ImageContext dc(10, 10, kGrey);
    // Without pen and with a hollow brush the three shape calls have nothing to draw. The line
    // after them has a real solid style but no colour, which must have the same effect.
    dc.SelectPen({kPsNull, 1, 0});
    dc.SelectBrush(Brush::Hollow());
    dc.Rectangle(0, 0, 10, 10);
    dc.Ellipse(0, 0, 10, 10);
    dc.PatBlt(0, 0, 10, 10, kPatCopy);
    dc.SelectPen({kPsSolid, 1, kColorNone});
    dc.MoveTo(0, 0);
    dc.LineTo(9, 9);
    EXPECT_EQ(CountInk(dc, kGrey), 100);
}

TEST(ImageContextTest, PatternInvertIsXorOnTheColourBits) {
    ImageContext dc(8, 8, 0x123456);
    dc.SelectBrush(Brush::Solid(0x0000FF));
    dc.PatBlt(2, 2, 4, 4, kPatInvert);
    // Only the low byte changes: 0x56 ^ 0xFF = 0xA9. The block covers 2 to 5 in both directions,
    // so (6,6) is the first pixel outside it on the diagonal.
    EXPECT_EQ(dc.GetPixel(2, 2), 0x1234A9u);
    EXPECT_EQ(dc.GetPixel(6, 6), 0x123456u);
    dc.PatBlt(2, 2, 4, 4, kPatInvert);
    // Applying the same XOR a second time restores the ground, so all 8 x 8 pixels have their
    // first value again.
    EXPECT_EQ(CountInk(dc, 0x123456), 64);
    dc.PatBlt(0, 0, 1, 1, kDstInvert);
    // Inverting works on the 24 colour bits only: 0xFFFFFF - 0x123456 = 0xEDCBA9, with the top
    // byte still zero.
    EXPECT_EQ(dc.GetPixel(0, 0), 0xEDCBA9u);
    dc.PatBlt(1, 0, 1, 1, kBlackness);
    dc.PatBlt(2, 0, 1, 1, kWhiteness);
    EXPECT_EQ(dc.GetPixel(1, 0), 0u);
    EXPECT_EQ(dc.GetPixel(2, 0), kWhite);
    dc.PatBlt(0, 4, 8, 2, kPatCopy);
    EXPECT_EQ(dc.GetPixel(7, 5), kRed);
}

// Solid fills, copied or XOR-ed, against the same rectangles set pixel by
// pixel: edges, clipping, rectangles partly or wholly off the picture, empty
// and inverted ones.
TEST(ImageContextTest, SolidFillsCoverExactlyTheirClippedRectangle) {
    // In order: inside, over the left, top and bottom edges, over the right edge, zero width,
    // inverted, the whole picture, the last corner pixel, and wholly off to the left.
    const Rect rects[] = {{2, 3, 9, 7}, {-5, -5, 4, 30}, {15, 1, 40, 2},   {6, 6, 6, 12},
                          {9, 9, 3, 3}, {0, 0, 20, 20},  {19, 19, 20, 20}, {-9, 2, -1, 8}};
    const Rect clip{1, 2, 17, 18};
    constexpr COLORREF kInk = 0x3C5A78;
    for (const Rect& r : rects) {
        SCOPED_TRACE(testing::Message()
                     << r.left << "," << r.top << "," << r.right << "," << r.bottom);
        ImageContext dc(20, 20, 0x102030);
        ImageContext expected(20, 20, 0x102030);
        for (int32_t y = 0; y < 20; ++y) {
            // Red in every third column makes the ground uneven, so an XOR that treated a run as
            // one colour would show.
            for (int32_t x = 0; x < 20; x += 3) {
                dc.SetPixel(x, y, kRed);
                expected.SetPixel(x, y, kRed);
            }
        }
        dc.IntersectClipRect(clip);
        dc.SelectBrush(Brush::Solid(kInk));
        // XOR, fill, XOR again: a normal rectangle ends as 0xFF0000 ^ 0x3C5A78 = 0xC35A78. For the
        // inverted {9,9,3,3} the fill does nothing and the two XORs cancel, so the ground must
        // come back.
        dc.PatBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, kPatInvert);
        dc.FillSolidRect(r, kBlue);
        dc.PatBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, kPatInvert);
        const Rect normal{std::min(r.left, r.right), std::min(r.top, r.bottom),
                          std::max(r.left, r.right), std::max(r.top, r.bottom)};
        for (int32_t y = 0; y < 20; ++y) {
            for (int32_t x = 0; x < 20; ++x) {
                // Pixels outside the clip keep their ground. No clip is set on expected, so the
                // rule has to be applied here by hand.
                if (!clip.Contains(x, y)) continue;
                // PatBlt takes a negative extent from the other side; a fill
                // of an inverted rectangle is empty.
                const bool blt = normal.Contains(x, y);
                const bool fill = !r.IsEmpty() && r.Contains(x, y);
                COLORREF c = expected.GetPixel(x, y);
                if (blt) c ^= kInk;
                if (fill) c = kBlue;
                if (blt) c ^= kInk;
                expected.SetPixel(x, y, c);
            }
        }
        for (int32_t y = 0; y < 20; ++y) {
            for (int32_t x = 0; x < 20; ++x) {
                // The clip is still selected in dc while it is read, so this also requires
                // GetPixel to return the picture's own pixel outside the clip.
                ASSERT_EQ(dc.GetPixel(x, y), expected.GetPixel(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(ImageContextTest, ClipAndWindowOriginApply) {
    ImageContext dc(20, 20);
    dc.SetWindowOrg(100, 50);
    dc.SetPixel(100, 50, kRed);
    // With the window origin at (100,50) that logical point is device (0,0). Reading it again
    // after the origin is reset shows which pixel was really set.
    EXPECT_EQ(dc.GetPixel(100, 50), kRed);
    dc.SetWindowOrg(0, 0);
    EXPECT_EQ(dc.GetPixel(0, 0), kRed);

    const int32_t level = dc.SaveDC();
    dc.IntersectClipRect({5, 5, 10, 10});
    dc.IntersectClipRect({8, 0, 20, 20});
    dc.FillSolidRect({0, 0, 20, 20}, kBlue);
    // The two clips combine to {8,5,10,10}, 2 columns by 5 rows, rather than the second replacing
    // the first.
    EXPECT_EQ(CountInk(dc, kBlue), 2 * 5);
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_FALSE(dc.GetDeviceClip().has_value());
    // The one saved level has been used up by the restore above, so there is nothing left to go
    // back to.
    EXPECT_FALSE(dc.RestoreDC(-1));

    // The clip stays where it was set in device terms when the origin moves.
    dc.SetWindowOrg(10, 0);
    // At origin 10 this clip is device columns 0 and 1 of row 0. It must still be those two pixels
    // when the fill runs at origin 0.
    dc.IntersectClipRect({10, 0, 12, 1});
    dc.SetWindowOrg(0, 0);
    dc.FillSolidRect({0, 0, 20, 20}, kGrey);
    EXPECT_EQ(Row(dc, 0, 0, 4, kGrey), "##..");
}

TEST(ImageContextTest, EllipseStaysInsideItsBox) {
    ImageContext dc(20, 20);
    dc.SelectPen({kPsSolid, 1, kRed});
    dc.SelectBrush(Brush::Solid(kBlue));
    dc.Ellipse(3, 3, 10, 10);
    EXPECT_EQ(dc.GetPixel(6, 6), kBlue);
    // The box {3,3,10,10} covers cells 3 to 9 with the centre at 6, so the outline has to touch
    // all four sides in the middle while the box's corners stay empty.
    for (Point p : {Point{6, 3}, Point{6, 9}, Point{3, 6}, Point{9, 6}}) {
        EXPECT_EQ(dc.GetPixel(p.x, p.y), kRed) << p.x << "," << p.y;
    }
    for (Point p : {Point{3, 3}, Point{9, 9}}) EXPECT_EQ(dc.GetPixel(p.x, p.y), kWhite);
    EXPECT_EQ(Row(dc, 10, 0, 20, kWhite), std::string(20, '#'));
    for (int32_t y = 0; y < 20; ++y) {
        EXPECT_EQ(dc.GetPixel(10, y), kWhite);
        EXPECT_EQ(dc.GetPixel(2, y), kWhite);
    }
}

TEST(ImageContextTest, BitBltCopiesFromAMemoryContext) {
    Bitmap bitmap(3, 2, kRed);
    bitmap.Set(2, 1, kBlue);
    const ImageContext memory(bitmap);
    ImageContext dc(10, 10);
    dc.BitBlt(4, 4, 3, 2, memory, 0, 0, kSrcCopy);
    EXPECT_EQ(Row(dc, 4, 3, 8, kRed), ".###.");
    // Target (6,5) is offset (2,1) in the block, the one blue pixel of the source.
    EXPECT_EQ(dc.GetPixel(6, 5), kBlue);
    dc.BitBlt(4, 4, 1, 1, memory, 0, 0, kSrcInvert);
    // Source red XOR target red is 0, that is black. The copy just above has to run first for the
    // target to be red here.
    EXPECT_EQ(dc.GetPixel(4, 4), 0u);
    EXPECT_EQ(memory.ToBitmap(), bitmap);
}

// A copy between pictures with their origins moved, through a clip, partly
// off both pictures: each target pixel takes the source's pixel at the same
// offset, or keeps its own where there is none or the clip leaves it.
TEST(ImageContextTest, BitBltBetweenMovedPicturesCopiesPixelForPixel) {
    ImageContext source(30, 20);
    for (int32_t y = 0; y < 20; ++y) {
        // At most 8 * 29 = 232 and 12 * 19 = 228, so each component fits a byte and every source
        // pixel has its own colour, none of them white. A pixel copied from the wrong place is
        // thus always noticed.
        for (int32_t x = 0; x < 30; ++x) source.SetPixel(x, y, MakeRgb(8 * x, 12 * y, 77));
    }
    // From here source logical (x, y) is device (x - 3, y + 4). The pixels were set before, while
    // logical and device coordinates were the same.
    source.SetWindowOrg(5, -3);
    source.SetViewportOrg(2, 1);
    ImageContext target(40, 40, kWhite);
    target.SetWindowOrg(-1, 2);
    target.IntersectClipRect({0, 0, 35, 30});
    target.BitBlt(-4, 6, 50, 50, source, 1, 2, kSrcCopy);
    // The clip is lifted again before the comparison; its effect is worked out by hand below.
    target.SelectClipRect(std::nullopt);
    int32_t copied = 0;
    // With the target's origin at (-1,2) these ranges are its whole 40 x 40 picture in logical
    // coordinates.
    for (int32_t y = 2; y < 42; ++y) {
        for (int32_t x = -1; x < 39; ++x) {
            const bool clipped = x >= 35 || y >= 30 || x < 0 || y < 0;
            const bool inBlit = x >= -4 && y >= 6;
            // The offset of (x, y) from the block's corner (-4,6), added to the source corner
            // (1,2). Target (0,6), for example, takes logical (5,2), which is source device (2,6).
            // GetPixel gives kColorNone where the source has no pixel.
            const COLORREF from = source.GetPixel(1 + x + 4, 2 + y - 6);
            const COLORREF expected = clipped || !inBlit || from == kColorNone ? kWhite : from;
            copied += expected != kWhite ? 1 : 0;
            ASSERT_EQ(target.GetPixel(x, y), expected) << x << "," << y;
        }
    }
    // Guards against a comparison that passes because nothing was copied. Columns 0 to 27 and rows
    // 6 to 19 receive pixels, 28 * 14 = 392.
    EXPECT_GT(copied, 200);
}

// Pictures of one width copy their rows in large blocks: a picture of a
// few blocks and a part, copied from its eighth row on, lands pixel for pixel.
TEST(ImageContextTest, BitBltOfWholeRowsCopiesEveryBlock) {
    constexpr int32_t kWidth = 1000;
    constexpr int32_t kHeight = 300;
    constexpr int32_t kTop = 7;
    // The running index of the pixel is spread over the three colour bytes. It stays below 300000,
    // so no two pixels share a colour and a block that is shifted or left out can't go unnoticed.
    // Index 7000, the first one copied, gives the components 88, 27 and 0.
    const auto colour = [](int32_t x, int32_t y) {
        const int32_t i = y * kWidth + x;
        return MakeRgb(i & 0xFF, (i >> 8) & 0xFF, (i >> 16) & 0xFF);
    };
    ImageContext source(kWidth, kHeight);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) source.SetPixel(x, y, colour(x, y));
    }
    ImageContext target(kWidth, kHeight, kWhite);
    target.BitBlt(0, kTop, kWidth, kHeight - kTop, source, 0, kTop, kSrcCopy);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            ASSERT_EQ(target.GetPixel(x, y), y < kTop ? kWhite : colour(x, y)) << x << "," << y;
        }
    }
}

// Straight solid runs and dash masks are shortcuts: they must leave exactly
// the pixels of the step-by-step walk.
TEST(ImageContextTest, LineShortcutsKeepThePixelsOfTheStepwiseWalk) {
    // The fixed seed gives the same sequence on every run, so a failing round can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> coordinate(-15, 45);
    for (int32_t round = 0; round < 300; ++round) {
        Point a{coordinate(random), coordinate(random)};
        Point b{coordinate(random), coordinate(random)};
        // Of three rounds one is horizontal, one vertical and one free. As the style alternates
        // every round, six rounds pair each kind of line with both styles.
        if (round % 3 == 0) b.y = a.y;
        if (round % 3 == 1) b.x = a.x;
        const int32_t style = round % 2 ? kPsSolid : kPsDot;
        const Rect clip{5, 3, 25 + round % 7, 28};
        ImageContext dc(32, 32);
        dc.IntersectClipRect(clip);
        dc.SelectPen({style, 1, kRed});
        dc.MoveTo(a.x, a.y);
        dc.LineTo(b.x, b.y);
        ImageContext expected(32, 32);
        // The step number counts from a even when the walk begins inside the clip, and the dash
        // pattern depends on that. The callback tests the clip itself, so the reference picture
        // doesn't rely on which pixels the walk visits.
        WalkLine(a, b, clip.Intersect({0, 0, 32, 32}), [&](int32_t x, int32_t y, int64_t step) {
            if (clip.Contains(x, y) && DashIsOn(style, step)) expected.SetPixel(x, y, kRed);
        });
        ASSERT_EQ(dc.ToBitmap(), expected.ToBitmap())
            << a.x << "," << a.y << " to " << b.x << "," << b.y;
    }
}

// The walk carries its minor offset from step to step: it must visit the
// pixels the rounded division gives, also from the first step inside a clip.
TEST(ImageContextTest, LineWalkCarriesTheRoundedDivision) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int32_t> coordinate(-900, 900);
    for (int32_t round = 0; round < 200; ++round) {
        const Point a{coordinate(random), coordinate(random)};
        const Point b{coordinate(random), coordinate(random)};
        // The larger clip holds every possible point, so the whole line is compared. The smaller
        // one makes many lines start outside, where the walk needs the right offset at its first
        // step inside.
        const Rect clip = round % 2 ? Rect{-1000, -1000, 1000, 1000} : Rect{-200, -300, 350, 250};
        // The differences are taken in 64 bits, as are the products below.
        const int64_t adx = std::abs(int64_t{b.x} - a.x);
        const int64_t ady = std::abs(int64_t{b.y} - a.y);
        const int64_t length = std::max(adx, ady);
        const int64_t minor = std::min(adx, ady);
        std::vector<std::pair<Point, int64_t>> expected;
        for (int64_t t = 0; t < length; ++t) {
            // This is t * minor / length rounded to nearest, halves going up. With length 4 and
            // minor 2 the offsets for t = 0 to 3 are 0, 1, 1, 2. A line of length 0 never enters
            // the loop, so there is no division by zero.
            const int64_t off = (2 * t * minor + length) / (2 * length);
            // Exact diagonals count as x-major.
            const int64_t major = adx >= ady ? t : off;
            const int64_t other = adx >= ady ? off : t;
            const Point p{static_cast<int32_t>(a.x + (a.x < b.x ? major : -major)),
                          static_cast<int32_t>(a.y + (a.y < b.y ? other : -other))};
            if (clip.Contains(p.x, p.y)) expected.push_back({p, t});
        }
        std::vector<std::pair<Point, int64_t>> walked;
        WalkLine(a, b, clip, [&](int32_t x, int32_t y, int64_t step) {
            if (clip.Contains(x, y)) walked.push_back({{x, y}, step});
        });
        // The step numbers and the order of the visits are compared as well as the points.
        ASSERT_EQ(walked, expected) << a.x << "," << a.y << " to " << b.x << "," << b.y;
    }
}

// A polyline drawn onto the rows in one go leaves what a line per segment
// leaves, and the context ends at the last point as the lines leave it.
TEST(ImageContextTest, PolylineLeavesThePixelsOfALinePerSegment) {
    struct Case {
        const char* name;
        std::vector<Point> points;
        Pen pen;
        Point origin;
        bool scaled;
    };
    const Pen solid{kPsSolid, 1, kRed};
    const std::vector<Point> zigzag{{1, 30}, {2, 3}, {3, 29}, {9, 9}, {30, 12}, {31, 31}};
    // Besides the plain line these are situations in which a direct run onto the rows may not
    // apply: scaling, dots, a wide pen, no colour, and too few points for a segment.
    const Case cases[] = {
        {"plain", zigzag, solid, {0, 0}, false},
        {"off the clip", {{-20, 5}, {10, -8}, {40, 40}, {12, 14}}, solid, {0, 0}, false},
        {"moved origin", zigzag, solid, {6, -3}, false},
        {"scaled", zigzag, solid, {0, 0}, true},
        {"dotted", zigzag, {kPsDot, 1, kRed}, {0, 0}, false},
        {"wide", zigzag, {kPsSolid, 3, kRed}, {0, 0}, false},
        {"no colour", zigzag, {kPsSolid, 1, kColorNone}, {0, 0}, false},
        {"one point", {{4, 4}}, solid, {0, 0}, false},
        {"none", {}, solid, {0, 0}, false},
    };
    for (const Case& c : cases) {
        ImageContext drawn(32, 32);
        ImageContext lines(32, 32);
        for (ImageContext* dc : {&drawn, &lines}) {
            dc->SelectPen(c.pen);
            // A known starting position, so that the checks at the end show whether each case
            // moved it, also when the list of points is empty. It is set along with the clip
            // before the origin moves, so both are given in unmoved coordinates.
            dc->MoveTo(1, 1);
            dc->IntersectClipRect({2, 1, 28, 30});
            dc->SetWindowOrg(c.origin.x, c.origin.y);
            if (c.scaled) {
                dc->SetMapMode(kMmAnisotropic);
                dc->SetWindowExt(3, 4);
                dc->SetViewportExt(2, 3);
            }
        }
        drawn.Polyline(c.points);
        // The qualified name calls the base class's version on the same kind of context, which
        // serves as the reference.
        lines.DeviceContext::Polyline(c.points);
        EXPECT_EQ(drawn.ToBitmap(), lines.ToBitmap()) << c.name;
        EXPECT_EQ(drawn.GetCurrentPosition().x, lines.GetCurrentPosition().x) << c.name;
        EXPECT_EQ(drawn.GetCurrentPosition().y, lines.GetCurrentPosition().y) << c.name;
    }
}

// Vertical lines drawn a row at a time leave what a line per x leaves, and
// the context ends with the pen and position the last line leaves.
TEST(ImageContextTest, VerticalLinesLeaveThePixelsOfALinePerX) {
    struct Case {
        const char* name;
        std::vector<int32_t> xs;
        int32_t top, bottom;
        Pen pen;
        Rect clip;
        Point origin;
        bool scaled;
    };
    const Pen grid{kPsSolid, 1, kRed};
    // With the origin at (6,-3) the x values 10, 12 and 30 fall on device columns 4, 6 and 24. The
    // clipped case has lines left of, inside and right of the clip, and a span longer than the
    // picture.
    const Case cases[] = {
        {"plain", {0, 3, 4, 17, 31}, 2, 30, grid, {0, 0, 32, 32}, {0, 0}, false},
        {"clipped and off the picture",
         {-5, 1, 9, 20, 40},
         -10,
         50,
         grid,
         {2, 4, 18, 20},
         {0, 0},
         false},
        {"moved origin", {10, 12, 30}, 0, 20, grid, {0, 0, 32, 32}, {6, -3}, false},
        {"upwards", {5, 6}, 20, 3, grid, {0, 0, 32, 32}, {0, 0}, false},
        {"dotted", {5, 9}, 0, 32, {kPsDot, 1, kRed}, {0, 0, 32, 32}, {0, 0}, false},
        {"wide", {5, 20}, 0, 32, {kPsSolid, 3, kRed}, {0, 0, 32, 32}, {0, 0}, false},
        {"scaled", {5, 20}, 0, 30, grid, {0, 0, 32, 32}, {0, 0}, true},
        {"none", {}, 0, 30, grid, {0, 0, 32, 32}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        ImageContext rows(32, 32);
        ImageContext lines(32, 32);
        for (ImageContext* dc : {&rows, &lines}) {
            // Blue differs from the red pen of every case, so a path that drew with the context's
            // own pen instead of the one passed in would show. It also makes the pen left behind
            // worth comparing.
            dc->SelectPen({kPsSolid, 1, kBlue});
            dc->MoveTo(1, 1);
            dc->IntersectClipRect(c.clip);
            dc->SetWindowOrg(c.origin.x, c.origin.y);
            if (c.scaled) {
                dc->SetMapMode(kMmAnisotropic);
                dc->SetWindowExt(3, 4);
                dc->SetViewportExt(2, 3);
            }
        }
        rows.VerticalLines(c.xs, c.top, c.bottom, c.pen);
        lines.DeviceContext::VerticalLines(c.xs, c.top, c.bottom, c.pen);
        EXPECT_EQ(rows.ToBitmap(), lines.ToBitmap()) << c.name;
        EXPECT_EQ(rows.GetCurrentPosition().x, lines.GetCurrentPosition().x) << c.name;
        EXPECT_EQ(rows.GetCurrentPosition().y, lines.GetCurrentPosition().y) << c.name;
        EXPECT_EQ(rows.GetPen().style, lines.GetPen().style) << c.name;
        EXPECT_EQ(rows.GetPen().width, lines.GetPen().width) << c.name;
    }
}

// The stripe tests' mapping: moved by the origin, clipped, and when scaled
// at two units to three pixels, where the row-wise paths step aside.
void MapStripesPicture(ImageContext& dc, Point origin, bool scaled) {
    // The origin comes before the clip, so the clip rectangle is read in moved coordinates: at
    // origin (3,-2) it is device columns -7 to 11 and rows 1 to 13. Scaling comes last and so
    // doesn't stretch the clip.
    dc.SetWindowOrg(origin.x, origin.y);
    dc.IntersectClipRect({-4, -1, 15, 12});
    if (!scaled) return;
    dc.SetMapMode(kMmAnisotropic);
    dc.SetWindowExt(2, 2);
    dc.SetViewportExt(3, 3);
}

// Stripes filled a row at a time leave what a fill per stripe leaves, also
// where the row-wise path must step aside: a scaling map, edges out of order,
// coordinates at the ends of the int range.
TEST(ImageContextTest, StripesLeaveThePixelsOfOneFillPerStripe) {
    struct Case {
        const char* name;
        std::vector<int32_t> edges;
        int32_t top, bottom;
        Point origin;
        bool scaled;
    };
    const std::vector<COLORREF> colors{kRed, kBlue, MakeRgb(0, 255, 0), MakeRgb(1, 2, 3), kGrey};
    // In the out-of-order case the stripe from 9 to 5 is empty and the one from 5 to 14 covers
    // part of the first, which leaves red in columns 2 to 4 and green in 5 to 13. An origin of
    // INT_MIN takes edge 0 to 2147483648, one past the int range.
    const Case cases[] = {
        {"plain", {2, 5, 9, 14, 20}, 1, 9, {0, 0}, false},
        {"shifted and clipped", {-6, 0, 4, 4, 11, 40}, -5, 30, {3, -2}, false},
        {"scaled", {1, 3, 6, 8}, 0, 5, {0, 0}, true},
        {"out of order", {2, 9, 5, 14}, 2, 6, {0, 0}, false},
        {"upside down", {2, 9, 14}, 6, 2, {0, 0}, false},
        {"one edge", {4}, 0, 10, {0, 0}, false},
        {"int range", {INT_MIN, 0, 8, INT_MAX}, INT_MIN, INT_MAX, {0, 0}, false},
        {"past the int range", {0, 4, 8}, 0, 10, {INT_MIN, 0}, false},
    };
    for (const Case& c : cases) {
        ImageContext striped(24, 16, kWhite);
        ImageContext expected(24, 16, kWhite);
        for (ImageContext* dc : {&striped, &expected}) MapStripesPicture(*dc, c.origin, c.scaled);
        striped.FillStripes(c.top, c.bottom, c.edges, colors);
        // Stripe i lies between edges i and i + 1, so n edges make n - 1 stripes at most, and
        // fewer if the colours run out. Writing i + 1 < size avoids subtracting from an unsigned
        // zero. The order matters where stripes overlap: the later one wins.
        for (size_t i = 0; i + 1 < c.edges.size() && i < colors.size(); ++i)
            expected.FillSolidRect({c.edges[i], c.top, c.edges[i + 1], c.bottom}, colors[i]);
        EXPECT_EQ(striped.ToBitmap(), expected.ToBitmap()) << c.name;
    }
}

// Lines laid into the stripes' first row leave what the stripes and then the
// lines leave, also where a line in the clip misses the stripes, the stripes
// miss the clip or the lines can't go a row at a time.
TEST(ImageContextTest, StripesUnderLinesLeaveThePixelsOfStripesThenLines) {
    struct Case {
        const char* name;
        std::vector<int32_t> edges;
        std::vector<int32_t> xs;
        int32_t top, bottom;
        Pen pen;
        Point origin;
        bool scaled;
    };
    const std::vector<COLORREF> colors{kBlue, MakeRgb(0, 255, 0), MakeRgb(1, 2, 3), kGrey};
    const Pen grid{kPsSolid, 1, kRed};
    // The clip ends at column 15 when the origin is unmoved. A line at 13 beside stripes ending at
    // 12 must therefore still appear, and so must a line at 3 when the stripes begin at 16. In the
    // moved case, of the four lines only x = 14 shows, in device column 11.
    const Case cases[] = {
        {"plain", {2, 6, 11, 15, 20}, {2, 7, 19}, 1, 12, grid, {0, 0}, false},
        {"lines off the clip", {-6, 0, 4, 11, 40}, {-9, 0, 14, 30}, -5, 30, grid, {3, -2}, false},
        {"line beside the stripes", {4, 8, 12}, {5, 13}, 0, 10, grid, {0, 0}, false},
        {"stripes off the clip", {16, 18, 22}, {3}, 0, 10, grid, {0, 0}, false},
        {"upside down", {2, 9, 14}, {3}, 9, 2, grid, {0, 0}, false},
        {"dotted", {2, 9, 14}, {3, 10}, 0, 12, {kPsDot, 1, kRed}, {0, 0}, false},
        {"scaled", {1, 3, 6, 8}, {2, 5}, 0, 5, grid, {0, 0}, true},
        {"no lines", {2, 9, 14}, {}, 0, 12, grid, {0, 0}, false},
    };
    for (const Case& c : cases) {
        ImageContext laid(24, 16, kWhite);
        ImageContext expected(24, 16, kWhite);
        for (ImageContext* dc : {&laid, &expected}) {
            dc->SelectPen({kPsSolid, 1, kBlue});
            dc->MoveTo(1, 1);
            MapStripesPicture(*dc, c.origin, c.scaled);
        }
        laid.FillStripesUnderLines(c.top, c.bottom, c.edges, colors, c.xs, c.pen);
        // The reference goes through the two separate calls, stripes first so that the lines end
        // on top. Both are checked against simpler drawing in the tests above.
        expected.FillStripes(c.top, c.bottom, c.edges, colors);
        expected.VerticalLines(c.xs, c.top, c.bottom, c.pen);
        EXPECT_EQ(laid.ToBitmap(), expected.ToBitmap()) << c.name;
        EXPECT_EQ(laid.GetCurrentPosition().x, expected.GetCurrentPosition().x) << c.name;
        EXPECT_EQ(laid.GetCurrentPosition().y, expected.GetCurrentPosition().y) << c.name;
        EXPECT_EQ(laid.GetPen(), expected.GetPen()) << c.name;
    }
}

// Coordinates at both ends of the int range, as a damaged file can give them:
// the shapes are clipped to the picture, never wrapped around to its other side.
TEST(ImageContextTest, ExtremeCoordinatesClampToThePicture) {
    constexpr int32_t kMin = INT32_MIN;
    constexpr int32_t kMax = INT32_MAX;
    // The true width is 4294967295 and the true height of the second rectangle -4294967295. Both
    // are held at the nearest int instead of wrapping to -1 and 1.
    EXPECT_EQ((Rect{kMin, 0, kMax, 10}.Width()), kMax);
    EXPECT_EQ((Rect{kMax, kMax, kMin, kMin}.Height()), kMin);

    ImageContext dc(20, 20);
    dc.SelectBrush(Brush::Solid(kBlue));
    dc.SelectPen({kPsSolid, 1, kRed});
    // The side edges are far outside, so the picture shows only the red top row, the red bottom
    // row 9 and blue between them.
    dc.Rectangle(kMin, 0, kMax, 10);
    EXPECT_EQ(Row(dc, 0, 0, 20, kRed), std::string(20, '#'));
    EXPECT_EQ(Row(dc, 5, 0, 20, kBlue), std::string(20, '#'));
    EXPECT_EQ(Row(dc, 10, 0, 20, kWhite), std::string(20, '#'));

    dc.SelectPen({kPsSolid | kPsGeometric, 3, kRed});
    dc.Rectangle(kMin, kMin, kMax, kMax);
    // Row 15 was still white after the first rectangle, so blue here comes from this one, whose
    // outline is wholly off the picture.
    EXPECT_EQ(dc.GetPixel(10, 15), kBlue);

    // Window origin and viewport origin at opposite ends: a point far off
    // stays off, the one the mapping brings onto the picture lands there.
    ImageContext mapped(20, 20);
    mapped.SetWindowOrg(kMin, kMin);
    mapped.SetViewportOrg(kMax, 0);
    // The device column is x minus window origin plus viewport origin: here 2147483647 +
    // 2147483648 + 2147483647 = 6442450942, which needs more than 32 bits.
    mapped.SetPixel(kMax, 5, kRed);
    EXPECT_EQ(CountInk(mapped, kRed), 0);
    mapped.SetWindowOrg(kMax, 0);
    mapped.SetViewportOrg(kMin, 0);
    mapped.SetPixel(kMin, 5, kRed);
    EXPECT_EQ(CountInk(mapped, kRed), 0);
    mapped.SetViewportOrg(0, 0);
    // With the window origin at kMax this is device column -3, just off the left edge, while kMax
    // itself in the next call is column 0.
    mapped.SetPixel(kMax - 3, 5, kRed);
    EXPECT_EQ(CountInk(mapped, kRed), 0);
    mapped.SetPixel(kMax, 5, kRed);
    EXPECT_EQ(mapped.GetPixel(kMax, 5), kRed);

    mapped.SetMapMode(kMmAnisotropic);
    mapped.SetWindowExt(1, 1);
    // Each logical unit is now 2147483647 pixels, so corners near the ends of the int range map to
    // around 4.6e18 and have to be clamped before they are used as pixel positions.
    mapped.SetViewportExt(kMax, kMax);
    mapped.SetWindowOrg(0, 0);
    mapped.PatBlt(kMax, kMax, kMax, kMax, kWhiteness);
    mapped.FillSolidRect({kMin, kMin, kMax, kMax}, kBlue);
    // Back to one unit per pixel, so that CountInk visits each pixel of the picture.
    mapped.SetMapMode(kMmText);
    EXPECT_EQ(CountInk(mapped, kBlue), 20 * 20);

    ImageContext target(20, 20);
    // The target corner is far off the picture and corner plus size exceeds the int range, so
    // nothing may be copied. The next call starts at (0,0), where the huge size has to shrink to
    // the 20 x 20 pixels both pictures have.
    target.BitBlt(kMax - 5, kMax - 5, kMax, kMax, mapped, kMax - 2, 0, kSrcCopy);
    target.BitBlt(0, 0, kMax, kMax, mapped, 0, 0, kSrcCopy);
    EXPECT_EQ(CountInk(target, kBlue), 20 * 20);
}

}  // namespace
}  // namespace platform::ui
