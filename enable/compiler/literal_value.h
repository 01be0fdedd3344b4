#pragma once

#include "enable/syntax/expressions.h"
#include "enable/values/variant.h"

namespace enable {

// The value a literal stands for, in the literal's own type. The compiler's constants and the
// tests' expression evaluator both read literals through this.
Variant LiteralValue(const LiteralExpression& literal);

}  // namespace enable
