/*
 * Draws the shell's icons pixel by pixel and registers them under their ids. Lamps are shaded by
 * distance from a centre, arrows are built row by row, the program icon is scaled from a grid of
 * sixteenths, and the frame icons are read from character tables. Each picture starts as
 * kColorNone, so pixels that are never set stay clear. Rgb and Mix supply the colours.
 */
#include "plotmere/shell/resources/shell_icons.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/resources/resource_table.h"

namespace {

using platform::ui::Bitmap;
using platform::ui::COLORREF;
using platform::ui::kColorNone;

// Red goes in the low byte. Each argument must lie in 0 to 255, since a larger one would spill
// into the next channel.
constexpr COLORREF Rgb(int r, int g, int b) {
    return static_cast<COLORREF>(r | g << 8 | b << 16);
}

// Blends each channel separately: t = 0 gives a, t = 1 gives b. The clamp keeps a t outside that
// range from overflowing into a neighbouring channel.
COLORREF Mix(COLORREF a, COLORREF b, double t) {
    const auto channel = [&](int shift) {
        const double x = ((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t;
        return static_cast<COLORREF>(std::lround(std::clamp(x, 0.0, 255.0))) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// A round lamp lit from the top left: a dark rim, the colour, a highlight.
Bitmap Lamp(COLORREF color) {
    Bitmap icon(16, 16, kColorNone);
    // Mixing 0.55 towards black keeps 45 percent of each channel, so a red of 40 becomes 18.
    const COLORREF rim = Mix(color, 0, 0.55);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The centre of a 16-pixel grid lies between pixels 7 and 8, so 7.5 keeps the disc
            // symmetric. With the radius limit of 7 it covers columns 1 to 14.
            const double dx = x - 7.5;
            const double dy = y - 7.5;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > 7.0) continue;
            if (d > 5.9) {
                icon.Set(x, y, rim);
                continue;
            }
            const double hx = x - 5.5;
            const double hy = y - 5.0;
            // The glow is 1 at (5.5, 5) and fades to 0 at 3.2 pixels away; without the max it
            // would go negative further out and darken the lamp. Pixel (5, 5) is 0.5 away, giving
            // about 0.84, so it is mixed about 63 percent towards white.
            const double glow = std::max(0.0, 1.0 - std::sqrt(hx * hx + hy * hy) / 3.2);
            icon.Set(x, y, Mix(Mix(color, rim, d / 12.0), 0xFFFFFF, 0.75 * glow));
        }
    }
    return icon;
}

// A solid arrow head over a short stem, pointing up or down.
Bitmap Arrow(COLORREF color, bool up) {
    Bitmap icon(16, 16, kColorNone);
    const COLORREF edge = Mix(color, 0, 0.45);
    // The shape is laid out pointing up; for a down arrow each row is mirrored, so the tip moves
    // from row 3 to row 12.
    const auto put = [&](int x, int y, COLORREF c) { icon.Set(x, up ? y : 15 - y, c); };
    // The widest row leaves a clear column on each side, so a text can
    // follow the icon directly.
    for (int row = 0; row < 7; ++row) {
        // Each row grows by one pixel on both sides: row 0 covers columns 7 and 8, row 6 columns 1
        // to 14.
        const int y = 3 + row;
        for (int x = 7 - row; x <= 8 + row; ++x) {
            // Row 6 is all edge colour, which closes the head's base above the narrower stem.
            put(x, y, x == 7 - row || x == 8 + row || row == 6 ? edge : color);
        }
    }
    for (int y = 10; y < 14; ++y) {
        for (int x = 5; x <= 10; ++x) put(x, y, x == 5 || x == 10 || y == 13 ? edge : color);
    }
    return icon;
}

// The program: candles rising over a dark blue tile.
Bitmap ProgramIcon(int size) {
    Bitmap icon(size, size, kColorNone);
    const COLORREF tile = Rgb(18, 42, 92);
    const COLORREF border = Rgb(8, 20, 48);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool corner = (x == 0 || x == size - 1) && (y == 0 || y == size - 1);
            if (corner) continue;
            const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            // The tile fades from lighter at the top to darker at the bottom: at size 16, row 1 is
            // about 94 percent of the lighter blue and row 14 about 13 percent.
            icon.Set(x, y, edge ? border : Mix(tile, Rgb(40, 80, 150), 1.0 - double(y) / size));
        }
    }
    // Whole pixels per grid step: 1 at size 16, 2 at size 32. A size below 16 gives 0 and draws no
    // candles, and one that isn't a multiple of 16 leaves them smaller than the tile.
    const int unit = size / 16;
    // Measured in grid steps from the top left; top values are included and bottom values are not.
    struct Candle {
        int x, top, bottom, bodyTop, bodyBottom;
        bool up;
    };
    const Candle candles[] = {
        {3, 9, 14, 10, 13, false}, {7, 6, 12, 7, 11, true}, {11, 2, 9, 3, 8, true}};
    for (const Candle& c : candles) {
        const COLORREF body = c.up ? Rgb(60, 210, 90) : Rgb(230, 70, 60);
        // The wick is drawn first over the full height and the body then covers its middle. At
        // size 32 the first candle has its wick in columns 8 and 9, rows 18 to 27, and its body in
        // columns 6 to 11, rows 20 to 25.
        for (int y = c.top * unit; y < c.bottom * unit; ++y) {
            for (int w = 0; w < unit; ++w) icon.Set(c.x * unit + unit + w, y, Rgb(220, 225, 235));
        }
        for (int y = c.bodyTop * unit; y < c.bodyBottom * unit; ++y) {
            for (int x = c.x * unit; x < (c.x + 3) * unit; ++x) icon.Set(x, y, body);
        }
    }
    return icon;
}

// A 16 x 16 picture drawn as text, one character a pixel: ' ' clear, '#'
// the frame, '.' paper, '|' ink, 'G' green, 'R' red, 'B' blue, 'g' grey.
Bitmap FromRows(const char* const (&rows)[16]) {
    // The parameter's type fixes the number of rows at 16, but not their length: a shorter row
    // stops at its terminator and leaves the rest clear, and characters past the sixteenth are
    // ignored.
    Bitmap icon(16, 16, kColorNone);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16 && rows[y][x] != '\0'; ++x) {
            switch (rows[y][x]) {
                case '#':
                    icon.Set(x, y, Rgb(64, 64, 72));
                    break;
                case '.':
                    icon.Set(x, y, Rgb(255, 255, 255));
                    break;
                case '|':
                    icon.Set(x, y, Rgb(20, 20, 20));
                    break;
                case 'G':
                    icon.Set(x, y, Rgb(40, 170, 60));
                    break;
                case 'R':
                    icon.Set(x, y, Rgb(210, 50, 40));
                    break;
                case 'B':
                    icon.Set(x, y, Rgb(40, 90, 200));
                    break;
                case 'g':
                    icon.Set(x, y, Rgb(170, 175, 185));
                    break;
                // Any other character, the blank included, leaves its pixel clear.
                default:
                    break;
            }
        }
    }
    return icon;
}

// Read these tables left to right, then down: each source line holds four consecutive picture
// rows.
constexpr const char* kChartRows[16] = {
    "################", "#..............#", "#..........|...#", "#.........GGG..#",
    "#.....|...GGG..#", "#....RRR..GGG..#", "#....RRR...|...#", "#.|..RRR.......#",
    "#GGG..|........#", "#GGG...........#", "#GGG...........#", "#.|............#",
    "#..............#", "#gggggggggggggg#", "#..............#", "################"};
constexpr const char* kSeasonalityRows[16] = {
    "################", "#..............#", "#...BB.........#", "#..B..B........#",
    "#.B....B.......#", "#B......B......#", "#........B.....#", "#.........B....#",
    "#..........B..B#", "#...........BB.#", "#..............#", "#gggggggggggggg#",
    "#..g..g..g..g..#", "#..............#", "#..............#", "################"};
constexpr const char* kLevel2Rows[16] = {
    "################", "#......|.......#", "#GGGGGG|RRRRRR.#", "#......|.......#",
    "#.GGGGG|RRRRR..#", "#......|.......#", "#..GGGG|RRRRRR.#", "#......|.......#",
    "#...GGG|RRR....#", "#......|.......#", "#.GGGGG|RRRR...#", "#......|.......#",
    "#....GG|RRRRR..#", "#......|.......#", "#......|.......#", "################"};
constexpr const char* kQuoteSheetRows[16] = {
    "################", "#BBBBBBBBBBBBBB#", "#....g....g....#", "#gggggggggggggg#",
    "#....g..G.g.R..#", "#gggggggggggggg#", "#....g..G.g.G..#", "#gggggggggggggg#",
    "#....g..R.g.R..#", "#gggggggggggggg#", "#....g..G.g.G..#", "#gggggggggggggg#",
    "#....g....g....#", "#gggggggggggggg#", "#....g....g....#", "################"};
constexpr const char* kBrowserRows[16] = {
    "                ", "     BBBBBB     ", "   BB..B..BBB   ", "  B...B.B...BB  ",
    " B....B..B...BB ", " BBBBBBBBBBBBBB ", "B.....B...B....B", "B.....B...B....B",
    "B.....B...B....B", "B.....B...B....B", " BBBBBBBBBBBBBB ", " B....B..B...BB ",
    "  B...B.B...BB  ", "   BB..B..BBB   ", "     BBBBBB     ", "                "};

}  // namespace

void AddShellIcons(platform::ui::ResourceTable& table) {
    table.AddIcon(kIconChartFrame, FromRows(kChartRows));
    table.AddIcon(kIconSeasonalityFrame, FromRows(kSeasonalityRows));
    table.AddIcon(kIconLevel2Frame, FromRows(kLevel2Rows));
    table.AddIcon(kIconQuoteSheetFrame, FromRows(kQuoteSheetRows));
    table.AddIcon(kIconBrowserFrame, FromRows(kBrowserRows));
    // Both sizes are multiples of 16, so the candles keep the same proportions in each.
    table.AddIcon(kIconProgram, ProgramIcon(16));
    table.AddIcon(kIconProgramLarge, ProgramIcon(32));
    table.AddIcon(kIconConnected, Lamp(Rgb(40, 190, 60)));
    table.AddIcon(kIconDisconnected, Lamp(Rgb(215, 45, 35)));
    table.AddIcon(kIconPriceUp, Arrow(Rgb(30, 170, 50), true));
    table.AddIcon(kIconPriceDown, Arrow(Rgb(205, 40, 30), false));
}
