/*
 * Makes variants and manages the counted storage behind strings and arrays. A body starts with one
 * reference, held by the variant that made it; copying that variant shares the body through
 * RetainStorage, and ReleaseStorage deletes it with its last holder. String text is const, so
 * sharing it needs no further care, while an array must go through MutableArray before a change.
 * Numbers, dates and error codes lie in the variant itself and never reach the counting code.
 */
#include "enable/values/variant.h"

#include <atomic>
#include <utility>

#include "enable/values/memory_account.h"
#include "enable/values/variant_array.h"

namespace enable {

namespace detail {

struct StringBody {
    // The charge is computed from the member text, not the moved-from parameter, so text must stay
    // declared before charge.
    explicit StringBody(std::string t)
        : text(std::move(t)), charge(MemoryCharge::Take(sizeof(StringBody) + text.size())) {
        ChargeWork(text.size());
    }
    std::atomic<int> references{1};
    const std::string text;
    MemoryCharge charge;
};

struct ArrayBody {
    explicit ArrayBody(VariantArray a) : array(std::move(a)) {}
    std::atomic<int> references{1};
    VariantArray array;
};

}  // namespace detail

Variant Variant::Single(float value) {
    Variant v(VarType::Single);
    v.m_value.single = value;
    return v;
}

Variant Variant::Currency(std::int64_t tenThousandths) {
    Variant v(VarType::Currency);
    v.m_value.currency = tenThousandths;
    return v;
}

Variant Variant::Date(double days) {
    Variant v(VarType::Date);
    v.m_value.real = days;
    return v;
}

Variant Variant::Byte(std::uint8_t value) {
    Variant v(VarType::Byte);
    v.m_value.byte = value;
    return v;
}

Variant Variant::String(std::string_view text) {
    return String(std::string(text));
}

Variant Variant::String(std::string&& text) {
    Variant v(VarType::String);
    // Empty text is stored as a null pointer: nothing is allocated, Counted() is false for it, and
    // AsString turns it back into an empty view.
    v.m_value.string = text.empty() ? nullptr : new detail::StringBody(std::move(text));
    return v;
}

Variant Variant::Object(ObjectRef object) {
    Variant v(VarType::Object);
    v.m_value.object = object.Detach();
    return v;
}

Variant Variant::Error(std::int32_t code) {
    Variant v(VarType::Error);
    v.m_value.error = code;
    return v;
}

Variant Variant::Array(VariantArray&& array) {
    Variant v(VarType::Empty);
    // The private constructor takes a type without flags, so the array flag is added here: an
    // array of Long gets 0x2003.
    v.m_type = kArrayFlag | RawTypeOf(array.ElementType());
    v.m_value.array = new detail::ArrayBody(std::move(array));
    return v;
}

// The view points into the shared body and is valid only while some variant still holds that body.
std::string_view Variant::AsString() const {
    const detail::StringBody* body = Checked(VarType::String).string;
    return body ? std::string_view(body->text) : std::string_view();
}

const VariantArray& Variant::AsArray() const {
    assert(IsArray());
    return m_value.array->array;
}

VariantArray& Variant::MutableArray() {
    assert(IsArray());
    // A count of 1 means no other variant can see the array, so it is changed in place. With two
    // holders this one gets a copy with its own count of 1, and the old body drops to 1.
    if (m_value.array->references.load(std::memory_order_acquire) != 1) {
        auto* copy = new detail::ArrayBody(m_value.array->array);
        ReleaseStorage();
        m_value.array = copy;
    }
    return m_value.array->array;
}

// Call only when Counted() is true: the pointers are used without a null check, and the last
// branch takes whatever is left to be an object.
void Variant::RetainStorage() noexcept {
    if (m_type & kArrayFlag) {
        m_value.array->references.fetch_add(1, std::memory_order_relaxed);
    } else if (m_type == RawTypeOf(VarType::String)) {
        m_value.string->references.fetch_add(1, std::memory_order_relaxed);
    } else {
        detail::Retain(m_value.object);
    }
}

void Variant::ReleaseStorage() noexcept {
    if (m_type & kArrayFlag) {
        // fetch_sub returns the count before the decrement, so 1 marks the last holder. The
        // pointer is left as it was, so the caller must overwrite it or be ending the variant's
        // life.
        if (m_value.array->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete m_value.array;
    } else if (m_type == RawTypeOf(VarType::String)) {
        if (m_value.string->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete m_value.string;
    } else {
        detail::Release(m_value.object);
    }
}

Variant DefaultValue(VarType type) {
    switch (type) {
        case VarType::Integer:
            return Variant::Integer(0);
        case VarType::Long:
            return Variant::Long(0);
        case VarType::Single:
            return Variant::Single(0);
        case VarType::Double:
            return Variant::Double(0);
        case VarType::Currency:
            return Variant::Currency(0);
        case VarType::Date:
            return Variant::Date(0);
        case VarType::String:
            return Variant::String(std::string());
        case VarType::Object:
            return Variant::Nothing();
        case VarType::Boolean:
            return Variant::Boolean(false);
        case VarType::Byte:
            return Variant::Byte(0);
        default:
            return Variant();
    }
}

}  // namespace enable
