#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "enable/builtins/builtins.h"
#include "enable/values/variant.h"

namespace enable::testing {

// A value as "Type text" ("Integer 2", "String 'ab'", "Null", "Boolean True",
// "String(0 To 1) ['a', 'b']"), so tables state type and value together.
std::string Show(const Variant& value);

// Evaluates an expression of literals, operators and built-in calls, as a compiled script
// would (a left-out argument passes Missing): its value shown as Show does, or "Error n" for
// the runtime error it ends in, or "Syntax: message" when it doesn't parse.
std::string Evaluate(std::string_view expression, BuiltinContext& context);
std::string Evaluate(std::string_view expression);

}  // namespace enable::testing

namespace enable {

inline void PrintTo(const Variant& value, std::ostream* out) {
    *out << testing::Show(value);
}

}  // namespace enable
