#pragma once

#include <string_view>

// The fixed text every script study and script column session gets before the user's text: the
// two host functions, the constants scripts name (intervals, INVALID, markers, pens, colours,
// display types, average methods, quote fields) and the two globals the host sets, CURRENTBAR and
// INTERVAL. 162 lines of 3,934 characters, each ending in a line feed; the spacing is part of the
// text (blanks around '=' only in the interval, INVALID and YESNO lines).
std::string_view ScriptPrelude();

// The text of every new script study and script column.
inline constexpr std::string_view kDefaultScriptText =
    "Sub Initialize()\n\nEnd Sub\n\nSub Calculate()\n\nEnd Sub\n";
