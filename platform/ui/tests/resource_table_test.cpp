/*
 * Checks that bitmaps, cursors and strings are found by id, and that an image list cuts a bitmap
 * strip into images. A missing bitmap or cursor comes back as an empty optional, a missing string
 * as empty text. The image list tests build on the table by loading their strips from it, or draw
 * a small strip to pin exact pixels.
 */
#include "platform/ui/resources/resource_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/resources/image_list.h"

namespace platform::ui {
namespace {

TEST(ResourceTableTest, HoldsTheProgramsPicturesAndCursors) {
    for (int32_t id : {155, 161, 162, 163, 166, 290, 238, 239}) {
        const auto b = LoadBitmapResource(id);
        ASSERT_TRUE(b.has_value()) << id;
        EXPECT_FALSE(b->IsNull()) << id;
    }
    // The study-drag crosses, then the drawing tools' cursors, each its own.
    std::vector<Bitmap> pictures;
    for (int32_t id :
         {105, 106, 107, 108, 109, 312, 14001, 14002, 14003, 14004, 14005, 14006, 14007}) {
        const auto c = LoadCursorResource(id);
        ASSERT_TRUE(c.has_value()) << id;
        // A hot spot on a transparent pixel would point at nothing the user can see.
        EXPECT_NE(c->image.At(c->hotSpot.x, c->hotSpot.y), kColorNone) << id;
        for (const Bitmap& other : pictures) EXPECT_FALSE(other == c->image) << id;
        pictures.push_back(c->image);
    }
    EXPECT_FALSE(LoadCursorResource(14000).has_value());  // the Pointer has the arrow
    EXPECT_FALSE(LoadBitmapResource(1).has_value());
    EXPECT_EQ(LoadStringResource(424242), "");
    // The string goes into the table shared through Instance(), so the id must be one that nothing
    // filled earlier in the process, or the empty result expected above fails.
    ResourceTable::Instance().AddString(424242, "Yes");
    EXPECT_EQ(LoadStringResource(424242), "Yes");
}

TEST(ImageListTest, CutsTheStripAndMasksItsColour) {
    const ImageList list(*LoadBitmapResource(166), 16, 0xFF00FF);
    EXPECT_EQ(list.GetImageCount(), 8);
    const Bitmap first = list.GetImage(0);
    EXPECT_EQ(first.Width(), 16);
    EXPECT_EQ(first.At(0, 0), kColorNone);
    EXPECT_NE(first.At(2, 2), kColorNone);
    // Images count from 0, so 8 is the first index past the end and gives a null bitmap.
    EXPECT_TRUE(list.GetImage(8).IsNull());

    ImageList overlays(*LoadBitmapResource(238), 16, 0xFF00FF);
    // Image 4 becomes overlay 1. An overlay never set reads as -1, and an image index past the
    // strip is refused.
    EXPECT_TRUE(overlays.SetOverlayImage(4, 1));
    EXPECT_EQ(overlays.GetOverlayImage(1), 4);
    EXPECT_EQ(overlays.GetOverlayImage(2), -1);
    EXPECT_FALSE(overlays.SetOverlayImage(99, 2));
}

TEST(ImageListTest, CutsImagesTallerThanWide) {
    Bitmap strip(20, 30, 0x112233);
    // Column 10 of the strip is column 0 of the second 10-wide image, so the masked pixel must
    // turn up there at (0, 29).
    strip.Set(10, 29, 0xFF00FF);
    const ImageList list(strip, 10, 30, 0xFF00FF);
    EXPECT_EQ(list.GetImageCount(), 2);
    EXPECT_EQ(list.GetImageHeight(), 30);
    const Bitmap second = list.GetImage(1);
    EXPECT_EQ(second.Height(), 30);
    EXPECT_EQ(second.At(0, 29), kColorNone);
    // The strip is 30 high, so not one image of height 31 fits.
    EXPECT_EQ(ImageList(strip, 10, 31, 0xFF00FF).GetImageCount(), 0);
}

}  // namespace
}  // namespace platform::ui
