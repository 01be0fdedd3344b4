#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "enable/values/error_code.h"
#include "enable/values/memory_account.h"
#include "enable/values/variant.h"

namespace enable {

// The bounds of one dimension: indexes lower to lower + count - 1.
struct ArrayBound {
    std::int32_t lower = 0;
    std::int32_t count = 0;

    std::int64_t Upper() const { return std::int64_t{lower} + count - 1; }
    friend bool operator==(const ArrayBound&, const ArrayBound&) = default;
};

// An array of any rank: its element type (Variant for arrays of variants), its bounds per
// dimension and its elements, the first index varying fastest. Typed elements always hold their
// type: stores coerce. Sizes are checked against kMaxArrayElements, so no script can make one
// past it. Element storage made in a run is charged to the script's memory account: an array
// that the account can't hold is OutOfMemory too, and a copy is charged come what may. Making,
// resizing or copying the elements is work charged to the run's statement budget (ChargeWork):
// elements the budget can no longer pay for are not made (UserInterrupt).
class VariantArray {
public:
    // An array without dimensions, as a dynamic array is before its first ReDim.
    explicit VariantArray(VarType element = VarType::Variant) : m_element(element) {}
    VariantArray(const VariantArray& other);
    VariantArray& operator=(const VariantArray& other);
    VariantArray(VariantArray&&) noexcept = default;
    VariantArray& operator=(VariantArray&&) noexcept = default;
    ~VariantArray() = default;

    // An array of the element type with the given bounds, every element the type's default.
    // Fails with SubscriptOutOfRange when a dimension's upper bound is below its lower bound
    // minus one or past the 32-bit range, with OutOfMemory past kMaxArrayElements, with
    // SubscriptOutOfRange for more than 60 dimensions, and with UserInterrupt when the run's
    // statement budget is spent.
    static ErrorCode Make(VarType element, std::span<const ArrayBound> bounds, VariantArray& out);

    VarType ElementType() const { return m_element; }
    int Rank() const { return static_cast<int>(m_bounds.size()); }
    const std::vector<ArrayBound>& Bounds() const { return m_bounds; }
    std::size_t Size() const { return m_elements.size(); }

    // The element offset of the indexes, one per dimension; SubscriptOutOfRange for the wrong
    // count of indexes or one outside its dimension.
    ErrorCode Offset(std::span<const std::int32_t> indexes, std::size_t& offset) const;

    const Variant& At(std::size_t offset) const { return m_elements[offset]; }
    Variant& At(std::size_t offset) { return m_elements[offset]; }
    // Stores value at offset, coerced to the element type.
    ErrorCode Store(std::size_t offset, const Variant& value);

    // New bounds as ReDim gives them. Without preserve every element becomes the default; with
    // preserve only the last dimension may change (SubscriptOutOfRange otherwise) and the
    // elements that stay in range keep their values. Fails as Make does, changing nothing.
    ErrorCode Resize(std::span<const ArrayBound> bounds, bool preserve);

    // Back to no dimensions (Erase of a dynamic array).
    void Clear();

    friend bool operator==(const VariantArray&, const VariantArray&) = delete;

private:
    // Takes memory for size elements in place of the elements held, and charges making them as
    // work: OutOfMemory past the account's bound, UserInterrupt when the budget is spent (the
    // memory then given back), the elements not yet made.
    ErrorCode TakeStorage(std::size_t size);

    VarType m_element;
    std::vector<ArrayBound> m_bounds;
    std::vector<Variant> m_elements;
    MemoryCharge m_charge;
};

}  // namespace enable
