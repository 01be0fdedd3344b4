/*
 * Draws the chart tool bar's images in memory and supplies its button list and tip texts.
 * AddChartToolBarResources makes one wide bitmap and lets each entry of kPainters draw its own
 * square through a Glyph, then stores the bitmap and the tips in the resource table. A painter's
 * place in kPainters is its image number, and ChartToolBarButtons refers to images by that number.
 * Putting a painter in the middle therefore shifts the later images, and the button list has to
 * follow; adding one at the end does not.
 */
#include "plotmere/shell/panel/chart_tool_bar_buttons.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

#include "platform/ui/resources/resource_table.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/shell/frame/command_ids.h"

using namespace platform::ui;

namespace {

// The strip is filled with this colour before drawing, so it remains wherever a glyph sets no
// pixel. A glyph should not draw with it. These values hold blue in the high byte and red in the
// low one: 0x0000D0 is a red, 0xC06020 a blue.
constexpr COLORREF kButtonMask = 0xFF00FF;
constexpr COLORREF kInk = 0x202020;
constexpr COLORREF kUp = 0x00A000;
constexpr COLORREF kDown = 0x0000D0;
constexpr COLORREF kBlue = 0xC06020;
constexpr COLORREF kButtonPaper = 0xFFFFFF;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kGold = 0x10A0E0;

// One 16 x 16 image of the strip, drawn with a few strokes.
class Glyph {
public:
    // Image 3 starts at column 48 of the strip. The glyph keeps a reference, so the strip must
    // outlive it.
    Glyph(Bitmap& strip, int32_t index) : m_strip(strip), m_x0(index * kChartToolBarImageSize) {}

    void Dot(int32_t x, int32_t y, COLORREF c) {
        // All strokes end up here, so this one test keeps a glyph inside its own square. Without
        // it, column 16 of image 3 would be strip column 64, the first of image 4.
        if (x < 0 || y < 0 || x >= kChartToolBarImageSize || y >= kChartToolBarImageSize) return;
        m_strip.Set(m_x0 + x, y, c);
    }
    // Both ends included.
    void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, COLORREF c) {
        const int32_t dx = std::abs(x1 - x0);
        const int32_t dy = -std::abs(y1 - y0);
        const int32_t sx = x0 < x1 ? 1 : -1;
        const int32_t sy = y0 < y1 ? 1 : -1;
        int32_t error = dx + dy;
        for (;;) {
            Dot(x0, y0, c);
            if (x0 == x1 && y0 == y1) return;
            // Both tests use the value from before either correction, so one pass can move along
            // both axes and make a diagonal step.
            const int32_t twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x0 += sx;
            }
            if (twice <= dx) {
                error += dx;
                y0 += sy;
            }
        }
    }
    // Right and bottom included.
    void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, COLORREF c) {
        for (int32_t y = top; y <= bottom; ++y) {
            for (int32_t x = left; x <= right; ++x) Dot(x, y, c);
        }
    }
    void Frame(int32_t left, int32_t top, int32_t right, int32_t bottom, COLORREF c) {
        Line(left, top, right, top, c);
        Line(left, bottom, right, bottom, c);
        Line(left, top, left, bottom, c);
        Line(right, top, right, bottom, c);
    }
    void Box(int32_t left, int32_t top, int32_t right, int32_t bottom, COLORREF fill) {
        Fill(left, top, right, bottom, fill);
        // The border is drawn over the outermost pixels of the fill, so what is added inside a box
        // starts one pixel in to keep the border whole.
        Frame(left, top, right, bottom, kInk);
    }
    // Rows count downwards, so high is the smallest number. The wick is drawn first and the body
    // covers its middle. The body is three columns wide with an inked border, so the colour shows
    // only in the centre column: open 5 and close 10 leave rows 6 to 9 coloured. Open and close
    // may come in either order, and the colour is the caller's choice, not worked out from them.
    void Candle(int32_t x, int32_t high, int32_t open, int32_t close, int32_t low, COLORREF c) {
        Line(x + 1, high, x + 1, low, kInk);
        Box(x, std::min(open, close), x + 2, std::max(open, close), c);
    }
    // The open tick takes the two columns left of the stem and the close tick the two right of it,
    // so a bar needs x from 2 to 13 to show whole.
    void Bar(int32_t x, int32_t high, int32_t open, int32_t close, int32_t low, COLORREF c) {
        Line(x, high, x, low, c);
        Line(x - 2, open, x - 1, open, c);
        Line(x + 1, close, x + 2, close, c);
    }
    void Padlock(COLORREF body) {
        // The shackle is a closed frame whose lower edge, on row 8, disappears under the body that
        // starts on row 7. The body must be drawn after it, and the keyhole last.
        Frame(5, 2, 10, 8, kInk);
        Box(3, 7, 12, 14, body);
        Fill(7, 10, 8, 11, kInk);
    }

private:
    Bitmap& m_strip;
    int32_t m_x0;
};

using Painter = std::function<void(Glyph&)>;

// In image order; images 25 to 32 are the drawing tools 14000 to 14007.
const Painter kPainters[] = {
    // 0 New Chart: a page with a candle.
    [](Glyph& g) {
        g.Box(2, 1, 13, 14, kButtonPaper);
        g.Candle(4, 3, 5, 10, 12, kUp);
        g.Candle(9, 4, 9, 6, 11, kDown);
    },
    // 1 New Quote Sheet: a grid.
    [](Glyph& g) {
        g.Box(1, 2, 14, 13, kButtonPaper);
        g.Fill(2, 3, 13, 4, kBlue);
        for (int32_t y : {7, 10}) g.Line(1, y, 14, y, kGrey);
        g.Line(6, 5, 6, 13, kGrey);
        g.Line(10, 5, 10, 13, kGrey);
    },
    // 2 New Seasonality: a year's curve.
    [](Glyph& g) {
        g.Box(1, 1, 14, 14, kButtonPaper);
        g.Line(2, 10, 5, 5, kBlue);
        g.Line(5, 5, 8, 9, kBlue);
        g.Line(8, 9, 11, 4, kBlue);
        g.Line(11, 4, 13, 7, kBlue);
    },
    // 3 New Browser: a globe.
    [](Glyph& g) {
        for (int32_t a = 0; a < 16; ++a) {
            for (int32_t b = 0; b < 16; ++b) {
                // The squared distance from the centre (7,7) is compared, so no root is needed.
                // (12,7) gives 25 and is filled, (13,7) gives 36 and is rim, (14,7) gives 49 and
                // is left out; the disc thus spans 1 to 13, the length of the two lines below.
                const int32_t d = (a - 7) * (a - 7) + (b - 7) * (b - 7);
                if (d <= 42) g.Dot(a, b, d >= 32 ? kInk : 0xE0A040);
            }
        }
        g.Line(1, 7, 13, 7, kButtonPaper);
        g.Line(7, 1, 7, 13, kButtonPaper);
    },
    // 4 Print: a printer.
    [](Glyph& g) {
        g.Box(4, 1, 11, 6, kButtonPaper);
        g.Box(1, 6, 14, 11, 0xC0C0C0);
        g.Box(4, 10, 11, 14, kButtonPaper);
        g.Dot(12, 8, kUp);
    },
    // 5 Bars.
    [](Glyph& g) {
        g.Bar(3, 3, 5, 9, 12, kInk);
        g.Bar(8, 5, 9, 6, 13, kInk);
        g.Bar(13, 2, 6, 4, 9, kInk);
    },
    // 6 Candles.
    [](Glyph& g) {
        g.Candle(1, 2, 4, 10, 13, kUp);
        g.Candle(6, 4, 11, 6, 14, kDown);
        g.Candle(11, 1, 3, 8, 10, kUp);
    },
    // 7 Line.
    [](Glyph& g) {
        g.Line(1, 12, 5, 6, kBlue);
        g.Line(5, 6, 9, 9, kBlue);
        g.Line(9, 9, 14, 2, kBlue);
    },
    // 8 Equivolume: boxes as wide as their volume.
    [](Glyph& g) {
        g.Box(1, 6, 5, 12, kUp);
        g.Box(6, 3, 8, 9, kUp);
        g.Box(9, 5, 14, 10, kDown);
    },
    // 9 Heikin-Ashi: smoothed candles.
    [](Glyph& g) {
        g.Candle(1, 9, 10, 12, 13, kDown);
        g.Candle(6, 4, 9, 6, 10, kUp);
        g.Candle(11, 1, 6, 3, 7, kUp);
    },
    // 10 Crosshairs.
    [](Glyph& g) {
        // These lines use the full 0 to 15 range, so the cross reaches the edges of the image.
        g.Line(7, 0, 7, 15, kInk);
        g.Line(0, 7, 15, 7, kInk);
        g.Frame(5, 5, 9, 9, kDown);
    },
    // 11 Data Window: a small window of rows.
    [](Glyph& g) {
        g.Box(1, 1, 14, 14, kButtonPaper);
        g.Fill(2, 2, 13, 3, kBlue);
        for (int32_t y : {6, 9, 12}) g.Line(3, y, 12, y, kGrey);
    },
    // 12 Anchor.
    [](Glyph& g) {
        g.Frame(6, 1, 9, 3, kInk);
        g.Line(7, 4, 7, 13, kInk);
        g.Line(8, 4, 8, 13, kInk);
        g.Line(4, 6, 11, 6, kInk);
        g.Line(2, 10, 6, 14, kInk);
        g.Line(13, 10, 9, 14, kInk);
    },
    // 13 Log Scale: a curve flattening.
    [](Glyph& g) {
        g.Line(2, 1, 2, 14, kInk);
        g.Line(2, 14, 14, 14, kInk);
        g.Line(3, 12, 5, 6, kBlue);
        g.Line(5, 6, 8, 3, kBlue);
        g.Line(8, 3, 14, 2, kBlue);
    },
    // 14 Auto Scale: a double arrow.
    [](Glyph& g) {
        g.Line(7, 1, 7, 14, kInk);
        g.Line(4, 4, 7, 1, kInk);
        g.Line(10, 4, 7, 1, kInk);
        g.Line(4, 11, 7, 14, kInk);
        g.Line(10, 11, 7, 14, kInk);
        g.Line(1, 7, 13, 7, kGrey);
    },
    // 15 Snapshot Window: a camera.
    [](Glyph& g) {
        g.Box(1, 4, 14, 13, kGrey);
        g.Fill(5, 2, 9, 3, kInk);
        g.Box(5, 6, 10, 11, kButtonPaper);
    },
    // 16 Auto size: arrows to the corners.
    [](Glyph& g) {
        g.Line(1, 1, 14, 14, kInk);
        g.Line(14, 1, 1, 14, kInk);
        // Each entry is a corner and the direction that leads inwards from it. {14, 1, -1, 1}
        // draws an arm from column 14 back to 11 and another from row 1 down to 4. The first entry
        // names the array type and the others follow it.
        for (const auto& [x, y, dx, dy] : {std::array<int32_t, 4>{1, 1, 1, 1},
                                           {14, 1, -1, 1},
                                           {1, 14, 1, -1},
                                           {14, 14, -1, -1}}) {
            g.Line(x, y, x + 3 * dx, y, kInk);
            g.Line(x, y, x, y + 3 * dy, kInk);
        }
    },
    // 17 Expression: a symbol entry field.
    [](Glyph& g) {
        g.Box(0, 4, 15, 11, kButtonPaper);
        g.Line(3, 6, 3, 9, kInk);
        g.Line(5, 6, 7, 9, kBlue);
        g.Line(7, 9, 9, 6, kBlue);
    },
    // 18 Save Data: a disk.
    [](Glyph& g) {
        g.Box(1, 1, 14, 14, kBlue);
        g.Fill(4, 2, 11, 6, kButtonPaper);
        g.Fill(4, 10, 11, 14, 0xC0C0C0);
    },
    // 19 Auto Halt: a stop square.
    [](Glyph& g) { g.Box(3, 3, 12, 12, kDown); },
    // 20 Auto Pause: two bars.
    [](Glyph& g) {
        g.Box(3, 2, 6, 13, kGold);
        g.Box(9, 2, 12, 13, kGold);
    },
    // 21 Template Help: a question mark.
    [](Glyph& g) {
        g.Line(4, 3, 6, 1, kBlue);
        g.Line(6, 1, 10, 1, kBlue);
        g.Line(10, 1, 12, 3, kBlue);
        g.Line(12, 3, 12, 5, kBlue);
        g.Line(12, 5, 8, 8, kBlue);
        g.Line(8, 8, 8, 10, kBlue);
        g.Fill(7, 12, 8, 13, kBlue);
    },
    // 22 Increase spacing: a plus.
    [](Glyph& g) {
        g.Fill(7, 2, 8, 13, kInk);
        g.Fill(2, 7, 13, 8, kInk);
    },
    // 23 Decrease spacing: a minus.
    [](Glyph& g) { g.Fill(2, 7, 13, 8, kInk); },
    // 24 Home: a house.
    [](Glyph& g) {
        // The roof peaks at columns 7 and 8, because an image 16 wide has no single middle column.
        g.Line(1, 7, 7, 1, kInk);
        g.Line(8, 1, 14, 7, kInk);
        g.Box(3, 7, 12, 14, kButtonPaper);
        g.Fill(6, 10, 8, 14, kDown);
    },
    // 25 Pointer.
    [](Glyph& g) {
        // The right edge moves two columns for three rows, with the division rounding down: rows 1
        // and 2 are one pixel wide, row 4 ends at column 5 and row 11 at column 9.
        for (int32_t y = 1; y < 12; ++y) g.Line(3, y, 3 + (y - 1) * 2 / 3, y, kInk);
        g.Line(6, 10, 9, 14, kInk);
        g.Line(7, 10, 10, 14, kInk);
    },
    // 26 Trend line.
    [](Glyph& g) {
        g.Line(2, 12, 13, 3, kBlue);
        g.Fill(1, 11, 3, 13, kInk);
        g.Fill(12, 2, 14, 4, kInk);
    },
    // 27 Ray.
    [](Glyph& g) {
        // One handle marks the start, and the line runs on to the right edge; the trend line above
        // has a handle at both ends instead.
        g.Line(2, 12, 15, 1, kBlue);
        g.Fill(1, 11, 3, 13, kInk);
    },
    // 28 Extended ray.
    [](Glyph& g) {
        // The line goes from edge to edge and both handles sit within it, which sets it apart from
        // the ray.
        g.Line(0, 14, 15, 1, kBlue);
        g.Fill(4, 10, 6, 12, kInk);
        g.Fill(9, 5, 11, 7, kInk);
    },
    // 29 Retracement: levels between two points.
    [](Glyph& g) {
        for (int32_t y : {2, 6, 9, 13}) g.Line(1, y, 14, y, y == 6 || y == 9 ? kGold : kBlue);
        g.Line(2, 13, 13, 2, kGrey);
    },
    // 30 Extension: levels beyond the move.
    [](Glyph& g) {
        g.Line(1, 13, 6, 8, kGrey);
        // The move ends on row 8, drawn blue; the gold levels on rows 1 and 4 lie above that end.
        for (int32_t y : {1, 4, 8}) g.Line(6, y, 14, y, y == 8 ? kBlue : kGold);
    },
    // 31 Speed resistance: a fan.
    [](Glyph& g) {
        g.Line(1, 14, 14, 1, kBlue);
        g.Line(1, 14, 14, 6, kGold);
        g.Line(1, 14, 14, 10, kGold);
    },
    // 32 Anchor tool: a pin on a bar.
    [](Glyph& g) {
        g.Line(7, 5, 7, 14, kInk);
        g.Fill(5, 1, 9, 5, kDown);
        g.Line(2, 14, 13, 14, kGrey);
    },
    // 33 Symbol lock.
    [](Glyph& g) { g.Padlock(kGold); },
    // 34 Interval lock.
    [](Glyph& g) { g.Padlock(kBlue); },
};

// Taken from the table, so the strip grows with it: 35 painters make a bitmap 560 pixels wide.
constexpr int32_t kImageCount = static_cast<int32_t>(std::size(kPainters));

// Buttons start enabled and plain; a different style, such as the drop-down for the line tools, is
// passed as the third argument.
TbButton Button(int32_t image, uint32_t command, uint8_t style = kBtnsButton) {
    return {image, command, kTbStateEnabled, style};
}
// A separator carries no command, and its zero image number is a filler, not a use of image 0.
constexpr TbButton kSeparator{0, 0, 0, kBtnsSep};

struct Tip {
    uint32_t command;
    const char* text;
};

// Tips go by command, so their order here is free. There is one for each of the 28 command buttons
// in ChartToolBarButtons; a new button needs its own line here to get a tip.
constexpr Tip kTips[] = {
    {shell_ids::kNewChart, "New Chart"},
    {shell_ids::kNewQuoteSheet, "New Quote Sheet"},
    {shell_ids::kNewSeasonality, "New Seasonality"},
    {shell_ids::kNewBrowser, "New Browser"},
    {shell_ids::kPrintWorkspace, "Print Workspace"},
    {chart_ids::kBars, "Bar Chart"},
    {chart_ids::kCandles, "Candlestick Chart"},
    {chart_ids::kLine, "Line Chart"},
    {chart_ids::kEquivolume, "Equivolume Chart"},
    {chart_ids::kHeikinAshi, "Heikin-Ashi Chart"},
    {chart_ids::kCrosshairs, "Crosshairs"},
    {chart_ids::kDataWindow, "Data Window"},
    {chart_ids::kAnchor, "Anchor"},
    {chart_ids::kLogScale, "Log Scale"},
    {chart_ids::kAutoScale, "Auto Scale"},
    {chart_ids::kSnapshotWindow, "Snapshot Window"},
    {kCmdAutoSize, "Auto Size"},
    {chart_ids::kIncreaseSpacing, "Increase Bar Spacing"},
    {chart_ids::kDecreaseSpacing, "Decrease Bar Spacing"},
    {chart_ids::kHome, "Home"},
    {kCmdLineTools, "Line Tools"},
    {chart_ids::kChangeSymbol, "Expression"},
    {chart_ids::kSymbolLock, "Symbol Lock"},
    {chart_ids::kIntervalLock, "Interval Lock"},
    {kCmdSaveData, "Save Data"},
    {shell_ids::kAutoHalt, "Auto Halt"},
    {shell_ids::kAutoPause, "Auto Pause"},
    {chart_ids::kTemplateHelp, "Template Help"},
};

}  // namespace

std::span<const TbButton> ChartToolBarButtons() {
    using namespace chart_ids;
    using namespace shell_ids;
    // The array is static because the returned span only points at it; callers may keep the span.
    // Image numbers needn't rise along the bar: spacing and Home use 22 to 24 ahead of 17. Images
    // 26 to 32 have no button in this list, and the line tools button shows 25, the pointer.
    static const TbButton buttons[] = {
        Button(0, kNewChart),
        Button(1, kNewQuoteSheet),
        Button(2, kNewSeasonality),
        Button(3, kNewBrowser),
        kSeparator,
        Button(4, kPrintWorkspace),
        kSeparator,
        Button(5, kBars),
        Button(6, kCandles),
        Button(7, kLine),
        Button(8, kEquivolume),
        Button(9, kHeikinAshi),
        kSeparator,
        Button(10, kCrosshairs),
        Button(11, kDataWindow),
        Button(12, kAnchor),
        Button(13, kLogScale),
        Button(14, kAutoScale),
        Button(15, kSnapshotWindow),
        Button(16, kCmdAutoSize),
        Button(22, kIncreaseSpacing),
        Button(23, kDecreaseSpacing),
        Button(24, kHome),
        kSeparator,
        Button(25, kCmdLineTools, kBtnsDropDown),
        Button(17, kChangeSymbol),
        Button(33, kSymbolLock),
        Button(34, kIntervalLock),
        Button(18, kCmdSaveData),
        kSeparator,
        Button(19, kAutoHalt),
        Button(20, kAutoPause),
        kSeparator,
        Button(21, kTemplateHelp),
    };
    // The count covers 28 buttons and 6 separators. Adding or removing an entry stops the build
    // until this number is changed too.
    static_assert(std::size(buttons) == 34);
    return buttons;
}

void AddChartToolBarResources(ResourceTable& table) {
    Bitmap strip(kChartToolBarImageSize * kImageCount, kChartToolBarImageSize, kButtonMask);
    for (int32_t i = 0; i < kImageCount; ++i) {
        // A fresh glyph for each image moves the painter's origin, so painters can all draw in
        // coordinates from 0 to 15.
        Glyph glyph(strip, i);
        kPainters[i](glyph);
    }
    // The strip is handed over here, so all painting has to be finished before this line.
    table.AddBitmap(kBitmapChartToolBar, std::move(strip));
    // A tip is stored under its command's own number, so the same id finds both the button and its
    // text.
    for (const Tip& tip : kTips) table.AddString(static_cast<int32_t>(tip.command), tip.text);
}
