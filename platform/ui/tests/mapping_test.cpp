#include <gtest/gtest.h>

#include <climits>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/image_context.h"

namespace platform::ui {
namespace {

// A 100 x 100 window scaled onto 200 x 50 pixels at (10, 10), as a view is
// printed onto a page.
void MapOnto(DeviceContext& dc) {
    dc.SetMapMode(kMmAnisotropic);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(200, 50);
    dc.SetViewportOrg(10, 10);
}

TEST(Mapping, AnisotropicScalesShapesAndTextAnchors) {
    EnsureGuiApplication();
    ImageContext dc(300, 100);
    MapOnto(dc);
    dc.FillSolidRect({0, 0, 50, 50}, 0x0000FF);
    dc.SelectPen(Pen{kPsSolid, 1, 0x00FF00});
    dc.SelectBrush(Brush::Hollow());
    dc.Ellipse(50, 0, 100, 100);
    dc.SetMapMode(kMmText);
    dc.SetViewportOrg(0, 0);
    EXPECT_EQ(dc.GetPixel(10, 10), 0x0000FFu);
    EXPECT_EQ(dc.GetPixel(109, 34), 0x0000FFu);
    EXPECT_EQ(dc.GetPixel(110, 11), 0xFFFFFFu);
    EXPECT_EQ(dc.GetPixel(109, 35), 0xFFFFFFu);
    // The ellipse spans device 110..210 x 10..60: its left and right ends.
    EXPECT_EQ(dc.GetPixel(110, 35), 0x00FF00u);
    EXPECT_EQ(dc.GetPixel(209, 35), 0x00FF00u);
    EXPECT_EQ(dc.GetPixel(160, 35), 0xFFFFFFu);

    // Window origin and viewport origin both apply; a zero extent is refused.
    dc.SetWindowOrg(5, 5);
    dc.SetViewportOrg(-5, -5);
    EXPECT_EQ(dc.GetPixel(20, 20), 0x0000FFu);  // device 10, 10
    EXPECT_EQ(dc.GetPixel(19, 19), 0xFFFFFFu);
    dc.SetMapMode(kMmAnisotropic);
    EXPECT_EQ(dc.SetWindowExt(0, 7), (Size{100, 100}));
}

TEST(Mapping, FontsScaleWithTheViewportButMetricsStayLogical) {
    EnsureGuiApplication();
    ImageContext dc(400, 200);
    LogFont font;
    font.height = -10;
    font.SetFaceName("DejaVu Sans");
    dc.SelectFont(font);
    const TextMetrics plain = dc.GetTextMetrics();
    dc.SetMapMode(kMmAnisotropic);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(300, 300);
    EXPECT_EQ(dc.GetTextMetrics(), plain);
    dc.SetBkMode(kTransparent);
    dc.TextOut(2, 2, "MMMM");
    // Drawn three times the size: ink reaches well below the unscaled line.
    dc.SetMapMode(kMmText);
    bool inkLow = false;
    for (int32_t x = 6; x < 200 && !inkLow; ++x) inkLow = dc.GetPixel(x, 6 + 2 * plain.height) == 0;
    EXPECT_TRUE(inkLow);
}

TEST(Mapping, MulDivRoundsAndAnswersMinusOneWhereItCannot) {
    struct Case {
        int32_t a, b, c, expected;
    };
    const Case cases[] = {
        {-8, 96, 72, -11},
        {7, 1, -2, -4},
        {7, 1, 2, 4},
        {5, 2, 0, -1},
        {INT32_MAX, INT32_MAX, 1, -1},
        {INT32_MIN, 1, INT32_MIN, 1},
        {10, 3, INT32_MIN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
    }
}

TEST(Mapping, ExtremeExtentsDrawTextWithoutFault) {
    EnsureGuiApplication();
    ImageContext dc(40, 20);
    dc.SetMapMode(kMmAnisotropic);
    dc.SetWindowExt(INT32_MIN, 1);
    dc.SetViewportExt(INT32_MIN, INT32_MIN);
    dc.TextOut(0, 0, "M");
    dc.SetWindowExt(1, INT32_MIN);
    dc.TextOut(INT32_MAX, INT32_MIN, "M");

    // A negative extent flips the axis; -3.5 still rounds away from zero.
    dc.SetWindowExt(-2, 1);
    dc.SetViewportExt(1, 1);
    dc.SetViewportOrg(10, 0);
    dc.SetPixel(7, 0, 0x0000FF);
    dc.SetMapMode(kMmText);
    dc.SetViewportOrg(0, 0);
    EXPECT_EQ(dc.GetPixel(6, 0), 0x0000FFu);
}

}  // namespace
}  // namespace platform::ui
