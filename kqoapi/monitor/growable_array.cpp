/*
 * Keeps equal-sized elements packed in one byte vector, sized to the whole capacity and not just
 * to the elements in use. Append checks its sums for overflow, widens the vector in whole steps if
 * needed and only then copies. Growing may move the storage, so a pointer from Item is good only
 * until the next Append.
 */
#include "kqoapi/monitor/growable_array.h"

#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>

namespace kqoapi {

GrowableArray::GrowableArray(long capacity, long elementSize, long step)
    : m_capacity(capacity), m_elementSize(elementSize), m_step(step) {}

std::unique_ptr<GrowableArray> GrowableArray::Create(long capacity, long elementSize, long step) {
    if (capacity < 0 || elementSize <= 0 || step <= 0) return nullptr;
    if (capacity > LONG_MAX / elementSize) return nullptr;
    std::unique_ptr<GrowableArray> array(new GrowableArray(capacity, elementSize, step));
    try {
        array->m_items.resize(static_cast<std::size_t>(capacity * elementSize));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return array;
}

int GrowableArray::Append(const void* elements, long n) {
    if (n < 0 || (n > 0 && elements == nullptr) || n > LONG_MAX - m_count) return -1915;
    const long needed = m_count + n;
    long capacity = m_capacity;
    if (capacity < needed) {
        // Rounds the shortfall up to whole steps: capacity 10, step 8 and 19 needed give (9 + 7) /
        // 8 = 2 steps, so 26.
        const long steps = (needed - capacity + m_step - 1) / m_step;
        if (steps > (LONG_MAX - capacity) / m_step) return -1915;
        capacity += steps * m_step;
    }
    if (capacity > LONG_MAX / m_elementSize) return -1915;
    try {
        m_items.resize(static_cast<std::size_t>(capacity * m_elementSize));
    } catch (const std::exception&) {
        return -1915;
    }
    // Stored only after the resize worked, so a failed call keeps the old capacity.
    m_capacity = capacity;
    if (n > 0) {
        std::memcpy(m_items.data() + m_count * m_elementSize, elements,
                    static_cast<std::size_t>(n * m_elementSize));
    }
    m_count = needed;
    return 0;
}

const void* GrowableArray::Item(long index) const {
    if (index < 0 || index >= m_count) return nullptr;
    return m_items.data() + index * m_elementSize;
}

}  // namespace kqoapi
