/*
 * Builds a 32 by 32 cursor image once and hands out the same copy on each call. The shape is
 * gathered as a list of ink pixels placed around 15,15, then painted together with its rim.
 */
#include "plotmere/windows/sheet/show_hidden_cursor.h"

#include <utility>
#include <vector>

namespace {

using platform::ui::Bitmap;
using platform::ui::COLORREF;
using platform::ui::CursorResource;

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int32_t kCentre = 15;

// Black pixels with a white rim, so the cursor shows on any cell.
void PutInked(Bitmap& image, const std::vector<std::pair<int32_t, int32_t>>& ink) {
    for (const auto& [x, y] : ink) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            for (int32_t dy = -1; dy <= 1; ++dy) image.Set(x + dx, y + dy, kWhite);
        }
    }
    // Ink goes on after all the rims, because the rim of one pixel covers its neighbours in the
    // same bar.
    for (const auto& [x, y] : ink) image.Set(x, y, kBlack);
}

CursorResource MakeCursor() {
    CursorResource cursor{Bitmap(32, 32, platform::ui::kColorNone), {kCentre, kCentre}};
    std::vector<std::pair<int32_t, int32_t>> ink;
    for (int32_t y = kCentre - 7; y <= kCentre + 7; ++y) {
        ink.emplace_back(kCentre - 1, y);
        ink.emplace_back(kCentre + 1, y);
    }
    // The shafts span x 5 to 12 and 18 to 25, so even their rims stay inside the image.
    for (int32_t d = 3; d <= 10; ++d) {
        ink.emplace_back(kCentre - d, kCentre);
        ink.emplace_back(kCentre + d, kCentre);
    }
    // Each head widens from the tip towards the bars: on the left, d = 1 gives x 6 with y 14 and
    // 16, d = 3 gives x 8 with y 12 and 18.
    for (int32_t d = 1; d <= 3; ++d) {
        for (const int32_t side : {-1, 1}) {
            ink.emplace_back(kCentre - 10 + d, kCentre + side * d);
            ink.emplace_back(kCentre + 10 - d, kCentre + side * d);
        }
    }
    PutInked(cursor.image, ink);
    return cursor;
}

}  // namespace

const CursorResource& ShowHiddenColumnCursor() {
    static const CursorResource cursor = MakeCursor();
    return cursor;
}
