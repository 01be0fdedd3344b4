/*
 * Holds a fixed table of named colours, hands it out whole, and searches it to turn a colour value
 * back into a name. Both uses read the same rows, so a row added or renamed here changes the list
 * and the lookup together. The choice of a text colour does not consult the table; it works from
 * the red, green and blue parts alone. The data is constant, so no call depends on an earlier one.
 */
#include "plotmere/dialogs/controls/named_colors.h"

#include <array>

namespace dialogs {
namespace {

using platform::ui::COLORREF;
using platform::ui::MakeRgb;

// The size must equal the number of rows: a surplus row does not compile, while a missing one
// leaves an unnamed entry of value 0 at the end. The percentage rows give each component the
// remaining share of 255, cut to a whole number: 90%Black keeps 10%, 25.5, stored as 25, and
// 70%Black keeps 30%, 76.5, stored as 76.
constexpr std::array<NamedColor, 108> kNamedColors{{
    {"Black", MakeRgb(0, 0, 0)},
    {"Blue", MakeRgb(0, 0, 255)},
    {"Cyan", MakeRgb(0, 255, 255)},
    {"Green", MakeRgb(0, 255, 0)},
    {"Yellow", MakeRgb(255, 255, 0)},
    {"Red", MakeRgb(255, 0, 0)},
    {"Magenta", MakeRgb(255, 0, 255)},
    {"Dark Gray", MakeRgb(128, 128, 128)},
    {"Light Gray", MakeRgb(192, 192, 192)},
    {"Dark Blue", MakeRgb(0, 0, 128)},
    {"Dark Cyan", MakeRgb(0, 128, 128)},
    {"Dark Green", MakeRgb(0, 128, 0)},
    {"Dark Yellow", MakeRgb(128, 128, 0)},
    {"Dark Red", MakeRgb(128, 0, 0)},
    {"Dark Magenta", MakeRgb(128, 0, 128)},
    {"Purple", MakeRgb(153, 0, 204)},
    {"Orange", MakeRgb(255, 102, 0)},
    {"Pink", MakeRgb(255, 153, 204)},
    {"Dark Brown", MakeRgb(102, 51, 51)},
    {"White", MakeRgb(255, 255, 255)},
    {"Powder Blue", MakeRgb(204, 204, 255)},
    {"Pastel Blue", MakeRgb(153, 153, 255)},
    {"Baby Blue", MakeRgb(102, 153, 255)},
    {"Electric Blue", MakeRgb(102, 102, 255)},
    {"Twilight Blue", MakeRgb(102, 102, 204)},
    {"Navy Blue", MakeRgb(0, 51, 153)},
    {"Deep Navy Blue", MakeRgb(0, 0, 102)},
    {"Desert Blue", MakeRgb(51, 102, 153)},
    {"Sky Blue", MakeRgb(0, 204, 255)},
    {"Ice Blue", MakeRgb(153, 255, 255)},
    {"Light Bluegreen", MakeRgb(153, 204, 204)},
    {"Ocean Green", MakeRgb(102, 153, 153)},
    {"Moss Green", MakeRgb(51, 102, 102)},
    {"Deep Green", MakeRgb(0, 51, 51)},
    {"Forest Green", MakeRgb(0, 102, 51)},
    {"Grass Green", MakeRgb(0, 153, 51)},
    {"Kentucky Green", MakeRgb(51, 153, 102)},
    {"Light Green", MakeRgb(51, 204, 102)},
    {"Spring Green", MakeRgb(51, 204, 51)},
    {"Turquoise", MakeRgb(102, 255, 204)},
    {"Sea Green", MakeRgb(51, 204, 153)},
    {"Faded Green", MakeRgb(153, 204, 153)},
    {"Ghost Green", MakeRgb(204, 255, 204)},
    {"Mint Green", MakeRgb(153, 255, 153)},
    {"Army Green", MakeRgb(102, 153, 102)},
    {"Avocado Green", MakeRgb(102, 153, 51)},
    {"Martian Green", MakeRgb(153, 204, 51)},
    {"Dull Green", MakeRgb(153, 204, 102)},
    {"Chartreuse", MakeRgb(153, 255, 0)},
    {"Moon Green", MakeRgb(204, 255, 102)},
    {"Murky Green", MakeRgb(51, 51, 0)},
    {"Olive Drab", MakeRgb(102, 102, 51)},
    {"Khaki", MakeRgb(153, 153, 102)},
    {"Olive", MakeRgb(153, 153, 51)},
    {"Banana Yellow", MakeRgb(204, 204, 51)},
    {"Light Yellow", MakeRgb(255, 255, 102)},
    {"Chalk", MakeRgb(255, 255, 153)},
    {"Pale Yellow", MakeRgb(255, 255, 204)},
    {"Brown", MakeRgb(153, 102, 51)},
    {"Red Brown", MakeRgb(204, 102, 51)},
    {"Gold", MakeRgb(204, 153, 51)},
    {"Autumn Orange", MakeRgb(255, 102, 51)},
    {"Light Orange", MakeRgb(255, 153, 51)},
    {"Peach", MakeRgb(255, 153, 102)},
    {"Deep Yellow", MakeRgb(255, 204, 0)},
    {"Sand", MakeRgb(255, 204, 153)},
    {"Walnut", MakeRgb(102, 51, 0)},
    {"Ruby Red", MakeRgb(153, 0, 0)},
    {"Brick Red", MakeRgb(204, 51, 0)},
    {"Tropical Pink", MakeRgb(255, 102, 102)},
    {"Soft Pink", MakeRgb(255, 153, 153)},
    {"Faded Pink", MakeRgb(255, 204, 204)},
    {"Crimson", MakeRgb(153, 51, 102)},
    {"Regal Red", MakeRgb(204, 51, 102)},
    {"Deep Rose", MakeRgb(204, 51, 153)},
    {"Neon Red", MakeRgb(255, 0, 102)},
    {"Deep Pink", MakeRgb(255, 102, 153)},
    {"Hot Pink", MakeRgb(255, 51, 153)},
    {"Dusty Rose", MakeRgb(204, 102, 153)},
    {"Plum", MakeRgb(102, 0, 102)},
    {"Deep Violet", MakeRgb(153, 0, 153)},
    {"Light Violet", MakeRgb(255, 153, 255)},
    {"Violet", MakeRgb(204, 102, 204)},
    {"Dusty Plum", MakeRgb(153, 102, 153)},
    {"Pale Purple", MakeRgb(204, 153, 204)},
    {"Majestic Purple", MakeRgb(153, 51, 204)},
    {"Neon Purple", MakeRgb(204, 51, 255)},
    {"Light Purple", MakeRgb(204, 102, 255)},
    {"Twilight Violet", MakeRgb(153, 102, 204)},
    {"Easter Purple", MakeRgb(204, 153, 255)},
    {"Deep Purple", MakeRgb(51, 0, 102)},
    {"Grape", MakeRgb(102, 51, 153)},
    {"Blue Violet", MakeRgb(153, 102, 255)},
    {"Blue Purple", MakeRgb(153, 0, 255)},
    {"Deep River", MakeRgb(102, 0, 204)},
    {"Deep Azure", MakeRgb(102, 51, 255)},
    {"Storm Blue", MakeRgb(51, 0, 153)},
    {"Deep Blue", MakeRgb(51, 0, 204)},
    {"90%Black", MakeRgb(25, 25, 25)},
    {"80%Black", MakeRgb(51, 51, 51)},
    {"70%Black", MakeRgb(76, 76, 76)},
    {"60%Black", MakeRgb(102, 102, 102)},
    {"50%Black", MakeRgb(127, 127, 127)},
    {"40%Black", MakeRgb(153, 153, 153)},
    {"30%Black", MakeRgb(178, 178, 178)},
    {"20%Black", MakeRgb(204, 204, 204)},
    {"10%Black", MakeRgb(229, 229, 229)},
    {"Transparent", platform::ui::kColorNone},
}};

}  // namespace

// The span refers to the static array and copies nothing, so it stays valid for the whole run.
std::span<const NamedColor> NamedColors() {
    return kNamedColors;
}

// Searches from the top and needs an exact match: (128, 128, 128) gives "Dark Gray", (127, 127,
// 127) gives "50%Black", and (126, 126, 126) falls through to "Custom". If two rows shared a
// value, the earlier name would win. The result views a string literal, so it can be kept without
// a copy.
std::string_view ColorName(COLORREF color) {
    for (const NamedColor& row : kNamedColors) {
        if (row.color == color) return row.name;
    }
    return "Custom";
}

COLORREF ContrastTextColor(COLORREF color) {
    // The weights add up to 1, so the sum stays on the 0 to 255 scale of the components. Green
    // counts most and blue least: pure green gives about 149.7, pure red 76.2 and pure blue 29.1.
    const double weighted = 0.299 * platform::ui::RedOf(color) +
                            0.587 * platform::ui::GreenOf(color) +
                            0.114 * platform::ui::BlueOf(color);
    // The limit is the middle of that scale, so pure green gets black text while pure red and pure
    // blue get white. Both results have three equal bytes, so the component order of a COLORREF
    // does not matter here.
    return weighted > 127 ? 0x000000 : 0xFFFFFF;
}

}  // namespace dialogs
