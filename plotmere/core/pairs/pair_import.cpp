/*
 * Turns the text of an import file into pair definitions, one line at a time. Each line is cut to
 * its limit, split at commas, trimmed and upper-cased; a line lacking either field adds nothing.
 * The results keep the order of the lines, repeats included, and are left marked modified.
 */
#include "plotmere/core/pairs/pair_import.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr size_t kLineLength = 256;

// '\r' counts as blank, so a file with CRLF line ends leaves none on the second symbol.
constexpr std::string_view kBlanks = " \t\r\n";

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    // toupper is undefined for negative values, hence the unsigned char.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// The line's first two comma-separated fields; fields after them are ignored.
bool SplitFields(std::string_view line, std::string_view& a, std::string_view& b) {
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) return false;
    a = Trimmed(line.substr(0, comma));
    const std::string_view rest = line.substr(comma + 1);
    b = Trimmed(rest.substr(0, rest.find(',')));
    return !a.empty() && !b.empty();
}

}  // namespace

std::vector<CPairSeries> ParseImportedPairs(std::string_view text, const std::string& group) {
    std::vector<CPairSeries> pairs;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        // A longer line is cut, not read on as further lines.
        const std::string_view line = text.substr(0, std::min(end, kLineLength));
        // Steps past the whole line, not the cut one; the clamp covers a last line without '\n'.
        text.remove_prefix(std::min(end + 1, text.size()));
        std::string_view a, b;
        if (!SplitFields(line, a, b)) continue;
        CPairSeries pair;
        pair.longLegs.push_back({Upper(a), 1.0});
        pair.shortLegs.push_back({Upper(b), 1.0});
        pair.name = "#" + pair.longLegs[0].symbol + "-" + pair.shortLegs[0].symbol;
        pair.group = group;
        pairs.push_back(std::move(pair));
    }
    return pairs;
}
