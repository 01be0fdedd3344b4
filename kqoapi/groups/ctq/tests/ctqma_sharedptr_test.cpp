/*
 * Checks what a shared pointer allocates, frees and destroys, by giving it allocators that count
 * their calls or refuse them. The inner braces end the pointers' lives before the counters are
 * read, so the last expectations see the final release.
 */
#include "kqoapi/groups/ctq/ctqma_sharedptr.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <new>

#include "kqoapi/groups/ctq/ctqma_sharedptrinplacerepimpl.h"
#include "kqoapi/groups/ctq/ctqma_sharedptrutil.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {
namespace {

TEST(CtqmaSharedPtr, InplaceBufferIsOneBlockFreedWithTheLastReference) {
    CountingAllocator allocator;
    {
        ctqma_SharedPtr<char> first = ctqma_SharedPtrUtil::createInplaceBuffer(100, &allocator);
        EXPECT_EQ(1, allocator.allocations);
        EXPECT_EQ(&allocator, first.rep()->allocator());
        // The bytes follow the representation inside its block.
        EXPECT_EQ(
            reinterpret_cast<char*>(first.rep()) + sizeof(ctqma_SharedPtr_InplaceRepImpl<char>),
            first.ptr());
        std::memset(first.ptr(), 0x5A, 100);
        ctqma_SharedPtr<char> second = first;
        EXPECT_EQ(2, first.numReferences());
        // Dropping one of two references must leave the block alive, since second still reads byte
        // 99 of it below.
        first.reset();
        EXPECT_EQ(1, second.numReferences());
        EXPECT_EQ(0, allocator.deallocations);
        EXPECT_EQ(0x5A, second.ptr()[99]);
    }
    EXPECT_EQ(1, allocator.deallocations);
    EXPECT_EQ(0, allocator.unknownFrees);
}

TEST(CtqmaSharedPtr, NilDeleterFreesOnlyTheRepresentation) {
    CountingAllocator allocator;
    char bytes[4] = {1, 2, 3, 4};
    {
        // The deleter must leave bytes alone, as it is an automatic array; the one allocation
        // counted below is the representation's.
        ctqma_SharedPtr<char> shared(bytes, ctqma_SharedPtrNilDeleter(), &allocator);
        // A move hands the reference over instead of adding one, so the count stays at 1 and the
        // source is left null.
        ctqma_SharedPtr<char> moved = std::move(shared);
        EXPECT_EQ(nullptr, shared.ptr());
        EXPECT_EQ(bytes, moved.ptr());
        EXPECT_EQ(1, moved.numReferences());
    }
    EXPECT_EQ(1, allocator.allocations);
    EXPECT_EQ(1, allocator.deallocations);
    EXPECT_EQ(0, allocator.unknownFrees);
    EXPECT_EQ(4, bytes[3]);
}

class FailingAllocator : public fndma_Allocator {
public:
    void* allocate(int) override { throw std::bad_alloc(); }
    void deallocate(void*) override {}
};

TEST(CtqmaSharedPtr, ObjectGoesToItsDeleterWhenTheRepresentationCannotBeMade) {
    FailingAllocator failing;
    int deleted = 0;
    const auto deleter = [&deleted](char*) { ++deleted; };
    char byte = 0;
    // The allocation throws before a representation exists to own the object, so the constructor
    // itself has to run the deleter or the object would leak.
    EXPECT_THROW(ctqma_SharedPtr<char>(&byte, deleter, &failing), std::bad_alloc);
    EXPECT_EQ(1, deleted);
}

// The block holds the representation too: a size near the 32-bit limit must
// not wrap into a small block.
TEST(CtqmaSharedPtr, OversizedInplaceBufferIsABadAllocation) {
    CountingAllocator allocator;
    // The allocator takes an int size, which cannot hold INT_MAX plus the representation; the zero
    // count shows the refusal comes before the allocator is asked.
    EXPECT_THROW(ctqma_SharedPtrUtil::createInplaceBuffer(INT_MAX, &allocator), std::bad_alloc);
    EXPECT_EQ(0, allocator.allocations);
}

}  // namespace
}  // namespace OstraneLP
