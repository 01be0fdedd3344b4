/*
 * Decides whether a For loop goes on by trying the inline comparison first and the general Compare
 * for operands that one declines.
 */
#include "enable/runtime/fast_arithmetic.h"

#include <cmath>
#include <cstdint>

#include "enable/values/coercion.h"
#include "enable/values/operators.h"

namespace enable {

ErrorCode ForContinues(const Variant& counter, const Variant& end, const Variant& step,
                       bool& more) {
    const BinaryOperator op =
        NumberOf(step) >= 0 ? BinaryOperator::LessEqual : BinaryOperator::GreaterEqual;
    Variant result;
    if (!FastBinary(op, counter, end, result)) {
        if (const ErrorCode e = Compare(op, counter, end, result); e != ErrorCode::None) return e;
    }
    // A result that is not a Boolean ends the loop without an error.
    more = result.RawType() == RawTypeOf(VarType::Boolean) && result.AsBoolean();
    return ErrorCode::None;
}

}  // namespace enable
