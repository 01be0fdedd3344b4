#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace kqoapi {

// Elements of one size, appended in runs; the capacity grows by a fixed step.
class GrowableArray {
public:
    // Null when the element size or the step is 0 or less or the capacity negative: a step of 0
    // could never make room.
    static std::unique_ptr<GrowableArray> Create(long capacity, long elementSize, long step);

    // Copies n elements behind the last; 0, or -1915 (the array unchanged) when memory runs out
    // or n is negative.
    int Append(const void* elements, long n);

    long Count() const { return m_count; }
    long Capacity() const { return m_capacity; }
    const void* Item(long index) const;

private:
    GrowableArray(long capacity, long elementSize, long step);

    long m_count = 0;
    long m_capacity;
    long m_elementSize;
    long m_step;
    std::vector<unsigned char> m_items;
};

}  // namespace kqoapi
