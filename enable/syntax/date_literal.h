#pragma once

#include <optional>
#include <string_view>

namespace enable {

// The value of a date literal's text between its '#' marks, read the same in every locale and
// as conversions of text to a date read it (values/date_text.h), except that a literal never
// depends on the day it is compiled: "#1/5#" and "#Jan 5#" have no year and no value.
std::optional<double> ParseDateLiteral(std::string_view text);

}  // namespace enable
