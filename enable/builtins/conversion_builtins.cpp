/*
 * Implements the conversion functions, from CInt to Oct, on top of the shared coercion routines.
 * The C functions are one template that differs only in its target type; Val, Str, Hex and Oct go
 * through text or bit patterns. Str, Hex and Oct hand a Null back as their result, and CallBuiltin
 * makes that an error when the "$" form was written.
 */
#include "enable/builtins/builtin_support.h"
#include "enable/values/coercion.h"
#include "enable/values/number_text.h"

namespace enable::builtins {

namespace {

// One instance per target type goes into the table below. Range and type errors are those of
// ChangeType, passed on unchanged.
template <VarType Type>
ErrorCode Convert(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    return ChangeType(Arguments(a)[0], Type, result);
}

ErrorCode Val(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    std::string text;
    if (const ErrorCode e = ToText(Arguments(a)[0], text); e != ErrorCode::None) return e;
    double value = 0;
    // Val reads a number from the start of the text, so it goes through ReadLeadingNumber and not
    // through the stricter whole-value conversion of CDbl.
    if (const ErrorCode e = ReadLeadingNumber(text, value); e != ErrorCode::None) return e;
    result = Variant::Double(value);
    return ErrorCode::None;
}

// Str: the number's text with a blank in place of a plus sign, and without a zero before the
// decimal point (" .5"), as the family writes numbers for printing.
ErrorCode Str(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    Variant number;
    if (const ErrorCode e = ToNumeric(Arguments(a)[0], number); e != ErrorCode::None) return e;
    if (number.IsNull()) {
        result = number;
        return ErrorCode::None;
    }
    std::string text;
    if (const ErrorCode e = ToText(number, text); e != ErrorCode::None) return e;
    // 0.5 goes from "0.5" to ".5" and then gets its blank: " .5". -0.5 goes from "-0.5" to "-.5"
    // and gets none. At most one of the two erasures applies to a text.
    if (text.starts_with("0.")) text.erase(0, 1);
    if (text.starts_with("-0.")) text.erase(1, 1);
    if (text.front() != '-') text.insert(text.begin(), ' ');
    result = Variant::String(std::move(text));
    return ErrorCode::None;
}

// Hex and Oct: the 16-bit pattern of an Integer (Byte, Boolean, Empty), else the 32-bit
// pattern of the value rounded to a Long.
ErrorCode Radix(std::span<const Variant> a, int bitsPerDigit, Variant& result) {
    // The reference outlives the temporary Arguments, since it leads to the caller's variant or to
    // the static Missing value.
    const Variant& argument = Arguments(a)[0];
    if (argument.IsNull()) {
        result = Variant::Null();
        return ErrorCode::None;
    }
    Variant number;
    if (const ErrorCode e = ToNumeric(argument, number); e != ErrorCode::None) return e;
    std::int32_t value = 0;
    if (const ErrorCode e = ToLong(number, value); e != ErrorCode::None) return e;
    const bool narrow = number.Type() == VarType::Integer || number.Type() == VarType::Byte;
    // For -1 as an Integer the pattern is 0xFFFF, so Hex gives "FFFF"; as a Long it gives
    // "FFFFFFFF". Unsigned bits make the shift below bring in zeros, which lets the loop end for
    // negative values too.
    std::uint32_t bits =
        narrow ? static_cast<std::uint16_t>(value) : static_cast<std::uint32_t>(value);
    std::string text;
    const std::uint32_t mask = (1u << bitsPerDigit) - 1;
    // Runs at least once so that zero gives "0". Digits come lowest first and are put in front:
    // Oct of 8 yields 0, then 1, making "10".
    do {
        text.insert(text.begin(), "0123456789ABCDEF"[bits & mask]);
        bits >>= bitsPerDigit;
    } while (bits != 0);
    result = Variant::String(std::move(text));
    return ErrorCode::None;
}

ErrorCode Hex(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    return Radix(a, 4, result);
}

ErrorCode Oct(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    return Radix(a, 3, result);
}

constexpr Builtin kConversion[] = {
    {"CInt", Convert<VarType::Integer>, 1, 1, false},
    {"CLng", Convert<VarType::Long>, 1, 1, false},
    {"CSng", Convert<VarType::Single>, 1, 1, false},
    {"CDbl", Convert<VarType::Double>, 1, 1, false},
    {"CCur", Convert<VarType::Currency>, 1, 1, false},
    {"CStr", Convert<VarType::String>, 1, 1, false},
    {"CBool", Convert<VarType::Boolean>, 1, 1, false},
    {"CDate", Convert<VarType::Date>, 1, 1, false},
    {"CByte", Convert<VarType::Byte>, 1, 1, false},
    {"CVar", Convert<VarType::Variant>, 1, 1, false},
    {"Val", Val, 1, 1, false},
    {"Str", Str, 1, 1, true},
    {"Hex", Hex, 1, 1, true},
    {"Oct", Oct, 1, 1, true},
};

}  // namespace

std::span<const Builtin> ConversionBuiltins() {
    return kConversion;
}

}  // namespace enable::builtins
