/*
 * Checks how a multipool allocator spreads requests over pools whose object sizes double from 8,
 * and what it asks of the upstream allocator beneath it. Reuse of a slot shows in the returned
 * addresses, while chunks and oversized blocks show in the recorder's counters. The constructor
 * already takes the pool array from upstream, so counts are compared with a baseline read after
 * construction. The recorder is declared before the allocator and therefore outlives it.
 */
#include "kqoapi/groups/fnd/fndma_multipoolallocator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <new>

#include "kqoapi/groups/fnd/fnds_alignment.h"
#include "kqoapi/groups/fnd/tests/recording_allocator.h"

namespace OstraneLP {
namespace {

bool maxAligned(const void* address) {
    return reinterpret_cast<std::uintptr_t>(address) % fnds_Alignment::MAX_ALIGNMENT == 0;
}

// Pool i serves sizes up to 8 << i: a slot freed by one size is the next slot
// of every size of the same pool and of no other.
TEST(FndmaMultipoolAllocator, SizesGoToThePoolOfTheirPowerOfTwo) {
    struct Case {
        int size;
        int pool;
    };
    const Case cases[] = {{1, 0},    {8, 0},    {9, 1},     {16, 1},    {17, 2},
                          {32, 2},   {33, 3},   {64, 3},    {65, 4},    {1000, 7},
                          {1024, 7}, {1025, 8}, {8193, 11}, {16384, 11}};
    RecordingAllocator upstream;
    fndma_MultipoolAllocator allocator(12, &upstream);
    for (const Case& c : cases) {
        void* block = allocator.allocate(c.size);
        ASSERT_TRUE(maxAligned(block)) << c.size;
        allocator.deallocate(block);
        // For size 9 in pool 1 this is 16: a request for 17 goes to pool 2 and must miss the freed
        // slot, and a request for 16 must then get it back. In pool 11 the request for 16385 is
        // past the last pool and becomes an oversized block.
        const int largest = 8 << c.pool;
        void* other = allocator.allocate(largest + 1);
        EXPECT_NE(block, other) << c.size;
        EXPECT_EQ(block, allocator.allocate(largest)) << c.size;
        allocator.deallocate(other);
        allocator.deallocate(block);
    }
}

TEST(FndmaMultipoolAllocator, OversizedBlocksGoBackAtOnce) {
    RecordingAllocator upstream;
    fndma_MultipoolAllocator allocator(12, &upstream);
    const int before = upstream.allocations;
    // Twelve pools end at 8 << 11 = 16384, so this is the smallest size that bypasses them.
    void* block = allocator.allocate(16385);
    EXPECT_EQ(before + 1, upstream.allocations);
    EXPECT_TRUE(maxAligned(block));
    const int freed = upstream.deallocations;
    allocator.deallocate(block);
    EXPECT_EQ(freed + 1, upstream.deallocations);
    allocator.deallocate(nullptr);
    EXPECT_EQ(freed + 1, upstream.deallocations);
}

TEST(FndmaMultipoolAllocator, EmptyAndNegativeRequestsGetNothing) {
    RecordingAllocator upstream;
    fndma_MultipoolAllocator allocator(4, &upstream);
    const int before = upstream.allocations;
    EXPECT_EQ(nullptr, allocator.allocate(0));
    // A negative size used to index a pool far past the end of the array.
    EXPECT_EQ(nullptr, allocator.allocate(-1));
    EXPECT_EQ(nullptr, allocator.allocate(INT_MIN));
    EXPECT_EQ(before, upstream.allocations);
}

TEST(FndmaMultipoolAllocator, SizesThatWouldWrapAreBadAlloc) {
    RecordingAllocator upstream;
    fndma_MultipoolAllocator allocator(4, &upstream);
    // The recorder notes a size even if the request is then refused, so an unchanged length means
    // the exception came before upstream was asked.
    const std::size_t requests = upstream.sizes.size();
    EXPECT_THROW(allocator.allocate(INT_MAX), std::bad_alloc);
    EXPECT_THROW(allocator.allocate(INT_MAX - 8), std::bad_alloc);
    EXPECT_EQ(requests, upstream.sizes.size());
    // The largest pool's size must fit a signed 32-bit size.
    EXPECT_THROW(fndma_MultipoolAllocator(fndma_Multipool::MAX_NUM_POOLS + 1, &upstream),
                 std::bad_alloc);
    // With n pools the largest size is 8 << (n - 1). 1 << 30 is 8 << 27, and one more pool would
    // need 1 << 31, past INT_MAX.
    EXPECT_EQ(1 << 30,
              fndma_Multipool(fndma_Multipool::MAX_NUM_POOLS, &upstream).maxPooledObjectSize());
}

TEST(FndmaMultipoolAllocator, ReserveCapacityFillsTheChosenPool) {
    RecordingAllocator upstream;
    fndma_MultipoolAllocator allocator(6, &upstream);
    allocator.reserveCapacity(0, 10);
    const int before = upstream.allocations;
    // 40 belongs to pool 3, which serves 33 to 64. The loop uses up the ten reserved objects with
    // sizes 33 to 42, so the request for 64 is the eleventh and takes a new chunk.
    allocator.reserveCapacity(40, 10);
    EXPECT_EQ(before + 1, upstream.allocations);
    for (int i = 0; i < 10; ++i) allocator.allocate(33 + i);
    EXPECT_EQ(before + 1, upstream.allocations);
    allocator.allocate(64);
    EXPECT_EQ(before + 2, upstream.allocations);
}

TEST(FndmaMultipoolAllocator, ReleaseKeepsOnlyThePoolArray) {
    RecordingAllocator upstream;
    {
        fndma_MultipoolAllocator allocator(12, &upstream);
        ASSERT_EQ(1u, upstream.live.size());
        // The sizes run 1, 4, 13, 40 up to 29524: nine are pooled and the last is already
        // oversized.
        for (int size = 1; size < 40000; size = size * 3 + 1) allocator.allocate(size);
        allocator.allocate(100000);
        allocator.release();
        EXPECT_EQ(1u, upstream.live.size());
        for (int size = 1; size < 40000; size = size * 3 + 1) allocator.allocate(size);
    }
    EXPECT_TRUE(upstream.live.empty());
    EXPECT_EQ(0, upstream.unknownFrees);
}

TEST(FndmaMultipoolAllocator, RefusedPoolArrayLeavesNothing) {
    RecordingAllocator upstream;
    upstream.allocationLimit = 0;
    EXPECT_THROW(fndma_MultipoolAllocator(12, &upstream), std::bad_alloc);
    EXPECT_TRUE(upstream.live.empty());
}

TEST(FndmaMultipoolDeathTest, PreconditionsEndTheProcess) {
    EXPECT_DEATH(fndma_MultipoolAllocator(0), "");
    // Three pools end at 32. Unlike allocate, which serves larger sizes as oversized blocks,
    // reserving needs a pool that fits.
    EXPECT_DEATH(fndma_MultipoolAllocator(3).reserveCapacity(33, 1), "");
    EXPECT_DEATH(fndma_MultipoolAllocator(3).reserveCapacity(8, -1), "");
}

}  // namespace
}  // namespace OstraneLP
