#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "enable/values/coercion.h"
#include "enable/values/error_code.h"
#include "enable/values/object_ref.h"
#include "enable/values/variant.h"

namespace enable {

// C++ types of members' parameters and results, each with its automation type and the one
// conversion from an argument: std::int16_t Integer ("Short"), std::int32_t Long, Color Long
// (wrapping), std::uint8_t Byte, float Single ("Float"), double Double, ScriptDate Date,
// std::string String, bool Boolean ("Bool"), ObjectRef Object, Variant Variant.

// A COLORREF as scripts pass it: a Long that also takes 2147483648 to 4294967295 by wrapping,
// so COLOR_IGNORE (4294967295) arrives as 0xFFFFFFFF; read back it is a Long (-1).
struct Color {
    std::uint32_t value = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

// A date value (days since 1899-12-30) as a member's parameter or result.
struct ScriptDate {
    double days = 0;
    friend bool operator==(const ScriptDate&, const ScriptDate&) = default;
};

// A member's result with a failure it may report instead: a runtime error with its number and
// text ("Invalid procedure call", or a text of the member's own).
template <class T>
struct Result {
    Result(T v) : value(std::move(v)) {}                 // NOLINT: a value is a result
    Result(Status s) : status(std::move(s)), value{} {}  // NOLINT: so is a failure
    Result(ErrorCode e) : status(e), value{} {}          // NOLINT
    Status status;
    T value;
};

template <class T>
struct AutomationType;

template <>
struct AutomationType<std::int16_t> {
    static constexpr VarType kType = VarType::Integer;
    // Whole numbers in range, the common argument, go straight in; the rest take the general
    // rules (and overflow there).
    static ErrorCode From(const Variant& v, std::int16_t& out) {
        const Variant& value = v.Deref();
        if (value.RawType() == RawTypeOf(VarType::Integer)) {
            out = value.AsInteger();
            return ErrorCode::None;
        }
        if (value.RawType() == RawTypeOf(VarType::Long) && value.AsLong() >= INT16_MIN &&
            value.AsLong() <= INT16_MAX) {
            out = static_cast<std::int16_t>(value.AsLong());
            return ErrorCode::None;
        }
        return ToInteger(value, out);
    }
    static Variant To(std::int16_t v) { return Variant::Integer(v); }
};

template <>
struct AutomationType<std::int32_t> {
    static constexpr VarType kType = VarType::Long;
    // Whole numbers, the common argument, go straight in; the rest take the general rules.
    static ErrorCode From(const Variant& v, std::int32_t& out) {
        const Variant& value = v.Deref();
        if (value.RawType() == RawTypeOf(VarType::Integer)) {
            out = value.AsInteger();
            return ErrorCode::None;
        }
        if (value.RawType() == RawTypeOf(VarType::Long)) {
            out = value.AsLong();
            return ErrorCode::None;
        }
        return ToLong(value, out);
    }
    static Variant To(std::int32_t v) { return Variant::Long(v); }
};

template <>
struct AutomationType<Color> {
    static constexpr VarType kType = VarType::Long;
    static ErrorCode From(const Variant& v, Color& out) { return ToColor(v, out.value); }
    static Variant To(Color v) { return Variant::Long(static_cast<std::int32_t>(v.value)); }
};

template <>
struct AutomationType<std::uint8_t> {
    static constexpr VarType kType = VarType::Byte;
    static ErrorCode From(const Variant& v, std::uint8_t& out) { return ToByte(v, out); }
    static Variant To(std::uint8_t v) { return Variant::Byte(v); }
};

template <>
struct AutomationType<float> {
    static constexpr VarType kType = VarType::Single;
    static ErrorCode From(const Variant& v, float& out) { return ToSingle(v, out); }
    static Variant To(float v) { return Variant::Single(v); }
};

template <>
struct AutomationType<double> {
    static constexpr VarType kType = VarType::Double;
    // Numbers held as doubles or whole numbers go straight in; the rest take the general rules.
    static ErrorCode From(const Variant& v, double& out) {
        const Variant& value = v.Deref();
        switch (value.RawType()) {
            case RawTypeOf(VarType::Double):
                out = value.AsDouble();
                return ErrorCode::None;
            case RawTypeOf(VarType::Long):
                out = value.AsLong();
                return ErrorCode::None;
            case RawTypeOf(VarType::Integer):
                out = value.AsInteger();
                return ErrorCode::None;
            default:
                return ToDouble(value, out);
        }
    }
    static Variant To(double v) { return Variant::Double(v); }
};

template <>
struct AutomationType<ScriptDate> {
    static constexpr VarType kType = VarType::Date;
    static ErrorCode From(const Variant& v, ScriptDate& out) { return ToDate(v, out.days); }
    static Variant To(ScriptDate v) { return Variant::Date(v.days); }
};

template <>
struct AutomationType<bool> {
    static constexpr VarType kType = VarType::Boolean;
    static ErrorCode From(const Variant& v, bool& out) { return ToBoolean(v, out); }
    static Variant To(bool v) { return Variant::Boolean(v); }
};

template <>
struct AutomationType<std::string> {
    static constexpr VarType kType = VarType::String;
    static ErrorCode From(const Variant& v, std::string& out) { return ToText(v, out); }
    static Variant To(const std::string& v) { return Variant::String(v); }
};

template <>
struct AutomationType<ObjectRef> {
    static constexpr VarType kType = VarType::Object;
    // An object or Nothing; anything else is no object.
    static ErrorCode From(const Variant& v, ObjectRef& out) {
        const Variant& value = v.Deref();
        if (!value.IsObject()) return ErrorCode::TypeMismatch;
        out = value.ObjectValue();
        return ErrorCode::None;
    }
    static Variant To(ObjectRef v) { return Variant::Object(std::move(v)); }
};

template <>
struct AutomationType<Variant> {
    static constexpr VarType kType = VarType::Variant;
    static ErrorCode From(const Variant& v, Variant& out) {
        out = v.Deref();
        return ErrorCode::None;
    }
    static Variant To(const Variant& v) { return v.Deref(); }
};

}  // namespace enable
