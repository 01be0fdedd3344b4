#pragma once

#include <cstdlib>
#include <set>

#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

// Counts and remembers its blocks, so a test can see double or missing frees.
class CountingAllocator : public fndma_Allocator {
public:
    void* allocate(int size) override {
        void* block = std::malloc(static_cast<std::size_t>(size));
        ++allocations;
        live.insert(block);
        return block;
    }
    void deallocate(void* address) override {
        ++deallocations;
        if (live.erase(address) == 0) ++unknownFrees;
        std::free(address);
    }
    int allocations = 0;
    int deallocations = 0;
    int unknownFrees = 0;
    std::set<void*> live;
};

}  // namespace OstraneLP
