/*
 * Converts between a symbol list and its text form, one symbol a line. Reading keeps empty lines
 * as empty strings, while writing leaves them out.
 */
#include "plotmere/dialogs/printing/symbol_lines.h"

std::vector<std::string> SymbolLines(std::string_view text) {
    std::vector<std::string> symbols;
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        // "IBM 100" gives "IBM"; a line that starts with a space gives an empty symbol, which is
        // left for the caller to drop.
        symbols.emplace_back(line.substr(0, line.find(' ')));
        if (end == std::string_view::npos) break;
        // A CR LF pair ends one line, not two.
        const bool pair = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (pair ? 2 : 1));
    }
    return symbols;
}

std::string SymbolListText(const std::vector<std::string>& symbols) {
    std::string text;
    for (const std::string& symbol : symbols) {
        if (!symbol.empty()) text += symbol + '\n';
    }
    return text;
}
