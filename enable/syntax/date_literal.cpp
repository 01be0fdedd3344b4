/*
 * Reads date literals through the general date reader, giving it no current day.
 */
#include "enable/syntax/date_literal.h"

#include "enable/values/date_text.h"

namespace enable {

std::optional<double> ParseDateLiteral(std::string_view text) {
    return ParseDateText(text, std::nullopt);
}

}  // namespace enable
