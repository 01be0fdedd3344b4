/*
 * Turns the text of a symbol list into grid rows. The text is cut at line ends, and ParseLine adds
 * at most one leg for each piece, keeping file order and duplicates.
 */
#include "plotmere/dialogs/pairs/imported_legs.h"

#include <cctype>

#include "plotmere/core/format/number_parse.h"
#include "plotmere/dialogs/pairs/weight_text.h"

namespace {

bool IsAlnum(char c) {
    // The cast matters: a negative char passed to isalnum is undefined behaviour.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string WeightOf(std::string_view field) {
    const double weight = ParseNumber(field);
    return WeightText(weight == 0.0 ? 1.0 : weight);
}

// "ibm ,2,x;" loses the ';', then gives symbol "IBM" and weight "2"; what follows the second comma
// is ignored.
void ParseLine(std::string_view line, std::vector<ImportedLeg>& legs) {
    while (!line.empty() && !IsAlnum(line.back())) line.remove_suffix(1);
    if (line.empty() || std::isalpha(static_cast<unsigned char>(line.front())) == 0) return;
    const size_t comma = line.find(',');
    // Without a comma, substr takes the whole line as the symbol.
    std::string symbol(TrimBlanks(line.substr(0, comma)));
    for (char& c : symbol) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string_view weight;
    if (comma != std::string_view::npos) {
        weight = line.substr(comma + 1);
        weight = weight.substr(0, weight.find(','));
    }
    legs.push_back({std::move(symbol), WeightOf(weight)});
}

}  // namespace

std::vector<ImportedLeg> ParseImportedLegs(std::string_view text) {
    std::vector<ImportedLeg> legs;
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        ParseLine(text.substr(0, end), legs);
        if (end == std::string_view::npos) break;
        // Only one character is removed, so CR LF leaves an empty line between them, which
        // ParseLine skips.
        text.remove_prefix(end + 1);
    }
    return legs;
}
