/*
 * Turns list text into symbols: ParseListFile reads a list file into a name and symbols, and
 * ImportedListText rewrites foreign text into the form ParseListFile expects. Both walk the text
 * through ForEachLine and keep no state between calls.
 */
#include "plotmere/server/lists/list_files.h"

#include <cctype>

namespace {

bool IsAlnum(char c) {
    // isalnum is undefined for negative values, which a plain char above 127 can be, hence the
    // cast.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string Upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Calls `line` for every line of the text, without its '\n'.
template <typename Line>
void ForEachLine(std::string_view text, const Line& line) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        line(text.substr(0, end));
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

ListFileContents ParseListFile(std::string_view text) {
    ListFileContents contents;
    bool first = true;
    ForEachLine(text, [&](std::string_view line) {
        if (first) {
            first = false;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            contents.name = std::string(line);
            return;
        }
        while (!line.empty() && !IsAlnum(line.back())) line.remove_suffix(1);
        // Leading blanks are not trimmed, so " ibm" is dropped, while "ibm, \r" has lost its tail
        // by now and gives IBM.
        if (!line.empty() && std::isalpha(static_cast<unsigned char>(line.front())))
            contents.symbols.push_back(Upper(line));
    });
    return contents;
}

std::string ImportedListText(std::string_view name, std::string_view source) {
    std::string text(name);
    text += '\n';
    ForEachLine(source, [&](std::string_view line) {
        // Without a separator find_first_of gives npos and the whole line stays; "brk-b,12" is cut
        // to "brk".
        line = line.substr(0, line.find_first_of(",\t-:;"));
        while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
        while (!line.empty() && IsSpace(line.back())) line.remove_suffix(1);
        if (line.empty()) return;
        text += Upper(line);
        text += '\n';
    });
    return text;
}
