#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace enable::testing {

// Lengths of the text's lines, split at LF, CRLF and a lone CR as the lexer does: positions the
// lexer and parser report can be checked against the text they came from.
inline std::vector<int> LineLengths(std::string_view text) {
    std::vector<int> lengths{0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lengths.push_back(0);
        } else {
            ++lengths.back();
        }
    }
    return lengths;
}

}  // namespace enable::testing
