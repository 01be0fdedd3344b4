#pragma once

#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

// An allocator that keeps count of the bytes it holds from its underlying
// allocator: what a log record or a record buffer costs against a budget.
// Each block carries an 8-byte header with the block's full size, so a
// request of n bytes costs n rounded up to a multiple of 8, plus 8 (1 byte
// costs 16). Blocks are therefore aligned to 8 bytes, enough for every value
// a record or a buffer keeps.
//
// The count is not atomic: a counting allocator serves one thread at a time.
class apql_CountingAllocator : public fndma_Allocator {
public:
    // Over basicAllocator (null: the default allocator).
    explicit apql_CountingAllocator(fndma_Allocator* basicAllocator = nullptr);
    apql_CountingAllocator(const apql_CountingAllocator&) = delete;
    apql_CountingAllocator& operator=(const apql_CountingAllocator&) = delete;
    ~apql_CountingAllocator() override;

    // Null, with nothing counted, for a size of 0 or less. Throws bad_alloc
    // when the padded size passes the 32-bit range or the underlying
    // allocator has nothing.
    void* allocate(int size) override;
    // Nothing for null.
    void deallocate(void* address) override;

    // Bytes currently held from the underlying allocator, headers included.
    int numBytesInUse() const { return d_numBytesInUse; }
    fndma_Allocator* underlyingAllocator() const { return d_allocator_p; }

private:
    static constexpr int kHeaderSize = 8;

    fndma_Allocator* d_allocator_p;
    int d_numBytesInUse = 0;
};

}  // namespace OstraneLP
