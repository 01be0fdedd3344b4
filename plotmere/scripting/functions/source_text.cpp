/*
 * Reads the texts by which scripts name a source and an interval. The parts stay views into the
 * caller's text until Named copies the ones that are kept.
 */
#include "plotmere/scripting/functions/source_text.h"

#include <charconv>
#include <optional>
#include <vector>

#include "plotmere/core/series/bar_interval.h"

namespace {

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A part that names the host's own: "*" or nothing.
std::string Named(std::string_view part) {
    part = Trimmed(part);
    return part == "*" ? std::string() : std::string(part);
}

}  // namespace

SourceText ParseSourceText(std::string_view text, bool withField) {
    SourceText parsed;
    if (text.find(',') == std::string_view::npos) {
        if (withField) parsed.field = Named(text);
        return parsed;
    }
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        // For the last part comma is npos, and the huge count that results makes substr stop at
        // the text's end.
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    parsed.symbol = Named(parts[0]);
    // There was a comma, so at least two parts exist, even for ",".
    parsed.interval = ParseScriptInterval(parts[1]);
    if (withField && parts.size() > 2) parsed.field = Named(parts[2]);
    return parsed;
}

int32_t ParseScriptInterval(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) return 0;
    // Only the first character is tested, so "Weekly" reads as "W".
    if (const std::optional<int32_t> named = ParseIntervalLetter(text[0])) return *named;
    // from_chars takes a minus sign but no plus, so "+60" would fail without this.
    if (text[0] == '+') text.remove_prefix(1);
    int32_t value = 0;
    // As a plain number reading takes it: the leading digits, whatever follows.
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) return 0;
    // With named codes from -1 to -6, -3 is kept and -7 becomes 0.
    return value > 0 || (value >= kIntervalDaily2 && value <= kIntervalDaily) ? value : 0;
}
