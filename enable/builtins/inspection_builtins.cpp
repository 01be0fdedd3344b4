/*
 * Lets scripts ask what a value is and how far an array reaches. Each function takes its arguments
 * as a span, wraps it in Arguments and stores one Variant in result. They share no state and
 * ignore the context. The table at the end ties script names to them, with one template serving
 * the plain yes or no tests and another serving both array bounds.
 */
#include "enable/automation/dispatch.h"
#include "enable/builtins/builtin_support.h"
#include "enable/values/coercion.h"
#include "enable/values/date_text.h"
#include "enable/values/number_text.h"
#include "enable/values/variant_array.h"

namespace enable::builtins {

namespace {

// Text counts when it reads as a number, so "12" gives True without being converted. Empty counts
// as a number, an array doesn't.
ErrorCode IsNumeric(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Variant& value = Arguments(a)[0];
    bool numeric = false;
    if (value.IsString()) {
        numeric = IsNumberText(value.AsString());
    } else if (!value.IsArray()) {
        // IsNumericType takes in dates too, so they are ruled out by name.
        numeric = value.IsEmpty() || (IsNumericType(value.Type()) && value.Type() != VarType::Date);
    }
    result = Variant::Boolean(numeric);
    return ErrorCode::None;
}

ErrorCode IsDate(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Variant& value = Arguments(a)[0];
    // The raw type is compared because Type() of an array names its elements, which would let an
    // array of dates pass.
    bool date = value.RawType() == RawTypeOf(VarType::Date);
    if (value.IsString()) {
        // Only the outcome of the conversion matters; the date itself is dropped.
        double ignored = 0;
        date = ToDate(value, ignored) == ErrorCode::None;
    }
    result = Variant::Boolean(date);
    return ErrorCode::None;
}

// The test is a template argument, so each table entry becomes a plain function of the signature
// Builtin needs.
template <bool (Variant::*Test)() const>
ErrorCode Is(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    result = Variant::Boolean((Arguments(a)[0].*Test)());
    return ErrorCode::None;
}

ErrorCode TypeName(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Variant& value = Arguments(a)[0];
    std::string name;
    if (value.IsArray()) {
        // For an array Type() is the element type, so an array of Long reads as "Long()".
        name = std::string(VarTypeName(value.Type())) + "()";
    } else if (value.IsNothing()) {
        // Nothing is asked for before IsObject, since the next branch calls through the object.
        name = "Nothing";
    } else if (value.IsObject()) {
        name = value.AsObject()->Class().ClassName();
    } else {
        name = VarTypeName(value.Type());
    }
    result = Variant::String(std::move(name));
    return ErrorCode::None;
}

ErrorCode VarTypeOf(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    // Raw, so an array's code differs from that of its element type.
    result = Variant::Integer(static_cast<std::int16_t>(Arguments(a)[0].RawType()));
    return ErrorCode::None;
}

// LBound and UBound: of dimension 1 unless another is named.
template <bool Upper>
ErrorCode Bound(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    if (!arguments[0].IsArray()) return ErrorCode::TypeMismatch;
    const VariantArray& array = arguments[0].AsArray();
    std::int32_t dimension = 1;
    if (arguments.Given(1)) {
        if (const ErrorCode e = ToLong(arguments[1], dimension); e != ErrorCode::None) return e;
    }
    // Dimensions count from 1 and the bounds from 0: dimension 2 reads Bounds()[1]. This check
    // must come before the index is formed.
    if (dimension < 1 || dimension > array.Rank()) return ErrorCode::SubscriptOutOfRange;
    const ArrayBound& bound = array.Bounds()[static_cast<std::size_t>(dimension - 1)];
    result = Variant::Long(Upper ? static_cast<std::int32_t>(bound.Upper()) : bound.lower);
    return ErrorCode::None;
}

// The two numbers are the fewest and the most arguments. The functions read their required
// arguments without counting them, so the minimum has to match.
constexpr Builtin kInspection[] = {
    {"IsNumeric", IsNumeric, 1, 1, false},
    {"IsEmpty", Is<&Variant::IsEmpty>, 1, 1, false},
    {"IsNull", Is<&Variant::IsNull>, 1, 1, false},
    {"IsObject", Is<&Variant::IsObject>, 1, 1, false},
    {"IsArray", Is<&Variant::IsArray>, 1, 1, false},
    {"IsDate", IsDate, 1, 1, false},
    {"IsMissing", Is<&Variant::IsMissing>, 1, 1, false},
    {"TypeName", TypeName, 1, 1, false},
    {"VarType", VarTypeOf, 1, 1, false},
    {"LBound", Bound<false>, 1, 2, false},
    {"UBound", Bound<true>, 1, 2, false},
};

}  // namespace

std::span<const Builtin> InspectionBuiltins() {
    return kInspection;
}

}  // namespace enable::builtins
