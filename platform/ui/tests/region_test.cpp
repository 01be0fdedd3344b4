#include "platform/ui/gdi/region.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include "platform/ui/gdi/recording_context.h"

namespace platform::ui {
namespace {

// Each pixel of the box counted by how many rectangles of the region hold it.
std::vector<int> Coverage(const Region& region, const Rect& box) {
    std::vector<int> counts(static_cast<size_t>(box.Width() * box.Height()), 0);
    for (const Rect& rect : region.Rects()) {
        for (int32_t y = rect.top; y < rect.bottom; ++y) {
            for (int32_t x = rect.left; x < rect.right; ++x)
                ++counts[static_cast<size_t>((y - box.top) * box.Width() + (x - box.left))];
        }
    }
    return counts;
}

struct AddCase {
    const char* what;
    std::vector<Rect> added;
    size_t rects;  // how many rectangles the region keeps
    Rect bounds;
};

class RegionAdd : public ::testing::TestWithParam<AddCase> {};

// Whatever is added, every pixel added is held exactly once and no other
// pixel is; joins keep the count down.
TEST_P(RegionAdd, HoldsEveryPixelAddedOnce) {
    const AddCase& c = GetParam();
    Region region;
    for (const Rect& rect : c.added) region.Add(rect);
    EXPECT_EQ(region.Rects().size(), c.rects);
    EXPECT_EQ(region.Bounds(), c.bounds);
    const Rect box{-2, -2, 40, 40};
    const std::vector<int> counts = Coverage(region, box);
    int64_t held = 0;
    for (int32_t y = box.top; y < box.bottom; ++y) {
        for (int32_t x = box.left; x < box.right; ++x) {
            bool added = false;
            for (const Rect& rect : c.added) added = added || rect.Contains(x, y);
            const int count = counts[static_cast<size_t>((y - box.top) * box.Width() + x - box.left)];
            ASSERT_EQ(count, added ? 1 : 0) << x << "," << y;
            held += count;
        }
    }
    EXPECT_EQ(region.Area(), held);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegionAdd,
    ::testing::Values(
        AddCase{"far apart", {{0, 0, 4, 4}, {20, 20, 24, 26}}, 2, {0, 0, 24, 26}},
        AddCase{"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, 3, {0, 0, 15, 15}},
        AddCase{"inside one held", {{0, 0, 10, 10}, {2, 2, 4, 4}}, 1, {0, 0, 10, 10}},
        AddCase{"side by side", {{0, 0, 5, 3}, {5, 0, 9, 3}}, 1, {0, 0, 9, 3}},
        AddCase{"stacked", {{2, 0, 6, 3}, {2, 3, 6, 8}}, 1, {2, 0, 6, 8}},
        AddCase{"across a hole", {{0, 10, 30, 12}, {10, 0, 12, 30}}, 3, {0, 0, 30, 30}},
        AddCase{"the same twice and an empty one", {{1, 1, 3, 3}, {1, 1, 3, 3}, {5, 5, 5, 9}},
                1, {1, 1, 3, 3}}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(Region, TooManyPiecesBecomeTheBoundingBox) {
    Region region;
    for (int32_t i = 0; i < static_cast<int32_t>(Region::kMaxRects); ++i)
        region.Add({i * 2, 0, i * 2 + 1, 1});
    EXPECT_EQ(region.Rects().size(), Region::kMaxRects);
    region.Add({0, 5, 1, 6});
    ASSERT_EQ(region.Rects().size(), 1u);
    EXPECT_EQ(region.Rects()[0], (Rect{0, 0, int32_t{Region::kMaxRects} * 2 - 1, 6}));
}

TEST(Region, IntersectsAndIntersect) {
    Region region(Rect{0, 0, 4, 4});
    region.Add({20, 0, 24, 4});
    EXPECT_TRUE(region.Intersects({3, 3, 10, 10}));
    EXPECT_FALSE(region.Intersects({4, 0, 20, 4}));  // between the pieces, inside the bounds
    EXPECT_FALSE(region.Intersects({1, 1, 1, 3}));   // empty
    const Region cut = region.Intersect({2, 0, 22, 2});
    EXPECT_EQ(cut.Rects().size(), 2u);
    EXPECT_EQ(cut.Bounds(), (Rect{2, 0, 22, 2}));
    EXPECT_EQ(cut.Area(), 8);
    EXPECT_TRUE(region.Intersect({5, 5, 9, 9}).IsEmpty());
}

// Pieces are found by their rows: a piece far above the rows asked about
// still counts when it reaches down to them, up to one of the whole int range
// (a context without a clip rectangle).
TEST(Region, FindsTallPiecesFromFarAbove) {
    Region region(Rect{0, 0, 4, 4});
    region.Add({10, -1000, 12, 1000});
    EXPECT_TRUE(region.Intersects({0, 900, 11, 901}));
    EXPECT_EQ(region.Intersect({0, 500, 20, 510}).Bounds(), (Rect{10, 500, 12, 510}));
    const Region everything(Rect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    EXPECT_TRUE(everything.Intersects({5, 5, 6, 6}));
    EXPECT_TRUE(everything.Intersects({5, INT32_MAX - 1, 6, INT32_MAX}));
    EXPECT_EQ(everything.Intersect({5, 5, 6, 6}), Region(Rect{5, 5, 6, 6}));
}

// A context's paint region answers RectVisible and GetPaintRegion within
// the clip box, through the window origin; selecting a clip drops it.
TEST(Region, PaintRegionOfAContext) {
    RecordingContext dc;
    EXPECT_TRUE(dc.RectVisible({5, 5, 6, 6}));
    Region region(Rect{0, 0, 10, 10});
    region.Add({50, 50, 60, 60});
    dc.IntersectClipRect({0, 0, 55, 100});
    dc.SetPaintRegion(region);
    EXPECT_TRUE(dc.RectVisible({9, 9, 12, 12}));
    EXPECT_FALSE(dc.RectVisible({20, 20, 40, 40}));
    EXPECT_FALSE(dc.RectVisible({56, 50, 60, 60}));  // in the region, right of the clip
    Region within(Rect{0, 0, 10, 10});
    within.Add({50, 50, 55, 60});
    EXPECT_EQ(dc.GetPaintRegion(), within);

    dc.SetWindowOrg(50, 50);  // logical = device + 50
    EXPECT_TRUE(dc.RectVisible({100, 100, 102, 102}));
    EXPECT_FALSE(dc.RectVisible({60, 60, 62, 62}));
    EXPECT_EQ(dc.GetPaintRegion().Bounds(), (Rect{50, 50, 105, 110}));

    dc.SelectClipRect(Rect{0, 0, 200, 200});
    EXPECT_TRUE(dc.RectVisible({70, 70, 72, 72}));
    EXPECT_EQ(dc.GetPaintRegion(), Region(Rect{0, 0, 200, 200}));
}

}  // namespace
}  // namespace platform::ui
