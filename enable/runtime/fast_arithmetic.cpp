#include "enable/runtime/fast_arithmetic.h"

#include <cmath>
#include <cstdint>

#include "enable/values/coercion.h"
#include "enable/values/operators.h"

namespace enable {

namespace {

constexpr std::uint16_t kInteger = RawTypeOf(VarType::Integer);
constexpr std::uint16_t kLong = RawTypeOf(VarType::Long);
constexpr std::uint16_t kDouble = RawTypeOf(VarType::Double);

bool IsWhole(std::uint16_t type) {
    return type == kInteger || type == kLong;
}

std::int64_t WholeOf(const Variant& v) {
    return v.RawType() == kInteger ? v.AsInteger() : v.AsLong();
}

double RealOf(const Variant& v) {
    return v.RawType() == kDouble ? v.AsDouble() : static_cast<double>(WholeOf(v));
}

template <class T>
bool Comparison(BinaryOperator op, T x, T y, Variant& out) {
    switch (op) {
        case BinaryOperator::Equal:
            out = Variant::Boolean(x == y);
            return true;
        case BinaryOperator::NotEqual:
            out = Variant::Boolean(x != y);
            return true;
        case BinaryOperator::Less:
            out = Variant::Boolean(x < y);
            return true;
        case BinaryOperator::LessEqual:
            out = Variant::Boolean(x <= y);
            return true;
        case BinaryOperator::Greater:
            out = Variant::Boolean(x > y);
            return true;
        case BinaryOperator::GreaterEqual:
            out = Variant::Boolean(x >= y);
            return true;
        default:
            return false;
    }
}

// A whole result in the narrowest of Integer (when both sides were), Long, then Double.
Variant Whole(std::int64_t value, bool integers) {
    if (integers && value >= INT16_MIN && value <= INT16_MAX)
        return Variant::Integer(static_cast<std::int16_t>(value));
    if (value >= INT32_MIN && value <= INT32_MAX)
        return Variant::Long(static_cast<std::int32_t>(value));
    return Variant::Double(static_cast<double>(value));
}

}  // namespace

bool FastBinary(BinaryOperator op, const Variant& a, const Variant& b, Variant& out) {
    const std::uint16_t ta = a.RawType();
    const std::uint16_t tb = b.RawType();
    if (IsWhole(ta) && IsWhole(tb)) {
        const std::int64_t x = WholeOf(a);
        const std::int64_t y = WholeOf(b);
        const bool integers = ta == kInteger && tb == kInteger;
        switch (op) {
            case BinaryOperator::Add:
                out = Whole(x + y, integers);
                return true;
            case BinaryOperator::Subtract:
                out = Whole(x - y, integers);
                return true;
            case BinaryOperator::Multiply:
                out = Whole(x * y, integers);
                return true;
            case BinaryOperator::Divide:
                if (y == 0) return false;
                out = Variant::Double(static_cast<double>(x) / static_cast<double>(y));
                return true;
            default:
                return Comparison(op, x, y, out);
        }
    }
    const bool realA = ta == kDouble || IsWhole(ta);
    const bool realB = tb == kDouble || IsWhole(tb);
    if (!realA || !realB) return false;
    const double x = RealOf(a);
    const double y = RealOf(b);
    double r = 0;
    switch (op) {
        case BinaryOperator::Add:
            r = x + y;
            break;
        case BinaryOperator::Subtract:
            r = x - y;
            break;
        case BinaryOperator::Multiply:
            r = x * y;
            break;
        case BinaryOperator::Divide:
            if (y == 0) return false;
            r = x / y;
            break;
        default:
            return Comparison(op, x, y, out);
    }
    if (!std::isfinite(r)) return false;
    out = Variant::Double(r);
    return true;
}

ErrorCode ForContinues(const Variant& counter, const Variant& end, const Variant& step, bool& more) {
    const BinaryOperator op =
        NumberOf(step) >= 0 ? BinaryOperator::LessEqual : BinaryOperator::GreaterEqual;
    Variant result;
    if (!FastBinary(op, counter, end, result)) {
        if (const ErrorCode e = Compare(op, counter, end, result); e != ErrorCode::None) return e;
    }
    more = result.RawType() == RawTypeOf(VarType::Boolean) && result.AsBoolean();
    return ErrorCode::None;
}

}  // namespace enable
