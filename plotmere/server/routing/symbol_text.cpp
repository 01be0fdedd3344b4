#include "plotmere/server/routing/symbol_text.h"

#include <algorithm>

bool HasBadSymbolChars(std::string_view symbol) {
    return std::any_of(symbol.begin(), symbol.end(), [](char c) {
        return c == '\'' || c == '"' || c == ',' || c == '\\' ||
               static_cast<unsigned char>(c) < 0x20;
    });
}

std::string WithoutIndexMarks(std::string_view symbol) {
    constexpr std::string_view kMark = "_IDX";
    std::string result;
    result.reserve(symbol.size());
    for (;;) {
        const size_t mark = symbol.find(kMark);
        result += symbol.substr(0, mark);
        if (mark == std::string_view::npos) return result;
        symbol.remove_prefix(mark + kMark.size());
    }
}
