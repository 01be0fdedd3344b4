#pragma once

#include <cstdint>
#include <string_view>

namespace enable {

// The type tag of a Variant, numbered as automation numbers its types, because type libraries,
// VarType() and the host's declarations carry these numbers.
enum class VarType : std::uint16_t {
    Empty = 0,
    Null = 1,
    Integer = 2,  // 16-bit
    Long = 3,     // 32-bit
    Single = 4,
    Double = 5,
    Currency = 6,  // 64-bit count of ten-thousandths
    Date = 7,      // days since 1899-12-30, the time of day as the fraction
    String = 8,    // cp1252 bytes
    Object = 9,    // a counted reference to an automation object, or Nothing
    Error = 10,    // an error code; an omitted optional argument is one
    Boolean = 11,  // True -1, False 0
    Variant = 12,  // the element type of Variant arrays; the slot type of untyped variables
    Byte = 17,
    Void = 24,  // the result of a member that returns nothing (type libraries only)
};

// Flags beside the type in a raw type word: an array of that element type, a reference to a
// variable of that type.
inline constexpr std::uint16_t kArrayFlag = 0x2000;
inline constexpr std::uint16_t kReferenceFlag = 0x4000;
inline constexpr std::uint16_t kTypeMask = 0x0FFF;

inline constexpr std::uint16_t RawTypeOf(VarType type) {
    return static_cast<std::uint16_t>(type);
}

inline constexpr VarType BaseType(std::uint16_t raw) {
    return static_cast<VarType>(raw & kTypeMask);
}

// Integer, Long, Single, Double, Currency, Date, Boolean, Byte.
inline constexpr bool IsNumericType(VarType type) {
    switch (type) {
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
        case VarType::Currency:
        case VarType::Date:
        case VarType::Boolean:
        case VarType::Byte:
            return true;
        default:
            return false;
    }
}

// The type's name as TypeName gives it ("Integer", "Empty", "Variant" ...).
inline constexpr std::string_view VarTypeName(VarType type) {
    switch (type) {
        case VarType::Empty:
            return "Empty";
        case VarType::Null:
            return "Null";
        case VarType::Integer:
            return "Integer";
        case VarType::Long:
            return "Long";
        case VarType::Single:
            return "Single";
        case VarType::Double:
            return "Double";
        case VarType::Currency:
            return "Currency";
        case VarType::Date:
            return "Date";
        case VarType::String:
            return "String";
        case VarType::Object:
            return "Object";
        case VarType::Error:
            return "Error";
        case VarType::Boolean:
            return "Boolean";
        case VarType::Byte:
            return "Byte";
        case VarType::Variant:
            return "Variant";
        case VarType::Void:
            return "Void";
    }
    return "Variant";
}

}  // namespace enable
