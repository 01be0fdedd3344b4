/*
 * Checks colour conversion, fonts made from a LogFont, text metrics and placement, clipping, and
 * the call log of RecordingContext. The drawing tests select a font and text settings into an
 * ImageContext, write with it, and measure the outcome from the pixels through InkBox. Those that
 * skip the white fill depend on a new ImageContext starting white. Expected positions come mostly
 * from the context's own metrics and extents, not from fixed glyph sizes.
 */
#include <gtest/gtest.h>

#include <QFontInfo>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/qt_color.h"
#include "platform/ui/gdi/qt_font.h"
#include "platform/ui/gdi/recording_context.h"

namespace platform::ui {
namespace {

constexpr COLORREF kTextWhite = 0xFFFFFF;
constexpr COLORREF kTextGrey = 0x808080;

// A negative height asks for the character height, so -11 gives an 11-pixel font; a positive one
// would mean the whole cell.
LogFont Arial11() {
    LogFont lf;
    lf.height = -11;
    lf.weight = kFwNormal;
    lf.outPrecision = kOutStrokePrecis;
    lf.clipPrecision = kClipStrokePrecis;
    lf.pitchAndFamily = kVariablePitch | kFfSwiss;
    lf.SetFaceName("Arial");
    return lf;
}

// Starts inside out, so the first pixel found replaces all four sides through min and max. With no
// ink it stays so: left is 1 << 20 and right is -1.
struct Box {
    int32_t left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

// The box of every pixel that isn't white.
Box InkBox(const ImageContext& dc) {
    Box b;
    for (int32_t y = 0; y < dc.Height(); ++y) {
        for (int32_t x = 0; x < dc.Width(); ++x) {
            if (dc.GetPixel(x, y) == kTextWhite) continue;
            b.left = std::min(b.left, x);
            b.top = std::min(b.top, y);
            // Right and bottom are exclusive: a single dark pixel at (5, 7) gives the box 5, 7, 6,
            // 8.
            b.right = std::max(b.right, x + 1);
            b.bottom = std::max(b.bottom, y + 1);
        }
    }
    return b;
}

// COLORREF keeps red in its low byte and QRgb keeps blue there, so 0xFF8000 is red 0, green 0x80,
// blue 0xFF. kColorNone becomes a fully transparent colour and must come back as itself.
TEST(ColorTest, ColorRefMeetsQtInOneHelper) {
    EXPECT_EQ(ToQRgb(0x0000FF), qRgb(255, 0, 0));
    EXPECT_EQ(ToQRgb(0xFF8000), qRgb(0, 0x80, 0xFF));
    EXPECT_EQ(FromQRgb(qRgb(0x12, 0x34, 0x56)), 0x563412u);
    EXPECT_EQ(qAlpha(ToQRgb(kColorNone)), 0);
    EXPECT_EQ(FromQColor(ToQColor(kColorNone)), kColorNone);
    EXPECT_EQ(MakeRgb(1, 2, 3), 0x030201u);
}

TEST(FontTest, LogFontMakesTheFont) {
    const QFont font = FontFromLogFont(Arial11());
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_FALSE(font.italic());
    EXPECT_EQ(font.family(), "Arial");

    LogFont bold = Arial11();
    bold.weight = kFwBold;
    bold.italic = 1;
    bold.height = 20;  // a cell height: the characters come out smaller
    const QFont b = FontFromLogFont(bold);
    EXPECT_EQ(b.weight(), QFont::Bold);
    EXPECT_TRUE(b.italic());
    EXPECT_LE(b.pixelSize(), 20);
    EXPECT_GE(b.pixelSize(), 14);
}

// INT32_MIN has no positive counterpart in 32 bits, so plainly negating it overflows; INT32_MIN +
// 1 is the lowest value that can be negated.
TEST(FontTest, DamagedHeightsFromAFileGiveABoundedFont) {
    for (const int32_t height : {INT32_MIN, INT32_MIN + 1, INT32_MAX}) {
        SCOPED_TRACE(height);
        LogFont damaged = Arial11();
        damaged.height = height;
        const QFont font = FontFromLogFont(damaged);
        EXPECT_GE(font.pixelSize(), 1);
        EXPECT_LE(font.pixelSize(), 16384);
    }
}

TEST(TextTest, MetricsAndExtentFollowTheSelectedFont) {
    ImageContext dc(10, 10);
    dc.SelectFont(Arial11());
    const TextMetrics tm = dc.GetTextMetrics();
    EXPECT_EQ(tm.height, tm.ascent + tm.descent);
    EXPECT_GE(tm.height, 11);
    EXPECT_GT(tm.aveCharWidth, 0);
    const Size one = dc.GetTextExtent("M");
    const Size two = dc.GetTextExtent("MM");
    EXPECT_EQ(two.cx, 2 * one.cx);
    EXPECT_EQ(one.cy, tm.height);
}

// A font turned by 90 degrees writes upwards: centred on the anchor along
// its baseline, its top to the left of the anchor's x.
TEST(TextTest, TurnedFontWritesUpwards) {
    ImageContext dc(60, 200);
    dc.FillSolidRect({0, 0, 60, 200}, kTextWhite);
    LogFont turned = Arial11();
    // Angles are in tenths of a degree, so 900 is a quarter turn.
    turned.escapement = 900;
    turned.orientation = 900;
    dc.SelectFont(turned);
    dc.SetBkMode(kTransparent);
    dc.SetTextAlign(kTaCenter | kTaTop);
    dc.TextOut(20, 100, "MOMENTUM");
    const Box ink = InkBox(dc);
    // The extent runs along the baseline, so the text's width is compared with the ink's vertical
    // span. The 6 pixels of slack allow for blank margins at both ends.
    const int32_t width = dc.GetTextExtent("MOMENTUM").cx;
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 20 + dc.GetTextMetrics().height);
    EXPECT_GT(ink.bottom - ink.top, width - 6);
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 100, 3);
}

TEST(TextTest, AlignmentFlagsPlaceTheOpaqueCell) {
    struct Case {
        uint32_t align;
        int32_t x;  // expected cell left for a text of width w
        int32_t y;  // expected cell top
    };
    ImageContext probe(1, 1);
    probe.SelectFont(Arial11());
    const TextMetrics tm = probe.GetTextMetrics();
    const int32_t w = probe.GetTextExtent("Quote").cx;
    // For w = 27 the centred case starts at 50 - 13 = 37, as the division drops the half pixel.
    // Baseline and bottom raise the cell by the ascent or the full height, because y then names
    // that line.
    const Case cases[] = {
        {kTaLeft | kTaTop, 50, 30},
        {kTaRight | kTaTop, 50 - w, 30},
        {kTaCenter | kTaTop, 50 - w / 2, 30},
        {kTaLeft | kTaBaseline, 50, 30 - tm.ascent},
        {kTaRight | kTaBottom, 50 - w, 30 - tm.height},
    };
    for (const auto& c : cases) {
        ImageContext dc(120, 60);
        dc.SelectFont(Arial11());
        dc.SetBkMode(kOpaque);
        dc.SetBkColor(kTextGrey);
        // Text and background share one grey, so the letters merge with the opaque cell and InkBox
        // returns the cell itself.
        dc.SetTextColor(kTextGrey);
        dc.SetTextAlign(c.align);
        dc.TextOut(50, 30, "Quote");
        const Box b = InkBox(dc);
        EXPECT_EQ(b.left, c.x) << c.align;
        EXPECT_EQ(b.top, c.y) << c.align;
        EXPECT_EQ(b.right, c.x + w) << c.align;
        EXPECT_EQ(b.bottom, c.y + tm.height) << c.align;
    }
}

TEST(TextTest, ClippedTextStaysInItsCell) {
    ImageContext dc(120, 40);
    dc.SelectFont(Arial11());
    dc.SetBkMode(kTransparent);
    dc.SetTextColor(0);
    dc.ExtTextOut(10, 10, kEtoClipped, Rect{10, 10, 20, 20}, "Wide text here");
    const Box b = InkBox(dc);
    EXPECT_GE(b.left, 10);
    EXPECT_LE(b.right, 20);
    EXPECT_LE(b.bottom, 20);

    // The opaque flag fills the rectangle although the background mode is still transparent. Its
    // right edge is exclusive: x = 60 turns grey and x = 70 stays white.
    dc.SetBkColor(kTextGrey);
    dc.ExtTextOut(0, 0, kEtoOpaque, Rect{60, 20, 70, 25}, "");
    EXPECT_EQ(dc.GetPixel(60, 20), kTextGrey);
    EXPECT_EQ(dc.GetPixel(70, 20), kTextWhite);
}

TEST(RecordingContextTest, LogsEveryCallInOrder) {
    RecordingContext dc;
    // Flags are logged as plain numbers: right (2) and bottom (8) combine to 10.
    dc.SetTextAlign(kTaRight | kTaBottom);
    const Pen old = dc.SelectPen({kPsDash, 1, 0x0000FF});
    dc.MoveTo(1, 2);
    dc.LineTo(3, 4);
    // SelectPen returned the pen it replaced, so this logs the starting pen: style 0, width 1,
    // black.
    dc.SelectPen(old);
    dc.SelectBrush(Brush::Hatched(kHsCross, 0xFF0000));
    dc.PatBlt(0, 0, 5, 5, kPatInvert);
    dc.TextOut(9, 8, "12:05");
    EXPECT_EQ(dc.Log(), (std::vector<std::string>{
                            "SetTextAlign(10)",
                            "SelectPen(1,1,0x000000FF)",
                            "MoveTo(1,2)",
                            "LineTo(3,4)",
                            "SelectPen(0,1,0x00000000)",
                            "SelectBrush(hatch4,0x00FF0000)",
                            "PatBlt(0,0,5,5,5898313)",
                            "TextOut(9,8,\"12:05\")",
                        }));
    EXPECT_EQ(dc.Calls("TextOut").size(), 1u);
    EXPECT_EQ(dc.GetTextExtent("abc"),
              (Size{3 * RecordingContext::kCharWidth,
                    RecordingContext::kAscent + RecordingContext::kDescent}));
    EXPECT_EQ(dc.GetCurrentPosition(), (Point{3, 4}));
}

}  // namespace
}  // namespace platform::ui
