/*
 * Cuts pasted text and symbol lists into symbols and quotes fields for CSV output, as pure
 * functions that share no state. TextLines returns views into the caller's buffer, which must
 * outlive them; the other functions return copies.
 */
#include "plotmere/windows/sheet/symbol_text.h"

#include <cctype>

namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";

}  // namespace

std::vector<std::string> SplitSymbolText(std::string_view text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // "A,,B" gives "A" and "B", as the piece between the commas has end equal to start. At start
    // == size the last piece is empty too, and start then passes size, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n,", start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::string SymbolOfListLine(std::string_view line) {
    line = line.substr(0, line.find_first_of(",\t-:;"));
    const size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    line = line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
    std::string symbol(line);
    // Through unsigned char, because toupper is undefined for the negative values a plain char can
    // hold.
    for (char& c : symbol) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return symbol;
}

std::vector<std::string_view> TextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = next;
    }
    return lines;
}

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}
