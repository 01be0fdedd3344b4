/*
 * Keeps the elements of an array of any rank in one flat vector, with the bounds deciding which
 * offset an index tuple means. Make and Resize first check the bounds, then charge memory and work
 * through TakeStorage, and only then touch the bounds and elements, so an error return leaves the
 * array as it was. Offset must use the same first-index-fastest layout that Resize relies on when
 * it preserves elements.
 */
#include "enable/values/variant_array.h"

#include "enable/syntax/limits.h"
#include "enable/values/coercion.h"
#include "enable/values/value_limits.h"

namespace enable {

namespace {

// Sets size to the product of the counts, or 0 without dimensions. Dividing the limit instead of
// multiplying keeps the product from overflowing: 4096 by 4096 reaches exactly 2^24 and passes,
// and a further dimension of 2 fails because 2 > 2^24 / 2^24.
ErrorCode CheckBounds(std::span<const ArrayBound> bounds, std::size_t& size) {
    if (bounds.size() > kMaxDimensions) return ErrorCode::SubscriptOutOfRange;
    size = bounds.empty() ? 0 : 1;
    for (const ArrayBound& bound : bounds) {
        if (bound.count < 0 || bound.Upper() > INT32_MAX) return ErrorCode::SubscriptOutOfRange;
        // Once size is 0 it stays 0, but the bounds of later dimensions are still checked.
        if (bound.count == 0) size = 0;
        if (size != 0 && static_cast<std::size_t>(bound.count) > kMaxArrayElements / size)
            return ErrorCode::OutOfMemory;
        size *= static_cast<std::size_t>(bound.count);
    }
    return ErrorCode::None;
}

// Counts only the variants themselves; text held by string elements is charged by its own
// StringBody.
std::size_t StorageBytes(std::size_t elements) {
    return elements * sizeof(Variant);
}

}  // namespace

VariantArray::VariantArray(const VariantArray& other)
    : m_element(other.m_element),
      m_bounds(other.m_bounds),
      m_elements(other.m_elements),
      m_charge(MemoryCharge::Take(StorageBytes(other.m_elements.size()))) {
    // The copy is already made here and a constructor returns no error code, so the result of
    // ChargeWork is not used.
    ChargeWork(StorageBytes(m_elements.size()));
}

VariantArray& VariantArray::operator=(const VariantArray& other) {
    // The copy is completed as a temporary and then moved in, so the old elements stay until it is
    // ready.
    if (this != &other) *this = VariantArray(other);
    return *this;
}

ErrorCode VariantArray::Make(VarType element, std::span<const ArrayBound> bounds,
                             VariantArray& out) {
    VariantArray array(element);
    if (const ErrorCode error = array.Resize(bounds, false); error != ErrorCode::None)
        return error;
    out = std::move(array);
    return ErrorCode::None;
}

// With dimensions 0 to 2 and 1 to 4, the indexes (2, 3) give 2 * 1 + 2 * 3 = 8. The output is
// written only on success.
ErrorCode VariantArray::Offset(std::span<const std::int32_t> indexes, std::size_t& offset) const {
    if (indexes.size() != m_bounds.size()) return ErrorCode::SubscriptOutOfRange;
    std::size_t at = 0;
    std::size_t stride = 1;
    for (std::size_t d = 0; d < indexes.size(); ++d) {
        const ArrayBound& bound = m_bounds[d];
        // Widened to 64 bits because an index near INT32_MAX minus a negative lower bound does not
        // fit in 32.
        const std::int64_t index = std::int64_t{indexes[d]} - bound.lower;
        if (index < 0 || index >= bound.count) return ErrorCode::SubscriptOutOfRange;
        at += static_cast<std::size_t>(index) * stride;
        stride *= static_cast<std::size_t>(bound.count);
    }
    offset = at;
    return ErrorCode::None;
}

// The offset is not checked here; it must be below Size(), as one from Offset is.
ErrorCode VariantArray::Store(std::size_t offset, const Variant& value) {
    return ChangeType(value, m_element, m_elements[offset]);
}

ErrorCode VariantArray::Resize(std::span<const ArrayBound> bounds, bool preserve) {
    // An array without dimensions has nothing to preserve, so it may take any rank even with
    // preserve set.
    if (!preserve || m_bounds.empty()) {
        // In place, so the old elements' charge counts toward the new ones.
        std::size_t size = 0;
        if (const ErrorCode error = CheckBounds(bounds, size); error != ErrorCode::None)
            return error;
        if (const ErrorCode error = TakeStorage(size); error != ErrorCode::None) return error;
        m_bounds.assign(bounds.begin(), bounds.end());
        m_elements = std::vector<Variant>(size, DefaultValue(m_element));
        return ErrorCode::None;
    }
    // The first index varies fastest, so keeping all but the last dimension keeps every
    // element's offset: the storage only grows or shrinks at its end.
    if (bounds.size() != m_bounds.size()) return ErrorCode::SubscriptOutOfRange;
    for (std::size_t d = 0; d + 1 < bounds.size(); ++d) {
        if (bounds[d] != m_bounds[d]) return ErrorCode::SubscriptOutOfRange;
    }
    // A new lower bound would give the kept elements other indexes, even with the same count.
    if (bounds.back().lower != m_bounds.back().lower) return ErrorCode::SubscriptOutOfRange;
    std::size_t size = 0;
    if (const ErrorCode error = CheckBounds(bounds, size); error != ErrorCode::None) return error;
    // Growing may move every element kept, besides making the new ones.
    if (const ErrorCode error = TakeStorage(size); error != ErrorCode::None) return error;
    m_bounds.back() = bounds.back();
    // Growing 2 by 3 to 2 by 4 goes from 6 to 8 elements, and zero-based (1, 2) stays at offset 1
    // + 2 * 2 = 5.
    m_elements.resize(size, DefaultValue(m_element));
    return ErrorCode::None;
}

ErrorCode VariantArray::TakeStorage(std::size_t size) {
    if (!m_charge.TryResize(StorageBytes(size))) return ErrorCode::OutOfMemory;
    if (ChargeWork(StorageBytes(size))) return ErrorCode::None;
    // Puts the charge back to the elements still held, which is why callers must not change
    // m_elements before this method succeeds.
    m_charge.TryResize(StorageBytes(m_elements.size()));
    return ErrorCode::UserInterrupt;
}

void VariantArray::Clear() {
    m_bounds.clear();
    // Swapping with an empty vector frees the buffer, which clear() would keep, so the charge can
    // then drop to 0.
    std::vector<Variant>().swap(m_elements);
    m_charge.TryResize(0);
}

}  // namespace enable
