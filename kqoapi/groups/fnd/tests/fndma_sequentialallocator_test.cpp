/*
 * Checks how a sequential allocator cuts requests from buffers that double from 32 bytes, and when
 * a request gets a block of its own instead. The fixture first measures the header added to each
 * block, so the tests can compare the plain buffer sizes seen upstream, in order of request.
 * Memory comes back through release or destruction, not through deallocate. The recorder is a
 * fixture member and so outlives the allocator local to each test.
 */
#include "kqoapi/groups/fnd/fndma_sequentialallocator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <new>
#include <vector>

#include "kqoapi/groups/fnd/fnds_alignment.h"
#include "kqoapi/groups/fnd/tests/recording_allocator.h"

namespace OstraneLP {
namespace {

// Block requests of the sequential allocator seen upstream, less the block
// header (learnt from a dedicated block of a known size).
class FndmaSequentialAllocatorTest : public ::testing::Test {
protected:
    FndmaSequentialAllocatorTest() {
        // A first request of 100 bytes gets a block of exactly that size, so whatever upstream
        // sees beyond 100 is the header. The list is cleared afterwards to keep the probe out of
        // the tests' results.
        fndma_SequentialAllocator probe(&upstream);
        probe.allocate(100);
        header = upstream.sizes.at(0) - 100;
        upstream.sizes.clear();
    }
    std::vector<int> buffers() const {
        std::vector<int> result;
        for (int size : upstream.sizes) result.push_back(size - header);
        return result;
    }
    RecordingAllocator upstream;
    int header = 0;
};

TEST_F(FndmaSequentialAllocatorTest, LargeFirstRequestGetsADedicatedBlock) {
    fndma_SequentialAllocator allocator(&upstream);
    allocator.allocate(100);
    allocator.allocate(64);
    // The dedicated blocks leave no buffer to continue in and do not start the doubling, so this
    // request opens the first buffer at 32.
    allocator.allocate(10);
    EXPECT_EQ((std::vector<int>{100, 64, 32}), buffers());
}

TEST_F(FndmaSequentialAllocatorTest, SmallFirstRequestStartsTheDoubling) {
    fndma_SequentialAllocator allocator(&upstream);
    char* first = static_cast<char*>(allocator.allocate(10));
    // 10 + 22 fills the 32 bytes exactly. The single byte then opens the buffer of 64, and with 63
    // left the request for 64 moves on to 128.
    EXPECT_EQ(first + 10, allocator.allocate(22));
    allocator.allocate(1);
    allocator.allocate(64);
    EXPECT_EQ((std::vector<int>{32, 64, 128}), buffers());
}

TEST_F(FndmaSequentialAllocatorTest, ReserveCapacityTakesABufferOnlyWhenNeeded) {
    fndma_SequentialAllocator allocator(&upstream);
    allocator.reserveCapacity(0);
    // Rounded up to a buffer of 128, which also covers the reservation of 90 and the allocation of
    // 100. The remaining 28 bytes are too few for 40.
    allocator.reserveCapacity(100);
    allocator.reserveCapacity(90);
    allocator.allocate(100);
    // The next buffer size doubled from 32, not from the reserved 128.
    allocator.allocate(40);
    EXPECT_EQ((std::vector<int>{128, 64}), buffers());
}

TEST_F(FndmaSequentialAllocatorTest, ReleaseStartsAgainFromThirtyTwo) {
    {
        fndma_SequentialAllocator allocator(&upstream);
        void* block = allocator.allocate(10);
        allocator.deallocate(block);
        // deallocate does not make the bytes available again, so the next request gets a new
        // address.
        EXPECT_NE(block, allocator.allocate(10));
        for (int i = 0; i < 20; ++i) allocator.allocate(30);
        allocator.release();
        EXPECT_TRUE(upstream.live.empty());
        upstream.sizes.clear();
        allocator.allocate(10);
        EXPECT_EQ((std::vector<int>{32}), buffers());
    }
    EXPECT_TRUE(upstream.live.empty());
}

TEST_F(FndmaSequentialAllocatorTest, MaximumAlignmentStrategy) {
    fndma_SequentialAllocator allocator(fndma_BufferAllocator::MAXIMUM_ALIGNMENT, &upstream);
    // Odd sizes in a row would leave the following address unaligned if the allocator did not pad
    // between them.
    for (int size : {1, 3, 2, 7, 1, 5, 100, 9}) {
        const auto address = reinterpret_cast<std::uintptr_t>(allocator.allocate(size));
        EXPECT_EQ(0u, address % fnds_Alignment::MAX_ALIGNMENT) << size;
    }
}

TEST_F(FndmaSequentialAllocatorTest, HugeRequestsNeverWrapIntoSmallBuffers) {
    fndma_SequentialAllocator allocator(&upstream);
    // With the header added the size would pass INT_MAX, so it fails before a request goes
    // upstream. The later request for 2^30 + 1 does go upstream and is refused there, which is why
    // it appears in the list.
    EXPECT_THROW(allocator.allocate(INT_MAX), std::bad_alloc);
    EXPECT_TRUE(upstream.sizes.empty());
    allocator.allocate(10);
    // Doubling from 64 would pass INT_MAX: the buffer is the request itself.
    EXPECT_THROW(allocator.allocate((1 << 30) + 1), std::bad_alloc);
    EXPECT_EQ((std::vector<int>{32, (1 << 30) + 1}), buffers());
    EXPECT_THROW(allocator.allocate(INT_MAX), std::bad_alloc);
    EXPECT_THROW(allocator.reserveCapacity(INT_MAX - 1), std::bad_alloc);
    EXPECT_EQ(2u, upstream.sizes.size());
    // A refused buffer leaves the current one in place.
    EXPECT_NE(nullptr, allocator.allocate(8));
    EXPECT_EQ(2u, upstream.sizes.size());
}

}  // namespace
}  // namespace OstraneLP
