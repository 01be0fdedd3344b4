/*
 * Splits a leg's text at its first '*'; the symbol may come out empty, which AddParsedPair then
 * refuses.
 */
#include "plotmere/core/pairs/pair_series.h"

#include "plotmere/core/format/number_parse.h"

CPairLeg ParseLeg(std::string_view text) {
    const size_t star = text.find('*');
    if (star == std::string_view::npos) return {std::string(text), 1.0};
    const double weight = ParseNumber(text.substr(star + 1));
    return {std::string(text.substr(0, star)), weight == 0 ? 1.0 : weight};
}
