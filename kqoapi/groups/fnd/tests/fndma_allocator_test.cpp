/*
 * Checks the small allocation helpers: the new/delete allocator, the guard that frees a block on
 * scope exit, string duplication, and size arithmetic that throws where int would overflow. The
 * guard and string tests use a counting allocator, so each free shows up as a number.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

#include "kqoapi/groups/fnd/fndma_deallocatorguard.h"
#include "kqoapi/groups/fnd/fndma_duplicatestring.h"
#include "kqoapi/groups/fnd/fndma_newdeleteallocator.h"
#include "kqoapi/groups/fnd/fndma_sizearith.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {
namespace {

TEST(FndmaNewDeleteAllocator, AllocatesPositiveSizesOnly) {
    fndma_NewDeleteAllocator& allocator = fndma_NewDeleteAllocator::singleton();
    EXPECT_EQ(&allocator, &fndma_NewDeleteAllocator::singleton());
    // Zero and negative sizes give null without throwing, so callers cannot treat null as running
    // out of memory.
    EXPECT_EQ(nullptr, allocator.allocate(0));
    EXPECT_EQ(nullptr, allocator.allocate(-5));
    void* block = allocator.allocate(13);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(block) % 8);
    std::memset(block, 0xAB, 13);
    allocator.deallocate(block);
    allocator.deallocate(nullptr);
}

TEST(FndmaDeallocatorGuard, FreesExactlyOnceUnlessReleased) {
    CountingAllocator allocator;
    void* kept = allocator.allocate(8);
    {
        fndma_DeallocatorGuard guard(kept, &allocator);
        // After release the guard's destructor must leave the block alone, so the second guard
        // below can free it without a double free.
        guard.release();
    }
    EXPECT_EQ(0, allocator.deallocations);
    { fndma_DeallocatorGuard guard(kept, &allocator); }
    EXPECT_EQ(1, allocator.deallocations);
    EXPECT_TRUE(allocator.live.empty());
}

TEST(FndmaDuplicateString, CopiesWithTheTerminatingZero) {
    CountingAllocator allocator;
    char* copy = duplicateString("OstraneComm", &allocator);
    EXPECT_STREQ("OstraneComm", copy);
    EXPECT_EQ(1, allocator.allocations);
    allocator.deallocate(copy);
    // An empty string still yields a terminated copy and not null, and it must be freed like the
    // others.
    char* empty = duplicateString("", &allocator);
    EXPECT_STREQ("", empty);
    allocator.deallocate(empty);
}

TEST(FndmaSizeArith, OverflowThrowsBadAllocation) {
    EXPECT_EQ(INT_MAX, fndma_SizeArith::add(INT_MAX - 1, 1));
    EXPECT_EQ(1 << 30, fndma_SizeArith::multiply(1 << 15, 1 << 15));
    EXPECT_EQ(0, fndma_SizeArith::multiply(0, INT_MAX));
    // False when nothing is thrown or the message differs; an exception of another type escapes
    // and fails the test.
    const auto throwsBadAllocation = [](auto operation) {
        try {
            operation();
        } catch (const std::bad_alloc& error) {
            return std::strcmp("bad allocation", error.what()) == 0;
        }
        return false;
    };
    EXPECT_TRUE(throwsBadAllocation([] { fndma_SizeArith::add(INT_MAX, 1); }));
    // 65536 * 32768 is 2^31, one more than INT_MAX.
    EXPECT_TRUE(throwsBadAllocation([] { fndma_SizeArith::multiply(65536, 32768); }));
    EXPECT_TRUE(throwsBadAllocation([] { fndma_SizeArith::multiply(-1, 8); }));
    // The sum -4 fits in an int, so it is the negative operand that is refused.
    EXPECT_TRUE(throwsBadAllocation([] { fndma_SizeArith::add(-8, 4); }));
}

}  // namespace
}  // namespace OstraneLP
