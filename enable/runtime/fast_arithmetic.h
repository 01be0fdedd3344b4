#pragma once

#include "enable/syntax/expressions.h"
#include "enable/values/error_code.h"
#include "enable/values/variant.h"

namespace enable {

// Arithmetic and comparison of Integer, Long and Double values, inline for the machine's loops:
// the same results as the general operators (operators.h). False, with out untouched, for any
// other operands, operator or a result the general rules must give (an overflow, a division by
// zero), which the caller then leaves to them.
bool FastBinary(BinaryOperator op, const Variant& a, const Variant& b, Variant& out);

// Whether a For loop goes on: counter <= end for a step of 0 or more, counter >= end for a
// negative one.
ErrorCode ForContinues(const Variant& counter, const Variant& end, const Variant& step, bool& more);

}  // namespace enable
