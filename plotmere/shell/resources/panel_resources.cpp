/*
 * Draws the tab bitmaps in code and registers them together with the tooltip texts. TabSpan gives
 * the extent of a tab at one depth, and DrawTab walks those cells in strip coordinates, handing
 * each to a callback that HorizontalTab or VerticalTab supplies to turn it into a pixel. Bitmaps
 * start filled with the mask colour, so whatever is not drawn stays transparent. The colour hole
 * is cut last, since DrawTab would otherwise paint over it.
 */
#include "plotmere/shell/resources/panel_resources.h"

#include "platform/ui/resources/resource_table.h"

namespace {

using platform::ui::Bitmap;
using platform::ui::COLORREF;

constexpr COLORREF kMask = 0xFF00FF;
// These values keep red in the low byte: 0x33D6FF is red 255, green 214, blue 51.
constexpr COLORREF kFace = 0x4A4540;       // slate
constexpr COLORREF kFaceLight = 0x6A655F;  // its lit top edge
constexpr COLORREF kRim = 0x1E1C1A;
constexpr COLORREF kHighlight = 0x33D6FF;  // amber

// Where a tab lies across its strip: a trapezoid whose short side is away
// from the colour band. `along` is the length of the tab on the strip,
// `across` its thickness, `slant` how far each end leans in over the
// thickness. Returns the first and last cell inside at a given depth
// (0 = the short side).
struct Span {
    // Both ends are inclusive, which is why DrawTab loops with <=.
    int32_t first;
    int32_t last;
};
Span TabSpan(int32_t along, int32_t across, int32_t slant, int32_t depth) {
    // Multiplying before dividing keeps the integer slope gradual. For a tab 96 long, 26 across
    // and slanted by 12, depth 0 gives inset 12 (cells 12 to 83), depth 12 gives 12 - 144 / 25 = 7
    // (cells 7 to 88) and depth 25 gives 0 (cells 0 to 95). The thickness must be more than 1, or
    // this divides by zero.
    const int32_t inset = slant - depth * slant / (across - 1);
    return {inset, along - 1 - inset};
}

// Draws a tab into a picture: `depthOf` turns (a, d) into the picture's
// (x, y) so one routine makes all three shapes.
template <typename Put>
void DrawTab(int32_t along, int32_t across, int32_t slant, bool highlight, Put put) {
    // Only cells inside the trapezoid reach the callback, so the corners cut off by the slant keep
    // the mask colour.
    for (int32_t d = 0; d < across; ++d) {
        const Span span = TabSpan(along, across, slant, d);
        for (int32_t a = span.first; a <= span.last; ++a) {
            // The highlight's outline is two cells thick at both ends and along the short side.
            // The widest side gets no line of its own, so the outline stays open towards the band.
            const bool edge = a <= span.first + 1 || a >= span.last - 1 || d <= 1;
            if (highlight) {
                if (edge) put(a, d, kHighlight);
                // Inner cells are left as mask, so the normal tab and its colour show through when
                // the highlight is drawn over it.
                continue;
            }
            // The rim is tested before the lit line, so at depth 1 the two end cells are still rim
            // and the light colour runs only between them. As in the highlight, the widest side
            // has no rim.
            if (a == span.first || a == span.last || d == 0) {
                put(a, d, kRim);
            } else if (d == 1) {
                put(a, d, kFaceLight);
            } else {
                put(a, d, kFace);
            }
        }
    }
}

// A horizontal tab 96 x 26; with the band at the bottom the short side is the
// top. The colour area (a hole in the normal image) is 78 x 8 at x 9, 16 from
// the band's edge side.
Bitmap HorizontalTab(bool bandAtBottom, bool highlight) {
    constexpr int32_t kWidth = 96;
    constexpr int32_t kHeight = 26;
    Bitmap b(kWidth, kHeight, kMask);
    DrawTab(kWidth, kHeight, 12, highlight, [&](int32_t a, int32_t d, COLORREF c) {
        // Depth 0 is the short side. It lands on row 0 when the band is at the bottom, and on row
        // 25 when the picture is flipped for a band at the top.
        b.Set(a, bandAtBottom ? d : kHeight - 1 - d, c);
    });
    if (!highlight) {
        // The hole covers rows 16 to 23 with two rows of face below it, or rows 0 to 7, flush with
        // the top edge. It must stay clear of the slanted ends: at depth 16 the tab spans cells 5
        // to 90, so columns 9 to 86 lie inside the rim.
        const int32_t top = bandAtBottom ? 16 : 0;
        for (int32_t y = top; y < top + 8; ++y) {
            for (int32_t x = 9; x < 87; ++x) b.Set(x, y, kMask);
        }
    }
    return b;
}

// The mode bar's tab, 26 x 130 with the band at the right: the colour area
// 8 x 110 at (16, 9).
Bitmap VerticalTab(bool highlight) {
    constexpr int32_t kWidth = 26;
    constexpr int32_t kHeight = 130;
    Bitmap b(kWidth, kHeight, kMask);
    // The tab's length runs down the picture here, so height and width are passed swapped and the
    // callback swaps the coordinates back. Depth becomes x, which puts the short side at the left
    // and the widest at the right.
    DrawTab(kHeight, kWidth, 12, highlight,
            [&](int32_t a, int32_t d, COLORREF c) { b.Set(d, a, c); });
    // The highlight needs no hole, because its inside was never filled.
    if (!highlight) {
        for (int32_t y = 9; y < 119; ++y) {
            for (int32_t x = 16; x < 24; ++x) b.Set(x, y, kMask);
        }
    }
    return b;
}

// The text points at a string literal, so it stays valid for the whole run. In many entries a
// newline divides a heading from the body.
struct TipText {
    int32_t id;
    const char* text;
};

// Entries are registered by their id, so their order here doesn't matter; each id appears once.
constexpr TipText kTipTexts[] = {
    {111,
     "Indicator Workspace\nSentiment indicators are designed to reflect the \"mood\" of investors "
     "and traders. They often show when extremes of sentiment occur, and can be at the heart of a "
     "contrary move in the market. "},
    {135,
     "Bias Strategy Workspace\nBias is designed to highlight the big picture direction for a "
     "market, and to give the user a bias to either taking long or short positions. Use Setups and "
     "Triggers to trade with the Bias."},
    {112,
     "Setups Strategy Workspace\nSetups are technical indicators designed to indicate a potential "
     "change in trend. When setup indicators find moments that often precede a change in trend, "
     "many use trigger indicators to make a trade."},
    {113,
     "Trigger Strategy Workspace\nTrigger indicators are used by many to enter a trade because "
     "triggers show price action that indicates a trend change. Triggers are often used as entry "
     "points following setup indications."},
    {114,
     "Indicator Workspace\nTrend indicators are designed to classify the trend of price, and as "
     "such are most often lagging indicators. The best ones lag the least without too many "
     "whipsaws."},
    {115,
     "Indicator Workspace\nMomentum indicators reflect the power of a trend, and can uncover "
     "waning or gathering strength of a trend."},
    {116,
     "Indicator Workspace\nVolume indicators track the size of activity as trading unfolds. Volume "
     "often precedes price, and therefore these indicators are designed to make clear when volume "
     "is no longer committed to a trend, or is in fact changing direction."},
    {117,
     "Indicator Workspace\nTo varying degrees, individual stocks respond to seasonal tendencies. "
     "Seasonal indicators show these trends, and also reflect a seasonal pattern's validity and "
     "consistency."},
    {118,
     "Organizational Workspace\nWe track 24 sectors based on the GICS standard. Our sector "
     "indicators span from internal breadth measures to sector analysis derived from custom "
     "Quenlor rankings."},
    {119,
     "Organizational Workspace\nWe track 146 groups based on the GICS standard. Our group "
     "indicators span from internal breadth measures to group analysis derived from custom Quenlor "
     "rankings."},
    {120,
     "Organizational Workspace\nPairs trading presents a long/short combination of stocks or "
     "groupings of stocks and depicts them as a single entity. This pair can be analyzed using "
     "standard and custom indicators such as momentum and seasonality."},
    {121,
     "Realtime Workspace\nThis is a collection of strategies and indicators especially designed "
     "for the intraday futures trader."},
    {122,
     "Realtime Workspace\nThis intraday trading workspace is a detailed examination of tick "
     "activity including the MACD of the ticks on a 5 and 1 minute basis combined with the QBB "
     "indicator."},
    {123,
     "Indicator Workspace\nThe QBB (Quenlor Big Barf) indicator tracks momentum of the CBOE "
     "volatility index relative to the S&P 100 index."},
    {124,
     "This is an individual template of indicators based upon quarterly data and the top line tab "
     "you have selected."},
    {125,
     "This is an individual template of indicators based upon monthly data and the top line tab "
     "you have selected."},
    {126,
     "This is an individual template of indicators based upon weekly data and the top line tab you "
     "have selected."},
    {127,
     "This is an individual template of indicators based upon daily data and the top line tab you "
     "have selected."},
    {131,
     "This is an individual template of indicators based upon intraday data and the top line tab "
     "you have selected."},
    {132, "This displays the chart view."},
    {133, "This displays the full-screen report view."},
    {134, "This displays the Panels view."},
};

}  // namespace

void AddPanelResources(platform::ui::ResourceTable& table) {
    for (const TipText& tip : kTipTexts) table.AddString(tip.id, tip.text);
    // The flags are bandAtBottom, then highlight. Both pictures of a pair come from the same
    // function with the same size and slant, so the highlight's outline falls exactly on the edge
    // of its normal tab. A change of shape belongs in that function, not in one of the two calls.
    table.AddBitmap(kBitmapKindTab, HorizontalTab(true, false));
    table.AddBitmap(kBitmapKindTabHighlight, HorizontalTab(true, true));
    table.AddBitmap(kBitmapIntervalTab, HorizontalTab(false, false));
    table.AddBitmap(kBitmapIntervalTabHighlight, HorizontalTab(false, true));
    table.AddBitmap(kBitmapModeTab, VerticalTab(false));
    table.AddBitmap(kBitmapModeTabHighlight, VerticalTab(true));
}
