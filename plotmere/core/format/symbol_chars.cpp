/*
 * Tests a symbol's bytes first, then its length, from which a leading '#' exempts it.
 */
#include "plotmere/core/format/symbol_chars.h"

#include <algorithm>

bool HasBadSymbolChars(std::string_view symbol) {
    return std::any_of(symbol.begin(), symbol.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would count as control characters where char is
        // signed.
        return c == '\'' || c == '"' || c == ',' || c == '\\' ||
               static_cast<unsigned char>(c) < 0x20;
    });
}

bool IsRefusedSymbol(std::string_view symbol) {
    if (HasBadSymbolChars(symbol)) return true;
    const bool pair = !symbol.empty() && symbol.front() == '#';
    return !pair && symbol.size() > kMostSymbolChars;
}
