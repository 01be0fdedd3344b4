#include "enable/values/coercion.h"

#include <cfloat>
#include <cmath>
#include <optional>

#include "enable/text/cp1252.h"
#include "enable/values/date_text.h"
#include "enable/values/memory_account.h"
#include "enable/values/number_text.h"
#include "enable/values/ole_date.h"
#include "enable/values/variant_array.h"
#include "platform/base/wall_clock.h"

namespace enable {

namespace {

// 2^63 ten-thousandths: the first amount too large for the signed 64-bit integer that holds a
// Currency.
constexpr double kCurrencyLimit = 922337203685477.5808;

// A whole number in [low, high] from any value, rounded half to even.
ErrorCode ToWhole(const Variant& source, double low, double high, std::int64_t& out) {
    // An array's raw type carries the array flag, so it matches none of the scalar cases below and
    // ends in the default.
    const Variant& value = source.Deref();
    switch (value.RawType()) {
        case RawTypeOf(VarType::Empty):
            // Returns without the range check, as 0 lies in the range of each caller.
            out = 0;
            return ErrorCode::None;
        case RawTypeOf(VarType::Integer):
            out = value.AsInteger();
            break;
        case RawTypeOf(VarType::Long):
            out = value.AsLong();
            break;
        case RawTypeOf(VarType::Byte):
            out = value.AsByte();
            break;
        case RawTypeOf(VarType::Boolean):
            // True is -1, so it fits Integer and Long but is an Overflow for Byte, whose range
            // starts at 0.
            out = value.AsBoolean() ? -1 : 0;
            break;
        case RawTypeOf(VarType::Currency): {
            const std::int64_t amount = value.AsCurrency();
            // Works on the integer amount, so no precision is lost. Division truncates toward zero
            // and the rest keeps the sign: 2.5 is 25000, giving whole 2 and rest 5000, and stays 2
            // because 2 is even; 3.5 goes to 4 and -3.5 to -4. The direction comes from the rest
            // because whole may be 0, as for -0.7, which becomes -1.
            std::int64_t whole = amount / 10000;
            const std::int64_t rest = amount % 10000;
            const std::int64_t half = rest < 0 ? -rest : rest;
            if (half > 5000 || (half == 5000 && whole % 2 != 0)) whole += rest < 0 ? -1 : 1;
            out = whole;
            break;
        }
        case RawTypeOf(VarType::String): {
            Variant number;
            if (const ErrorCode e = ParseNumberText(value.AsString(), number);
                e != ErrorCode::None) {
                return e;
            }
            // The parsed number goes through the case of its own type, so text is rounded and
            // range-checked exactly as that number would be.
            return ToWhole(number, low, high, out);
        }
        case RawTypeOf(VarType::Single):
        case RawTypeOf(VarType::Double):
        case RawTypeOf(VarType::Date): {
            const double rounded = RoundHalfEven(NumberOf(value));
            // Rounding comes first, so 32767.4 fits an Integer while 32767.5 becomes 32768 and
            // overflows. The test is written as a negation so that NaN, which fails every
            // comparison, is refused as well; it must precede the cast, which is undefined for a
            // value outside the 64-bit range.
            if (!(rounded >= low && rounded <= high)) return ErrorCode::Overflow;
            out = static_cast<std::int64_t>(rounded);
            return ErrorCode::None;
        }
        default:
            return NoValueError(value);
    }
    // out already holds the value here even when it is refused, which is why the callers pass a
    // local and copy it only on success.
    if (out < low || out > high) return ErrorCode::Overflow;
    return ErrorCode::None;
}

// The amount of a double in ten-thousandths, from its 15 significant digits (as it shows) so
// that 922337203685477 and 0.00005 are the amounts written; the fifth decimal rounds half to
// even.
ErrorCode CurrencyFromDouble(double value, std::int64_t& out) {
    // 1.23456 has the digits 123456 and exponent 0, so kept is 5: units becomes 12345, the next
    // digit 6 rounds it up to 12346, and the amount is 1.2346.
    const DecimalDigits d = SignificantDigits(value);
    __int128 units = 0;
    const int kept = d.exponent + 1 + 4;  // digits down to the fourth decimal
    for (int i = 0; i < std::max(kept, 0); ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Places beyond the last digit count as 0, so 2 becomes 20000.
        units = units * 10 + (at < d.digits.size() ? d.digits[at] - '0' : 0);
    }
    // kept is 0 when the first digit is the fifth decimal: 0.00007 rounds up to 0.0001. When it is
    // negative the value is below 0.00001, too small to round up, and units stays 0.
    if (kept >= 0 && static_cast<std::size_t>(kept) < d.digits.size()) {
        const auto at = static_cast<std::size_t>(kept);
        const bool pastHalf =
            d.digits[at] > '5' ||
            (d.digits[at] == '5' && d.digits.find_first_not_of('0', at + 1) != std::string::npos);
        // An exact half goes to the even neighbour: 0.00015 leaves units 1 and becomes 0.0002,
        // while 0.00005 leaves units 0 and stays 0.
        const bool half = d.digits[at] == '5' && !pastHalf;
        if (pastHalf || (half && units % 2 != 0)) ++units;
    }
    // The caller's limit doesn't make this check needless: if the 15 digits of a value just below
    // it round up to 922337203685478, units is 9223372036854780000, past INT64_MAX but still held
    // by 128 bits.
    if (units > INT64_MAX) return ErrorCode::Overflow;
    out = static_cast<std::int64_t>(d.negative ? -units : units);
    return ErrorCode::None;
}

std::optional<int> CurrentYear() {
    return platform::LocalNow().year;
}

}  // namespace

// Expects a value already dereferenced, as the callers here pass it. Nothing is tested before
// objects in general so that it gets its own error.
ErrorCode NoValueError(const Variant& value) {
    if (value.IsNull()) return ErrorCode::InvalidUseOfNull;
    if (value.IsNothing()) return ErrorCode::ObjectNotSet;
    if (value.IsObject()) return ErrorCode::MemberNotSupported;
    return ErrorCode::TypeMismatch;
}

ErrorCode ToNumeric(const Variant& source, Variant& out) {
    const Variant& value = source.Deref();
    if (value.IsEmpty()) {
        out = Variant::Integer(0);
    } else if (value.RawType() == RawTypeOf(VarType::Boolean)) {
        // Handled ahead of the numeric types, because Boolean counts as one of them and would
        // otherwise go out unchanged instead of as an Integer.
        out = Variant::Integer(value.AsBoolean() ? -1 : 0);
    } else if (value.IsString()) {
        return ParseNumberText(value.AsString(), out);
    } else if (value.IsNull() || (!value.IsArray() && IsNumericType(value.Type()))) {
        out = value;
    } else {
        return NoValueError(value);
    }
    return ErrorCode::None;
}

// Neither follows references nor reports errors: a type that is no number gives 0, so callers must
// check the type first. Currency is divided by 10000, so 12345 gives 1.2345; amounts beyond 2^53
// ten-thousandths may lose their last digits in the double.
double NumberOf(const Variant& number) {
    switch (number.Type()) {
        case VarType::Integer:
            return number.AsInteger();
        case VarType::Long:
            return number.AsLong();
        case VarType::Single:
            return number.AsSingle();
        case VarType::Double:
            return number.AsDouble();
        case VarType::Currency:
            return static_cast<double>(number.AsCurrency()) / 10000.0;
        case VarType::Date:
            return number.AsDate();
        case VarType::Boolean:
            return number.AsBoolean() ? -1.0 : 0.0;
        case VarType::Byte:
            return number.AsByte();
        default:
            return 0;
    }
}

// Like ToLong and ToByte, narrows only after ToWhole has checked the range, so the cast can't
// change the value; on an error out keeps its old value.
ErrorCode ToInteger(const Variant& value, std::int16_t& out) {
    std::int64_t whole = 0;
    const ErrorCode e = ToWhole(value, INT16_MIN, INT16_MAX, whole);
    if (e == ErrorCode::None) out = static_cast<std::int16_t>(whole);
    return e;
}

ErrorCode ToLong(const Variant& value, std::int32_t& out) {
    std::int64_t whole = 0;
    const ErrorCode e = ToWhole(value, INT32_MIN, INT32_MAX, whole);
    if (e == ErrorCode::None) out = static_cast<std::int32_t>(whole);
    return e;
}

ErrorCode ToByte(const Variant& value, std::uint8_t& out) {
    std::int64_t whole = 0;
    const ErrorCode e = ToWhole(value, 0, 255, whole);
    if (e == ErrorCode::None) out = static_cast<std::uint8_t>(whole);
    return e;
}

ErrorCode ToColor(const Variant& value, std::uint32_t& out) {
    std::int64_t whole = 0;
    const ErrorCode e = ToWhole(value, INT32_MIN, UINT32_MAX, whole);
    // The cast wraps modulo 2^32, so -2147483648 and 2147483648 both give 0x80000000.
    if (e == ErrorCode::None) out = static_cast<std::uint32_t>(whole);
    return e;
}

ErrorCode ToDouble(const Variant& source, double& out) {
    const Variant& value = source.Deref();
    if (value.IsEmpty()) {
        out = 0;
        return ErrorCode::None;
    }
    if (value.IsString()) {
        Variant number;
        if (const ErrorCode e = ParseNumberText(value.AsString(), number); e != ErrorCode::None)
            return e;
        out = NumberOf(number);
        return ErrorCode::None;
    }
    // Arrays are ruled out before Type() is asked, since the type alone doesn't tell an array from
    // a single number.
    if (value.IsArray() || !IsNumericType(value.Type())) return NoValueError(value);
    out = NumberOf(value);
    return ErrorCode::None;
}

ErrorCode ToSingle(const Variant& value, float& out) {
    double real = 0;
    if (const ErrorCode e = ToDouble(value, real); e != ErrorCode::None) return e;
    const auto single = static_cast<float>(real);
    // Only a finite number that becomes infinite is an Overflow, such as 1E39; an infinity or NaN
    // that came in is passed on.
    if (!std::isfinite(single) && std::isfinite(real)) return ErrorCode::Overflow;
    out = single;
    return ErrorCode::None;
}

ErrorCode ToCurrency(const Variant& source, std::int64_t& out) {
    const Variant& value = source.Deref();
    // Copied as it is, because the way through a double would keep only 15 significant digits.
    if (value.RawType() == RawTypeOf(VarType::Currency)) {
        out = value.AsCurrency();
        return ErrorCode::None;
    }
    double real = 0;
    if (const ErrorCode e = ToDouble(value, real); e != ErrorCode::None) return e;
    // Bounds the value before its digits are gathered, which keeps the 128-bit sum small; the
    // negated test also turns NaN into an Overflow.
    if (!(std::fabs(real) < kCurrencyLimit)) return ErrorCode::Overflow;
    return CurrencyFromDouble(real, out);
}

ErrorCode ToDate(const Variant& source, double& out) {
    const Variant& value = source.Deref();
    if (value.IsString()) {
        // Only "m/d" and "Jan 5" need the year, so the clock is read for them alone.
        auto date = ParseDateText(value.AsString(), std::nullopt);
        // Text that is no date at all also gets this second try and fails it too. There is no
        // fallback to reading text as a number.
        if (!date) date = ParseDateText(value.AsString(), CurrentYear());
        if (!date) return ErrorCode::TypeMismatch;
        out = *date;
        return ErrorCode::None;
    }
    double real = 0;
    if (const ErrorCode e = ToDouble(value, real); e != ErrorCode::None) return e;
    // In an OLE date the fraction counts forward even before day 0, so -1.25 is 6:00 on day -1.
    // The range is therefore tested on the linear value, with the end excluded, while out gets the
    // date in its original form.
    const double linear = DateToLinear(real);
    if (!(linear >= kFirstDateValue && linear < kEndDateValue)) return ErrorCode::Overflow;
    out = real;
    return ErrorCode::None;
}

ErrorCode ToBoolean(const Variant& source, bool& out) {
    const Variant& value = source.Deref();
    if (value.IsString()) {
        std::string_view text = value.AsString();
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        if (EqualsNoCase(text, "True") || EqualsNoCase(text, "False")) {
            // Only the two words get here, and their lengths tell them apart: 4 for True, 5 for
            // False. Other text must read as a number, so "2" is True and "0" is False.
            out = text.size() == 4;
            return ErrorCode::None;
        }
    }
    double real = 0;
    if (const ErrorCode e = ToDouble(value, real); e != ErrorCode::None) return e;
    out = real != 0;
    return ErrorCode::None;
}

ErrorCode ToText(const Variant& source, std::string& out) {
    const Variant& value = source.Deref();
    switch (value.RawType()) {
        case RawTypeOf(VarType::Empty):
            out.clear();
            return ErrorCode::None;
        case RawTypeOf(VarType::String):
            out = value.AsString();
            // Copying a long string is work in proportion to its length, so it is charged by size.
            ChargeWork(out.size());
            return ErrorCode::None;
        case RawTypeOf(VarType::Integer):
        case RawTypeOf(VarType::Long):
        case RawTypeOf(VarType::Byte):
            // The detour through a double is exact, since each of these types has at most 32 bits.
            out = std::to_string(static_cast<std::int64_t>(NumberOf(value)));
            return ErrorCode::None;
        case RawTypeOf(VarType::Single):
            out = FormatSingle(value.AsSingle());
            return ErrorCode::None;
        case RawTypeOf(VarType::Double):
            out = FormatDouble(value.AsDouble());
            return ErrorCode::None;
        case RawTypeOf(VarType::Currency):
            out = FormatCurrency(value.AsCurrency());
            return ErrorCode::None;
        case RawTypeOf(VarType::Date):
            out = FormatDateText(value.AsDate());
            // An empty text means the date couldn't be written; out has been overwritten by then,
            // unlike in ToInteger and its siblings.
            return out.empty() ? ErrorCode::Overflow : ErrorCode::None;
        case RawTypeOf(VarType::Boolean):
            out = value.AsBoolean() ? "True" : "False";
            return ErrorCode::None;
        case RawTypeOf(VarType::Error):
            out = "Error ";
            out += std::to_string(value.AsError());
            return ErrorCode::None;
        default:
            return NoValueError(value);
    }
}

// Each conversion goes into a local first, so out is untouched on failure and may even be the
// source variable itself.
ErrorCode ChangeType(const Variant& source, VarType type, Variant& out) {
    const Variant& value = source.Deref();
    ErrorCode e = ErrorCode::None;
    switch (type) {
        case VarType::Variant:
            out = value;
            return ErrorCode::None;
        case VarType::Integer: {
            std::int16_t v = 0;
            if ((e = ToInteger(value, v)) == ErrorCode::None) out = Variant::Integer(v);
            return e;
        }
        case VarType::Long: {
            std::int32_t v = 0;
            if ((e = ToLong(value, v)) == ErrorCode::None) out = Variant::Long(v);
            return e;
        }
        case VarType::Byte: {
            std::uint8_t v = 0;
            if ((e = ToByte(value, v)) == ErrorCode::None) out = Variant::Byte(v);
            return e;
        }
        case VarType::Single: {
            float v = 0;
            if ((e = ToSingle(value, v)) == ErrorCode::None) out = Variant::Single(v);
            return e;
        }
        case VarType::Double: {
            double v = 0;
            if ((e = ToDouble(value, v)) == ErrorCode::None) out = Variant::Double(v);
            return e;
        }
        case VarType::Currency: {
            std::int64_t v = 0;
            if ((e = ToCurrency(value, v)) == ErrorCode::None) out = Variant::Currency(v);
            return e;
        }
        case VarType::Date: {
            double v = 0;
            if ((e = ToDate(value, v)) == ErrorCode::None) out = Variant::Date(v);
            return e;
        }
        case VarType::Boolean: {
            bool v = false;
            if ((e = ToBoolean(value, v)) == ErrorCode::None) out = Variant::Boolean(v);
            return e;
        }
        case VarType::String: {
            std::string v;
            if ((e = ToText(value, v)) == ErrorCode::None) out = Variant::String(std::move(v));
            return e;
        }
        // From here on nothing is converted: Object, Error, Null and Empty take only a value that
        // is already of that kind, and Void takes none.
        case VarType::Object:
            if (!value.IsObject()) return ErrorCode::TypeMismatch;
            out = value;
            return ErrorCode::None;
        case VarType::Error:
            if (!value.IsError()) return ErrorCode::TypeMismatch;
            out = value;
            return ErrorCode::None;
        case VarType::Null:
            if (!value.IsNull()) return ErrorCode::TypeMismatch;
            out = value;
            return ErrorCode::None;
        case VarType::Empty:
            if (!value.IsEmpty()) return ErrorCode::TypeMismatch;
            out = value;
            return ErrorCode::None;
        case VarType::Void:
            return ErrorCode::TypeMismatch;
    }
    // Reached only by a type value outside the cases above; without a default label, compilers can
    // warn when a new VarType has no case.
    return ErrorCode::TypeMismatch;
}

ErrorCode ChangeRawType(const Variant& source, std::uint16_t rawType, Variant& out) {
    const Variant& value = source.Deref();
    if ((rawType & kArrayFlag) == 0) {
        if (value.IsArray() && BaseType(rawType) != VarType::Variant)
            return ErrorCode::TypeMismatch;
        return ChangeType(value, BaseType(rawType), out);
    }
    if (!value.IsArray()) return ErrorCode::TypeMismatch;
    // An array type with Variant elements accepts an array of any element type, which is passed on
    // with its elements unconverted. Otherwise the raw types must match exactly: an Integer array
    // is refused where a Long array is needed.
    if (value.RawType() != rawType && BaseType(rawType) != VarType::Variant)
        return ErrorCode::TypeMismatch;
    out = value;
    return ErrorCode::None;
}

ErrorCode StoreInSlot(Variant& slot, std::uint16_t slotType, const Variant& value) {
    if (slotType == RawTypeOf(VarType::Variant)) {
        // Stores the value behind a reference rather than the reference, so the slot doesn't
        // become an alias of another variable.
        slot = value.Deref();
        return ErrorCode::None;
    }
    // A number of the variable's own type needs no conversion (a bar number into a Long).
    if (const Variant& number = value.Deref();
        number.RawType() == slotType && IsNumericType(number.Type())) {
        slot = number;
        return ErrorCode::None;
    }
    // Converting into a temporary keeps the variable's old value when the conversion fails, and
    // keeps value readable throughout when it refers to this same slot.
    Variant converted;
    if (const ErrorCode e = ChangeRawType(value, slotType, converted); e != ErrorCode::None)
        return e;
    slot = std::move(converted);
    return ErrorCode::None;
}

ErrorCode StoreThroughReference(const Variant& reference, const Variant& value) {
    // With no variable behind it there is nowhere to write, so the value is dropped and the call
    // still succeeds.
    if (!reference.IsReference()) return ErrorCode::None;
    // The reference carries the declared type of its variable, so a write through it is coerced
    // like a direct one. It doesn't own the variable, which must still exist here.
    return StoreInSlot(*reference.Target(), reference.SlotType(), value);
}

}  // namespace enable
