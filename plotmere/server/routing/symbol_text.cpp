/*
 * Copies the text between the "_IDX" marks in one forward pass; text joined across a removed mark
 * isn't searched again, so "_ID_IDXX" gives "_IDX".
 */
#include "plotmere/server/routing/symbol_text.h"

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
