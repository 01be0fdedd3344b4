#pragma once

namespace OstraneLP {

// The allocator protocol: every memory-owning object of the library takes one
// and frees through the allocator it allocated from. Sizes are signed 32-bit.
class fndma_Allocator {
public:
    virtual ~fndma_Allocator();
    // A block of at least size bytes aligned for any fundamental type.
    virtual void* allocate(int size) = 0;
    virtual void deallocate(void* address) = 0;
};

}  // namespace OstraneLP
