#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ui/gdi/color_ref.h"

namespace dialogs {

struct NamedColor {
    std::string_view name;
    platform::ui::COLORREF color;
};

// The colour combo's table in list order; the last row is "Transparent".
std::span<const NamedColor> NamedColors();

// The table's name of the colour, "Custom" for any other value.
std::string_view ColorName(platform::ui::COLORREF color);

// Black text over light backgrounds, white over dark ones.
platform::ui::COLORREF ContrastTextColor(platform::ui::COLORREF color);

}  // namespace dialogs
