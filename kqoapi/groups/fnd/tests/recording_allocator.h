#pragma once

#include <climits>
#include <new>
#include <vector>

#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {

// Remembers the size of every request and can refuse requests: past a number
// of allocations, or any request larger than a limit (so a test can ask for
// huge blocks without the heap serving them).
class RecordingAllocator : public CountingAllocator {
public:
    void* allocate(int size) override {
        sizes.push_back(size);
        if (allocations >= allocationLimit || size > sizeLimit) throw std::bad_alloc();
        return CountingAllocator::allocate(size);
    }
    std::vector<int> sizes;
    int allocationLimit = INT_MAX;
    int sizeLimit = 1 << 20;
};

}  // namespace OstraneLP
