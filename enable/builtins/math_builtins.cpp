/*
 * Computes the numeric functions of the script language. Those that keep the argument's type (Abs,
 * Int, Fix, Round) convert with ToNumeric and branch on the type, while roots, logarithms and
 * trigonometry go through RealFunction and come out as Double. Real turns results that aren't
 * finite into an error. Rnd and Randomize alone carry state between calls: the generator held by
 * the context.
 */
#include <cmath>

#include "enable/builtins/builtin_support.h"
#include "enable/values/coercion.h"
#include "enable/values/number_text.h"
#include "enable/values/operators.h"

namespace enable::builtins {

namespace {

// A double result; Overflow for one that isn't finite.
ErrorCode Real(double value, Variant& result) {
    // This also catches NaN, so callers need no test of their own for it.
    if (!std::isfinite(value)) return ErrorCode::Overflow;
    result = Variant::Double(value);
    return ErrorCode::None;
}

// The argument as a number, Null passed on (true when the result is set to Null).
bool NullArgument(const Variant& argument, Variant& result) {
    if (!argument.IsNull()) return false;
    result = Variant::Null();
    return true;
}

ErrorCode Abs(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    Variant number;
    if (const ErrorCode e = ToNumeric(Arguments(a)[0], number); e != ErrorCode::None) return e;
    // Null is tested first, so NumberOf never sees it. Null, zero and positive values go back in
    // their own type.
    if (number.IsNull() || NumberOf(number) >= 0) {
        result = number;
        return ErrorCode::None;
    }
    // Negate may fail, and its error becomes the result of Abs.
    return Negate(number, result);
}

ErrorCode Sgn(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    Variant number;
    if (const ErrorCode e = ToNumeric(Arguments(a)[0], number); e != ErrorCode::None) return e;
    if (NullArgument(number, result)) return ErrorCode::None;
    const double value = NumberOf(number);
    // Sgn(-2.5) is -1 and Sgn(0) is 0; the result is an Integer whatever the argument's type.
    result = Variant::Integer(value > 0 ? 1 : value < 0 ? -1 : 0);
    return ErrorCode::None;
}

// Int and Fix: the whole part, toward minus infinity or toward zero, in the argument's type.
ErrorCode WholePart(std::span<const Variant> a, bool floor, Variant& result) {
    Variant number;
    if (const ErrorCode e = ToNumeric(Arguments(a)[0], number); e != ErrorCode::None) return e;
    // The two differ only below zero: for -2.5 floor gives -3 and trunc gives -2.
    const auto whole = [floor](double v) { return floor ? std::floor(v) : std::trunc(v); };
    switch (number.Type()) {
        case VarType::Single:
            result = Variant::Single(static_cast<float>(whole(number.AsSingle())));
            return ErrorCode::None;
        case VarType::Double:
            result = Variant::Double(whole(number.AsDouble()));
            return ErrorCode::None;
        case VarType::Date:
            result = Variant::Date(whole(number.AsDate()));
            return ErrorCode::None;
        // Currency is held as a count of ten-thousandths, so this stays in integers and loses no
        // digits to a double.
        case VarType::Currency: {
            const std::int64_t amount = number.AsCurrency();
            std::int64_t units = amount / 10000;
            // Integer division already goes toward zero, which is what Fix wants. Int steps down
            // when a negative part was cut: -2.5 is -25000, giving -2 with rest -5000, so units
            // becomes -3.
            if (floor && amount % 10000 < 0) --units;
            result = Variant::Currency(units * 10000);
            return ErrorCode::None;
        }
        default:  // whole numbers and Null
            result = number;
            return ErrorCode::None;
    }
}

ErrorCode Int(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    return WholePart(a, true, result);
}

ErrorCode Fix(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    return WholePart(a, false, result);
}

// value rounded to decimals places, halves to even, on the value's decimal digits (so 2.675
// rounds as the 2.675 written, not as the binary value just below it).
double RoundDecimal(double value, int decimals) {
    const DecimalDigits d = SignificantDigits(value);
    // For 2.675 with 2 decimals the digits are 2675 and the exponent 0, so keep is 3 and the digit
    // that decides is the last 5.
    const int keep = d.exponent + 1 + decimals;  // significant digits that stay
    // Nothing would be cut, so the value goes back untouched; this also keeps the index below
    // within the digits.
    if (keep >= static_cast<int>(d.digits.size())) return value;
    // The first digit lies more than one place below the last kept one, so the value is under a
    // tenth of a unit: 0.001 to 0 decimals has keep -2. With keep 0, as for 0.6, the first digit
    // still decides.
    if (keep < 0) return 0;
    const auto at = static_cast<std::size_t>(keep);
    const char next = d.digits[at];
    // A 5 followed by any digit but 0 is more than half and goes up whatever the last kept digit
    // is.
    const bool pastHalf =
        next > '5' || (next == '5' && d.digits.find_first_not_of('0', at + 1) != std::string::npos);
    const bool half = next == '5' && !pastHalf;
    // With no digit kept the last one counts as 0, which is even, so 0.5 rounds to 0.
    const int lastKept = keep > 0 ? d.digits[at - 1] - '0' : 0;
    double mantissa = 0;
    for (std::size_t i = 0; i < at; ++i) mantissa = mantissa * 10 + (d.digits[i] - '0');
    // 2.675 has mantissa 267 with an odd 7, so it becomes 268 and the result 2.68; 2.665 stays at
    // 266 and gives 2.66.
    if (pastHalf || (half && lastKept % 2 == 1)) mantissa += 1;
    // Dividing by an exact power of ten gives the double nearest the decimal result.
    const double rounded = mantissa / std::pow(10.0, decimals);
    return d.negative ? -rounded : rounded;
}

ErrorCode Round(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    Variant number;
    if (const ErrorCode e = ToNumeric(arguments[0], number); e != ErrorCode::None) return e;
    std::int32_t decimals = 0;
    if (arguments.Given(1)) {
        if (const ErrorCode e = CountArgument(arguments[1], decimals); e != ErrorCode::None)
            return e;
    }
    // 10 to the 22nd is the largest power of ten a double holds exactly, and RoundDecimal divides
    // by such a power.
    decimals = std::min(decimals, 22);
    switch (number.Type()) {
        case VarType::Single:
            result = Variant::Single(static_cast<float>(RoundDecimal(number.AsSingle(), decimals)));
            return ErrorCode::None;
        case VarType::Double:
            result = Variant::Double(RoundDecimal(number.AsDouble(), decimals));
            return ErrorCode::None;
        case VarType::Date:
            result = Variant::Date(RoundDecimal(number.AsDate(), decimals));
            return ErrorCode::None;
        case VarType::Currency: {
            // Currency has just four decimals, so there is nothing to cut.
            if (decimals >= 4) {
                result = number;
                return ErrorCode::None;
            }
            std::int64_t step = 1;
            // step is the weight of the last kept decimal in ten-thousandths: 100 for 2 decimals,
            // 10000 for none.
            for (int i = decimals; i < 4; ++i) step *= 10;
            const std::int64_t amount = number.AsCurrency();
            std::int64_t units = amount / step;
            const std::int64_t rest = amount % step;
            const std::int64_t twice = 2 * (rest < 0 ? -rest : rest);
            // Halves go to the even neighbour: 2.675 is 26750, so units is 267, rest 50 and twice
            // equals step; 267 is odd and becomes 268. The sign comes from rest, because units may
            // be 0 for a small negative amount.
            if (twice > step || (twice == step && units % 2 != 0)) units += rest < 0 ? -1 : 1;
            result = Variant::Currency(units * step);
            return ErrorCode::None;
        }
        default:
            result = number;
            return ErrorCode::None;
    }
}

// A function of one double argument, Null passed on.
template <class F>
ErrorCode RealFunction(std::span<const Variant> a, Variant& result, F function) {
    // The function passed in writes result itself, usually through Real, and returns the error
    // code, so a domain check can sit beside the formula.
    const Variant& argument = Arguments(a)[0];
    if (NullArgument(argument, result)) return ErrorCode::None;
    double x = 0;
    if (const ErrorCode e = ToDouble(argument, x); e != ErrorCode::None) return e;
    return function(x);
}

ErrorCode Sqr(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    return RealFunction(a, result, [&](double x) {
        // Tested before the root is taken, so a negative number gives InvalidProcedureCall and not
        // the Overflow that Real would make of NaN.
        return x < 0 ? ErrorCode::InvalidProcedureCall : Real(std::sqrt(x), result);
    });
}

ErrorCode Exp(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    // Exp(710) is beyond the range of a double and ends as Overflow.
    return RealFunction(a, result, [&](double x) { return Real(std::exp(x), result); });
}

ErrorCode Log(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    return RealFunction(a, result, [&](double x) {
        // Zero is refused along with negative numbers, since its logarithm is minus infinity.
        return x <= 0 ? ErrorCode::InvalidProcedureCall : Real(std::log(x), result);
    });
}

ErrorCode Sin(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    // Angles are in radians, as in the C++ library, here and in the functions below.
    return RealFunction(a, result, [&](double x) { return Real(std::sin(x), result); });
}

ErrorCode Cos(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    return RealFunction(a, result, [&](double x) { return Real(std::cos(x), result); });
}

ErrorCode Tan(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    return RealFunction(a, result, [&](double x) { return Real(std::tan(x), result); });
}

ErrorCode Atn(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    return RealFunction(a, result, [&](double x) { return Real(std::atan(x), result); });
}

ErrorCode Rnd(BuiltinContext& context, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    // Without an argument Rnd acts as for a positive number and moves on to the next value.
    float n = 1;
    if (arguments.Given(0)) {
        if (const ErrorCode e = ToSingle(arguments[0], n); e != ErrorCode::None) return e;
    }
    result = Variant::Single(context.Random().Next(n));
    return ErrorCode::None;
}

ErrorCode Randomize(BuiltinContext& context, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    double seed = 0;
    if (arguments.Given(0)) {
        if (const ErrorCode e = ToDouble(arguments[0], seed); e != ErrorCode::None) return e;
    } else {
        const platform::SystemTime now = context.Host().Now();
        // Seconds since midnight with their fraction: 01:02:03.500 gives 3723.5. The clock is the
        // host's, so a host with a fixed time gives a fixed seed.
        seed = ((now.hour * 60 + now.minute) * 60 + now.second) + now.milliseconds / 1000.0;
    }
    context.Random().Seed(seed);
    result = Variant();
    return ErrorCode::None;
}

// Only Round, Rnd and Randomize have optional arguments, and these ask Given before reading them.
constexpr Builtin kMath[] = {
    {"Abs", Abs, 1, 1, false},     {"Sgn", Sgn, 1, 1, false},
    {"Int", Int, 1, 1, false},     {"Fix", Fix, 1, 1, false},
    {"Round", Round, 1, 2, false}, {"Sqr", Sqr, 1, 1, false},
    {"Exp", Exp, 1, 1, false},     {"Log", Log, 1, 1, false},
    {"Sin", Sin, 1, 1, false},     {"Cos", Cos, 1, 1, false},
    {"Tan", Tan, 1, 1, false},     {"Atn", Atn, 1, 1, false},
    {"Rnd", Rnd, 0, 1, false},     {"Randomize", Randomize, 0, 1, false},
};

}  // namespace

std::span<const Builtin> MathBuiltins() {
    return kMath;
}

}  // namespace enable::builtins
