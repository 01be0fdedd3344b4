#pragma once

#include <string>
#include <string_view>
#include <vector>

// The symbols of a plain symbol-list text (the custom auto-print list, its
// imports): one a line, each line (ended by CR, LF or the end, however long)
// cut at its first space, so "ABC 12" gives ABC. Empty lines give empty
// entries, in their places.
std::vector<std::string> SymbolLines(std::string_view text);

// The text of the symbols, each followed by a line feed; empty ones left out.
std::string SymbolListText(const std::vector<std::string>& symbols);
