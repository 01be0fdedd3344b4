#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform::ui
