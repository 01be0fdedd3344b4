#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>

#include "enable/values/object_ref.h"
#include "enable/values/var_type.h"

namespace enable {

class VariantArray;

namespace detail {
struct StringBody;
struct ArrayBody;
}  // namespace detail

// The error code an omitted optional argument carries (automation's "parameter not found").
inline constexpr std::int32_t kMissingArgumentCode = static_cast<std::int32_t>(0x80020004u);

// A value of the script language: Empty, Null, a number, a date, a string, a Boolean, an error
// code, an object reference, an array of any rank and bounds, or a reference to a variable.
// Strings and arrays behave as values: copies share their storage and an array is copied when
// one holder changes it. Sixteen bytes, so numbers move as cheaply as doubles.
class Variant {
public:
    // Made, copied and dropped in every step of the script machine: always inline, so a number
    // costs no call.
    [[gnu::always_inline]] Variant() noexcept { m_value.real = 0; }
    [[gnu::always_inline]] ~Variant() {
        if (Counted()) ReleaseStorage();
    }
    [[gnu::always_inline]] Variant(const Variant& other) noexcept
        : m_value(other.m_value), m_type(other.m_type) {
        if (Counted()) RetainStorage();
    }
    [[gnu::always_inline]] Variant(Variant&& other) noexcept
        : m_value(other.m_value), m_type(other.m_type) {
        other.m_type = 0;
    }
    [[gnu::always_inline]] Variant& operator=(const Variant& other) noexcept {
        Variant copy(other);
        Swap(copy);
        return *this;
    }
    [[gnu::always_inline]] Variant& operator=(Variant&& other) noexcept {
        Variant moved(std::move(other));
        Swap(moved);
        return *this;
    }
    void Swap(Variant& other) noexcept {
        std::swap(m_value, other.m_value);
        std::swap(m_type, other.m_type);
    }

    static Variant Null() { return Variant(VarType::Null); }
    // The number makers are inline: arithmetic makes one for every result.
    static Variant Integer(std::int16_t value) {
        Variant v(VarType::Integer);
        v.SetWhole(static_cast<std::uint16_t>(value));
        return v;
    }
    static Variant Long(std::int32_t value) {
        Variant v(VarType::Long);
        v.SetWhole(static_cast<std::uint32_t>(value));
        return v;
    }
    static Variant Single(float value);
    static Variant Double(double value) {
        Variant v(VarType::Double);
        v.m_value.real = value;
        return v;
    }
    // Currency in ten-thousandths: 1.5@ is Currency(15000).
    static Variant Currency(std::int64_t tenThousandths);
    static Variant Date(double days);
    static Variant Boolean(bool value) {
        Variant v(VarType::Boolean);
        v.SetWhole(value ? 0xFFFFu : 0u);
        return v;
    }
    static Variant Byte(std::uint8_t value);
    static Variant String(std::string_view text);
    static Variant String(std::string&& text);
    static Variant String(const char* text) { return String(std::string_view(text)); }
    // An object reference; a null one is Nothing.
    static Variant Object(ObjectRef object);
    static Variant Nothing() { return Variant(VarType::Object); }
    static Variant Error(std::int32_t code);
    // The value of an optional argument the caller left out.
    static Variant Missing() { return Error(kMissingArgumentCode); }
    static Variant Array(VariantArray&& array);
    // A reference to a variable (slot) whose declared raw type is slotType (Variant for an
    // untyped one). The slot must outlive the reference; a reference to a reference refers to
    // the variable the inner one names.
    static Variant Reference(Variant& slot, std::uint16_t slotType) {
        if (slot.IsReference()) return slot;
        Variant v(VarType::Empty);
        v.m_type = static_cast<std::uint16_t>(kReferenceFlag | slotType);
        v.m_value.reference = &slot;
        return v;
    }

    // The type word with its array and reference flags.
    std::uint16_t RawType() const { return m_type; }
    // The type without flags: an array's element type, a reference's slot type.
    VarType Type() const { return BaseType(m_type); }
    bool IsReference() const { return (m_type & kReferenceFlag) != 0; }
    bool IsArray() const { return (m_type & (kArrayFlag | kReferenceFlag)) == kArrayFlag; }
    bool IsEmpty() const { return m_type == RawTypeOf(VarType::Empty); }
    bool IsNull() const { return m_type == RawTypeOf(VarType::Null); }
    bool IsString() const { return m_type == RawTypeOf(VarType::String); }
    bool IsObject() const { return m_type == RawTypeOf(VarType::Object); }
    bool IsNothing() const { return IsObject() && m_value.object == nullptr; }
    bool IsError() const { return m_type == RawTypeOf(VarType::Error); }
    bool IsMissing() const { return IsError() && m_value.error == kMissingArgumentCode; }

    // The value itself: the referenced variable for a reference, else this.
    const Variant& Deref() const { return IsReference() ? *m_value.reference : *this; }
    Variant& Deref() { return IsReference() ? *m_value.reference : *this; }
    // A reference's slot type (as given to Reference) and the variable it names.
    std::uint16_t SlotType() const { return m_type & ~kReferenceFlag; }
    Variant* Target() const {
        assert(IsReference());
        return m_value.reference;
    }

    // Readers of one type; the variant must hold that type (not a reference to it).
    std::int16_t AsInteger() const { return Checked(VarType::Integer).integer; }
    std::int32_t AsLong() const { return Checked(VarType::Long).longValue; }
    float AsSingle() const { return Checked(VarType::Single).single; }
    double AsDouble() const { return Checked(VarType::Double).real; }
    std::int64_t AsCurrency() const { return Checked(VarType::Currency).currency; }
    double AsDate() const { return Checked(VarType::Date).real; }
    bool AsBoolean() const { return Checked(VarType::Boolean).boolean != 0; }
    std::uint8_t AsByte() const { return Checked(VarType::Byte).byte; }
    std::int32_t AsError() const { return Checked(VarType::Error).error; }
    std::string_view AsString() const;
    // The object, null for Nothing.
    Dispatch* AsObject() const { return Checked(VarType::Object).object; }
    ObjectRef ObjectValue() const { return ObjectRef(AsObject()); }
    const VariantArray& AsArray() const;
    // The array to change; copies it first when another variant shares it.
    VariantArray& MutableArray();

private:
    explicit Variant(VarType type) : m_type(RawTypeOf(type)) { m_value.real = 0; }

    union Value {
        std::int16_t integer;
        std::int32_t longValue;
        float single;
        double real;  // Double and Date
        std::int64_t currency;
        std::int16_t boolean;  // -1 or 0
        std::uint8_t byte;
        std::int32_t error;
        detail::StringBody* string;  // null for ""
        Dispatch* object;            // null for Nothing
        detail::ArrayBody* array;
        Variant* reference;
    };

    // A narrow whole number written as the low bytes of all eight, in one store: a value written
    // in parts and read whole (as every copy reads it) would wait for the parts to reach memory.
    void SetWhole(std::uint64_t bits) {
        static_assert(std::endian::native == std::endian::little);
        m_value.currency = static_cast<std::int64_t>(bits);
    }
    const Value& Checked([[maybe_unused]] VarType type) const {
        assert(m_type == RawTypeOf(type));
        return m_value;
    }
    // Strings, objects and arrays hold counted storage; references never own what they name.
    [[gnu::always_inline]] bool Counted() const {
        if (m_type & (kArrayFlag | kReferenceFlag)) return (m_type & kReferenceFlag) == 0;
        return (m_type == RawTypeOf(VarType::String) && m_value.string != nullptr) ||
               (m_type == RawTypeOf(VarType::Object) && m_value.object != nullptr);
    }
    void RetainStorage() noexcept;
    void ReleaseStorage() noexcept;

    Value m_value;
    std::uint16_t m_type = 0;
};

// The value a new variable of the raw type holds: 0 of a number type, "" for String, Nothing for
// Object, Empty for Variant (and for an array type: see VariantArray).
Variant DefaultValue(VarType type);

}  // namespace enable
