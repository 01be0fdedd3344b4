#pragma once

#include <optional>
#include <string_view>

namespace enable {

// The value of a date literal's text between its '#' marks, read the same in every locale:
// a date "m/d/yyyy", "m-d-yyyy" or "yyyy-m-d" (also with '/'; two-digit years mean 1930 to
// 2029), a time "h:mm", "h:mm:ss" or "h AM" (with AM or PM in any case after hours 1 to 12), or
// a date and a time separated by blanks. A time alone is a time on 1899-12-30 (value below 1).
// Nothing for any other text or a day that doesn't exist.
std::optional<double> ParseDateLiteral(std::string_view text);

}  // namespace enable
