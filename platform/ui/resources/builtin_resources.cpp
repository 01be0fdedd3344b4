#include <algorithm>
#include <cstdlib>
#include <initializer_list>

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

// A straight black line with a white rim below it, end points included.
void PutLine(CursorResource& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (int32_t t = 0; t <= steps; ++t) {
            const int32_t x = x0 + (steps ? (x1 - x0) * t / steps : 0);
            const int32_t y = y0 + (steps ? (y1 - y0) * t / steps : 0);
            if (pass == 0) {
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    for (int32_t dy = -1; dy <= 1; ++dy) c.image.Set(x + dx, y + dy, kWhite);
                }
            } else {
                c.image.Set(x, y, kBlack);
            }
        }
    }
}

// The drawing tools' cursors (14001 to 14007): a small cross at the hot spot
// and, below right of it, a sketch of what the tool draws.
// A study carried by the mouse: an arrow with a box below it, and where it
// would go: nowhere (crossed out), the price pane (the box on top), the
// bottom below the time axis, between two panes, or into a pane.
CursorResource StudyDragCursor(int32_t target) {
    CursorResource c{Bitmap(32, 32, kColorNone), {0, 0}};
    PutLine(c, 0, 0, 0, 12);
    PutLine(c, 0, 0, 9, 9);
    PutLine(c, 0, 12, 4, 9);
    PutLine(c, 4, 9, 9, 9);
    const auto box = [&c](int32_t top, int32_t bottom) {
        PutLine(c, 12, top, 28, top);
        PutLine(c, 12, bottom, 28, bottom);
        PutLine(c, 12, top, 12, bottom);
        PutLine(c, 28, top, 28, bottom);
    };
    switch (target) {
        case 14101:  // nowhere
            box(14, 28);
            PutLine(c, 12, 14, 28, 28);
            PutLine(c, 12, 28, 28, 14);
            break;
        case 14102:  // the price pane
            box(14, 28);
            PutLine(c, 12, 18, 28, 18);
            break;
        case 14103:  // the bottom
            box(14, 28);
            PutLine(c, 12, 24, 28, 24);
            break;
        case 14104:  // between panes
            box(14, 19);
            box(23, 28);
            break;
        default:  // into a pane
            box(14, 28);
            PutLine(c, 16, 21, 24, 21);
            break;
    }
    return c;
}

CursorResource ToolCursor(int32_t tool) {
    CursorResource c{Bitmap(32, 32, kColorNone), {7, 7}};
    PutLine(c, 1, 7, 13, 7);
    PutLine(c, 7, 1, 7, 13);
    switch (tool) {
        case 14001:  // trend line
            PutLine(c, 16, 29, 29, 16);
            break;
        case 14002:  // ray: from its anchor on
            PutLine(c, 16, 29, 30, 15);
            PutLine(c, 15, 28, 17, 30);
            break;
        case 14003:  // extended ray: through both anchors
            PutLine(c, 14, 30, 30, 14);
            PutLine(c, 18, 24, 20, 26);
            PutLine(c, 24, 18, 26, 20);
            break;
        case 14004:  // retracement: the levels
            for (int32_t y : {16, 20, 24, 28}) PutLine(c, 16, y, 29, y);
            break;
        case 14005:  // extension: two legs and a level
            PutLine(c, 15, 29, 21, 17);
            PutLine(c, 21, 17, 25, 25);
            PutLine(c, 25, 25, 30, 15);
            break;
        case 14006:  // speed/resistance fan
            PutLine(c, 16, 29, 29, 16);
            PutLine(c, 16, 29, 29, 22);
            PutLine(c, 16, 29, 29, 28);
            break;
        default:  // anchor: a bar marked from top to bottom
            PutLine(c, 23, 15, 23, 30);
            PutLine(c, 20, 15, 26, 15);
            break;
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

// A 16 x 16 picture from rows of letters: '.' the mask colour, the others
// by the palette.
struct Ink {
    char letter;
    COLORREF color;
};

void PutGlyph(Bitmap& b, int32_t ox, const char* const (&rows)[16],
              std::initializer_list<Ink> palette) {
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            for (const Ink& ink : palette) {
                if (rows[y][x] == ink.letter) b.Set(ox + x, y, ink.color);
            }
        }
    }
}

// The list dialogs' toolbar: add (a plus), edit (a pencil), delete (a cross).
Bitmap ListToolbar() {
    static constexpr const char* kAdd[16] = {
        "................", "................", "......dddd......", "......dggd......",
        "......dggd......", "......dggd......", "..dddddggddddd..", "..dggggggggggd..",
        "..dggggggggggd..", "..dddddggddddd..", "......dggd......", "......dggd......",
        "......dggd......", "......dddd......", "................", "................"};
    static constexpr const char* kEdit[16] = {
        "................", "................", "...........kk...", "..........kyyk..",
        ".........kyyyk..", "........kyyyk...", ".......kyyyk....", "......kyyyk.....",
        ".....kyyyk......", "....kyyyk.......", "...ktyyk........", "...kttk.........",
        "...kkk..........", "................", "................", "................"};
    static constexpr const char* kDelete[16] = {
        "................", "................", "................", "...rr......rr...",
        "...rrr....rrr...", "....rrr..rrr....", ".....rrrrrr.....", "......rrrr......",
        "......rrrr......", ".....rrrrrr.....", "....rrr..rrr....", "...rrr....rrr...",
        "...rr......rr...", "................", "................", "................"};
    Bitmap b(48, 16, kMagenta);
    PutGlyph(b, 0, kAdd, {{'d', MakeRgb(0, 100, 0)}, {'g', MakeRgb(0, 170, 0)}});
    PutGlyph(b, 16, kEdit,
             {{'k', MakeRgb(0, 0, 0)}, {'y', MakeRgb(240, 200, 0)}, {'t', MakeRgb(90, 90, 90)}});
    PutGlyph(b, 32, kDelete, {{'r', MakeRgb(210, 0, 0)}});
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
    table.AddBitmap(182, ListToolbar());
    // The list toolbar's tool tips, by command.
    table.AddString(1007, "Add");
    table.AddString(1008, "Edit");
    table.AddString(1011, "Delete");
    table.AddCursor(105, Cross(15, false));
    table.AddCursor(106, Cross(7, false));
    table.AddCursor(107, Cross(11, false));
    table.AddCursor(108, Cross(15, true));
    table.AddCursor(109, Cross(7, true));
    table.AddCursor(312, Cross(11, true));
    for (int32_t tool = 14001; tool <= 14007; ++tool) table.AddCursor(tool, ToolCursor(tool));
    for (int32_t target = 14101; target <= 14105; ++target)
        table.AddCursor(target, StudyDragCursor(target));
}

}  // namespace platform::ui
