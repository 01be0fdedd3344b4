#include <cstdlib>

#include "platform/ui/resources/resource_table.h"

namespace platform::ui {
namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kFace = 0xC0C0C0;
constexpr COLORREF kMagenta = 0xFF00FF;

// A small filled triangle pointing in one of four directions, inside a
// size x size cell at (ox, 0): the scale buttons and the list markers.
void PutTriangle(Bitmap& b, int32_t ox, int32_t size, int32_t direction, COLORREF color) {
    const int32_t c = size / 2;
    const int32_t h = size / 4;
    for (int32_t i = 0; i <= h; ++i) {
        for (int32_t j = -i; j <= i; ++j) {
            const int32_t along = c - h / 2 + i;
            switch (direction % 4) {
                case 0:
                    b.Set(ox + c + j, along, color);
                    break;  // down
                case 1:
                    b.Set(ox + c + j, size - 1 - along, color);
                    break;  // up
                case 2:
                    b.Set(ox + size - 1 - along, c + j, color);
                    break;  // left
                default:
                    b.Set(ox + along, c + j, color);
                    break;  // right
            }
        }
    }
}

Bitmap Button(int32_t direction) {
    Bitmap b(16, 16, kFace);
    PutTriangle(b, 0, 16, direction, kBlack);
    return b;
}

// A strip of distinct glyphs: a frame and a triangle whose colour and
// direction change from image to image.
Bitmap Strip(int32_t imageSize, int32_t count, COLORREF background) {
    static constexpr COLORREF kInks[] = {0x800000, 0x008000, 0x000080,
                                         0x808000, 0x008080, 0x800080};
    Bitmap b(imageSize * count, imageSize, background);
    for (int32_t n = 0; n < count; ++n) {
        const int32_t ox = n * imageSize;
        const COLORREF ink = kInks[n % 6];
        for (int32_t i = 2; i < imageSize - 2; ++i) {
            b.Set(ox + i, 2, ink);
            b.Set(ox + i, imageSize - 3, ink);
            b.Set(ox + 2, i, ink);
            b.Set(ox + imageSize - 3, i, ink);
        }
        PutTriangle(b, ox, imageSize, n, ink);
    }
    return b;
}

// A 32x32 cursor: a black cross with a white rim; arms of the given reach.
CursorResource Cross(int32_t reach, bool box) {
    CursorResource c{Bitmap(32, 32, kColorNone), {15, 15}};
    for (int32_t d = -reach; d <= reach; ++d) {
        for (int32_t rim : {-1, 1}) {
            c.image.Set(15 + d, 15 + rim, kWhite);
            c.image.Set(15 + rim, 15 + d, kWhite);
        }
    }
    for (int32_t d = -reach; d <= reach; ++d) {
        c.image.Set(15 + d, 15, kBlack);
        c.image.Set(15, 15 + d, kBlack);
    }
    if (box) {
        for (int32_t d = 3; d <= 7; ++d) {
            c.image.Set(15 + d, 18, kBlack);
            c.image.Set(15 + d, 22, kBlack);
            c.image.Set(18, 15 + d, kBlack);
            c.image.Set(22, 15 + d, kBlack);
        }
    }
    return c;
}

// The logon's "working" animation: four 32 x 16 frames side by side, each a
// row of four lamps with the k-th one lit.
Bitmap Lamps() {
    constexpr int32_t kFrames = 4;
    Bitmap b(32 * kFrames, 16, kFace);
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        for (int32_t lamp = 0; lamp < kFrames; ++lamp) {
            const COLORREF color = lamp == frame ? 0x00C000 : 0x808080;
            const int32_t left = 32 * frame + 3 + 7 * lamp;
            for (int32_t x = left; x < left + 5; ++x) {
                for (int32_t y = 5; y < 10; ++y) b.Set(x, y, color);
            }
        }
    }
    return b;
}

}  // namespace

void AddBuiltinResources(ResourceTable& table) {
    table.AddBitmap(140, Lamps());
    table.AddBitmap(155, Button(0));
    table.AddBitmap(161, Button(1));
    table.AddBitmap(162, Button(2));
    table.AddBitmap(163, Button(3));
    table.AddBitmap(166, Strip(16, 8, kMagenta));
    table.AddBitmap(290, Strip(24, 8, kBlack));
    table.AddBitmap(238, Strip(16, 6, kMagenta));
    table.AddBitmap(239, Strip(16, 4, kMagenta));
    table.AddCursor(105, Cross(15, false));
    table.AddCursor(106, Cross(7, false));
    table.AddCursor(107, Cross(11, false));
    table.AddCursor(108, Cross(15, true));
    table.AddCursor(109, Cross(7, true));
    table.AddCursor(312, Cross(11, true));
}

}  // namespace platform::ui
