/*
 * Follows the shared GDI resources through their life in the process: not loaded, loaded once with
 * bitmaps, fonts, image lists and cursors, then with the cursors destroyed.
 */
#include "plotmere/core_ui/styles/shared_gdi_resources.h"

#include <gtest/gtest.h>

namespace ui = platform::ui;

namespace {

TEST(SharedGdiResourcesTest, LoadedOnceAndCursorsFreedAtExit) {
    // The resources are process-wide, so this holds as long as nothing run earlier in the same
    // process has loaded them.
    EXPECT_FALSE(GetSharedGdiResources().loaded);
    ASSERT_TRUE(LoadSharedGdiResources());
    // A reference, so the emptied cursor list is seen through r after DestroySharedCursors.
    const SharedGdiResources& r = GetSharedGdiResources();
    EXPECT_TRUE(r.loaded);
    for (const auto& b : r.bitmaps) EXPECT_FALSE(b.IsNull());
    EXPECT_EQ(r.chartFont.GetFaceName(), "Arial");
    // A negative height asks GDI for a character height rather than a cell height.
    EXPECT_EQ(r.chartFont.height, -11);
    EXPECT_EQ(r.chartFont.weight, 400);
    EXPECT_EQ(r.chartFont.outPrecision, 3);
    EXPECT_EQ(r.chartFont.clipPrecision, 2);
    EXPECT_EQ(r.chartFont.pitchAndFamily, 34);
    EXPECT_EQ(r.chartFont.italic + r.chartFont.underline + r.chartFont.strikeOut, 0);
    EXPECT_FALSE(r.captionFont.GetFaceName().empty());
    EXPECT_LT(r.statusFont.height, 0);

    EXPECT_EQ(r.imageLists[0].GetImageSize(), 16);
    EXPECT_EQ(r.imageLists[1].GetImageSize(), 24);
    EXPECT_EQ(r.imageLists[1].GetMaskColor(), 0u);
    EXPECT_EQ(r.imageLists[2].GetOverlayImage(1), 4);
    EXPECT_EQ(r.imageLists[3].GetMaskColor(), 0xFF00FFu);
    for (const auto& list : r.imageLists) EXPECT_GT(list.GetImageCount(), 0);
    ASSERT_EQ(r.cursors.size(), 6u);

    DestroySharedCursors();
    EXPECT_TRUE(r.cursors.empty());
    EXPECT_TRUE(LoadSharedGdiResources());  // once only: the cursors stay gone
    EXPECT_TRUE(r.cursors.empty());
}

}  // namespace
