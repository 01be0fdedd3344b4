#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "enable/syntax/expressions.h"
#include "enable/values/error_code.h"
#include "enable/values/variant.h"

namespace enable {

// Puts a value in place of another: what assignment does, without its swap, so the machine's
// hottest stores stay inline.
inline void Replace(Variant& slot, Variant&& value) {
    std::destroy_at(&slot);
    std::construct_at(&slot, std::move(value));
}

namespace fast_detail {

constexpr std::uint16_t kInteger = RawTypeOf(VarType::Integer);
constexpr std::uint16_t kLong = RawTypeOf(VarType::Long);
constexpr std::uint16_t kDouble = RawTypeOf(VarType::Double);

inline bool IsWhole(std::uint16_t type) {
    return type == kInteger || type == kLong;
}

inline std::int64_t WholeOf(const Variant& v) {
    return v.RawType() == kInteger ? v.AsInteger() : v.AsLong();
}

inline double RealOf(const Variant& v) {
    return v.RawType() == kDouble ? v.AsDouble() : static_cast<double>(WholeOf(v));
}

template <class T>
inline bool Comparison(BinaryOperator op, T x, T y, Variant& out) {
    switch (op) {
        case BinaryOperator::Equal:
            Replace(out, Variant::Boolean(x == y));
            return true;
        case BinaryOperator::NotEqual:
            Replace(out, Variant::Boolean(x != y));
            return true;
        case BinaryOperator::Less:
            Replace(out, Variant::Boolean(x < y));
            return true;
        case BinaryOperator::LessEqual:
            Replace(out, Variant::Boolean(x <= y));
            return true;
        case BinaryOperator::Greater:
            Replace(out, Variant::Boolean(x > y));
            return true;
        case BinaryOperator::GreaterEqual:
            Replace(out, Variant::Boolean(x >= y));
            return true;
        default:
            return false;
    }
}

template <class T>
inline bool Compared(BinaryOperator op, T x, T y, bool& truth) {
    switch (op) {
        case BinaryOperator::Equal:
            truth = x == y;
            return true;
        case BinaryOperator::NotEqual:
            truth = x != y;
            return true;
        case BinaryOperator::Less:
            truth = x < y;
            return true;
        case BinaryOperator::LessEqual:
            truth = x <= y;
            return true;
        case BinaryOperator::Greater:
            truth = x > y;
            return true;
        case BinaryOperator::GreaterEqual:
            truth = x >= y;
            return true;
        default:
            return false;
    }
}

// A whole result in the narrowest of Integer (when both sides were), Long, then Double.
inline Variant Whole(std::int64_t value, bool integers) {
    if (integers && value >= INT16_MIN && value <= INT16_MAX)
        return Variant::Integer(static_cast<std::int16_t>(value));
    if (value >= INT32_MIN && value <= INT32_MAX)
        return Variant::Long(static_cast<std::int32_t>(value));
    return Variant::Double(static_cast<double>(value));
}

}  // namespace fast_detail

// Arithmetic and comparison of Integer, Long and Double values, inline for the machine's loops:
// the same results as the general operators (operators.h). False, with out untouched, for any
// other operands, operator or a result the general rules must give (an overflow, a division by
// zero), which the caller then leaves to them.
[[gnu::always_inline]] inline bool FastBinary(BinaryOperator op, const Variant& a, const Variant& b,
                                              Variant& out) {
    using namespace fast_detail;
    const std::uint16_t ta = a.RawType();
    const std::uint16_t tb = b.RawType();
    if (IsWhole(ta) && IsWhole(tb)) {
        const std::int64_t x = WholeOf(a);
        const std::int64_t y = WholeOf(b);
        const bool integers = ta == kInteger && tb == kInteger;
        switch (op) {
            case BinaryOperator::Add:
                Replace(out, Whole(x + y, integers));
                return true;
            case BinaryOperator::Subtract:
                Replace(out, Whole(x - y, integers));
                return true;
            case BinaryOperator::Multiply:
                Replace(out, Whole(x * y, integers));
                return true;
            case BinaryOperator::Divide:
                if (y == 0) return false;
                Replace(out, Variant::Double(static_cast<double>(x) / static_cast<double>(y)));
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
    Replace(out, Variant::Double(r));
    return true;
}

// A comparison of two Integer, Long or Double values, as the general operators make it, for a
// conditional jump: false, with truth untouched, for any other operands or operator.
[[gnu::always_inline]] inline bool FastCompare(BinaryOperator op, const Variant& a,
                                               const Variant& b, bool& truth) {
    using namespace fast_detail;
    const std::uint16_t ta = a.RawType();
    const std::uint16_t tb = b.RawType();
    if (IsWhole(ta) && IsWhole(tb)) return Compared(op, WholeOf(a), WholeOf(b), truth);
    if ((ta != kDouble && !IsWhole(ta)) || (tb != kDouble && !IsWhole(tb))) return false;
    return Compared(op, RealOf(a), RealOf(b), truth);
}

// Whether a For loop goes on: counter <= end for a step of 0 or more, counter >= end for a
// negative one.
ErrorCode ForContinues(const Variant& counter, const Variant& end, const Variant& step, bool& more);

}  // namespace enable
