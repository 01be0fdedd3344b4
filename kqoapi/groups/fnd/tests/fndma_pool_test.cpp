/*
 * Checks the fixed-size object pool and the two block lists by watching when they turn to the
 * upstream allocator and what they give back. A pool takes a chunk of several objects at a time,
 * threads them on a free list and serves requests from it, so a rise in upstream allocations marks
 * the moment the list ran dry. The tests use this to pin down chunk sizes, reuse, reservation and
 * release. The recorder's live blocks and unknown frees then show that memory is returned, and
 * only memory that came from it.
 */
#include "kqoapi/groups/fnd/fndma_pool.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <new>
#include <set>
#include <vector>

#include "kqoapi/groups/fnd/fndma_blocklist.h"
#include "kqoapi/groups/fnd/fndma_simpleblocklist.h"
#include "kqoapi/groups/fnd/fnds_alignment.h"
#include "kqoapi/groups/fnd/tests/recording_allocator.h"

namespace OstraneLP {
namespace {

constexpr int POOL_MAX = fnds_Alignment::MAX_ALIGNMENT;

bool poolMaxAligned(const void* address) {
    return reinterpret_cast<std::uintptr_t>(address) % POOL_MAX == 0;
}

// The numbers of the objects (from 1) whose allocation took a new chunk.
std::vector<int> replenishPoints(fndma_Pool& pool, const CountingAllocator& upstream, int count) {
    // Nothing is given back to the pool inside the loop, since a freed object would be reused and
    // hide the next chunk. Points are relative to this call, not to the life of the pool.
    std::vector<int> points;
    for (int i = 1; i <= count; ++i) {
        const int before = upstream.allocations;
        pool.allocate();
        if (upstream.allocations != before) points.push_back(i);
    }
    return points;
}

TEST(FndmaPool, GrowsGeometricallyToThirtyTwo) {
    RecordingAllocator upstream;
    fndma_Pool pool(12, &upstream);
    // 12 bytes are rounded up to a multiple of the maximum alignment, which keeps neighbouring
    // objects in a chunk aligned.
    EXPECT_EQ(16, pool.objectSize());
    // Chunks of 1, 2, 4, 8, 16, then 32 objects for ever.
    EXPECT_EQ((std::vector<int>{1, 2, 4, 8, 16, 32, 64, 96, 128}),
              replenishPoints(pool, upstream, 130));
}

TEST(FndmaPool, FixedAndNegativeChunkCounts) {
    RecordingAllocator fixedUpstream;
    // A positive count is a constant chunk size: five objects per chunk put the new chunks at 1, 6
    // and 11. A negative count is the starting size of a growing one.
    fndma_Pool fixed(8, 5, &fixedUpstream);
    EXPECT_EQ((std::vector<int>{1, 6, 11}), replenishPoints(fixed, fixedUpstream, 12));
    RecordingAllocator growingUpstream;
    fndma_Pool growing(8, -20, &growingUpstream);
    // -20 doubles once to -40, which is past 32 and stays at 40.
    EXPECT_EQ((std::vector<int>{1, 21, 61, 101}), replenishPoints(growing, growingUpstream, 101));
}

TEST(FndmaPool, ObjectsAreThreadedInAddressOrderAndReused) {
    RecordingAllocator upstream;
    fndma_Pool pool(12, 4, &upstream);
    std::vector<char*> objects;
    for (int i = 0; i < 4; ++i) objects.push_back(static_cast<char*>(pool.allocate()));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(poolMaxAligned(objects[i]));
        EXPECT_EQ(objects[0] + 16 * i, objects[i]);
    }
    // The free list is last in, first out: objects[1] is freed last and must come back first.
    pool.deallocate(objects[2]);
    pool.deallocate(objects[1]);
    EXPECT_EQ(objects[1], pool.allocate());
    EXPECT_EQ(objects[2], pool.allocate());
    EXPECT_EQ(1, upstream.allocations);
}

TEST(FndmaPool, ReserveCapacityCountsTheFreeList) {
    RecordingAllocator upstream;
    fndma_Pool pool(24, &upstream);
    pool.reserveCapacity(3);
    EXPECT_EQ(1, upstream.allocations);
    pool.reserveCapacity(2);
    EXPECT_EQ(1, upstream.allocations);
    // Uses up the reserved objects so that the next allocation has to take a chunk.
    for (int i = 0; i < 3; ++i) pool.allocate();
    EXPECT_EQ(1, upstream.allocations);
    // Reserving leaves the geometric growth where it was: the next chunk holds one.
    EXPECT_EQ((std::vector<int>{1, 2}), replenishPoints(pool, upstream, 2));
}

TEST(FndmaPool, ReleaseAndDestructionReturnEveryChunk) {
    RecordingAllocator upstream;
    {
        fndma_Pool pool(40, &upstream);
        // Twenty objects span chunks of 1, 2, 4, 8 and 16, so release has five to return. The
        // three allocated afterwards are left to the destructor.
        for (int i = 0; i < 20; ++i) pool.allocate();
        pool.release();
        EXPECT_TRUE(upstream.live.empty());
        for (int i = 0; i < 3; ++i) pool.allocate();
        EXPECT_FALSE(upstream.live.empty());
    }
    EXPECT_TRUE(upstream.live.empty());
    EXPECT_EQ(0, upstream.unknownFrees);
}

TEST(FndmaPool, ChunkSizesThatWouldWrapAreBadAlloc) {
    RecordingAllocator upstream;
    EXPECT_THROW(fndma_Pool(INT_MAX, &upstream), std::bad_alloc);
    // 2^20 bytes times 4096 objects is 2^32, which does not fit a signed 32-bit size. The
    // constructor accepts the pair; the product is refused once a chunk is needed, and before
    // upstream is asked.
    fndma_Pool pool(1 << 20, 4096, &upstream);
    EXPECT_THROW(pool.allocate(), std::bad_alloc);
    EXPECT_THROW(pool.reserveCapacity(1 << 12), std::bad_alloc);
    EXPECT_TRUE(upstream.sizes.empty());
    // A refused chunk leaves the pool as it was.
    RecordingAllocator refusing;
    refusing.allocationLimit = 0;
    fndma_Pool refused(16, &refusing);
    EXPECT_THROW(refused.allocate(), std::bad_alloc);
    refusing.allocationLimit = INT_MAX;
    EXPECT_NE(nullptr, refused.allocate());
}

TEST(FndmaPoolDeathTest, PreconditionsEndTheProcess) {
    EXPECT_DEATH(fndma_Pool(0), "");
    EXPECT_DEATH(fndma_Pool(8, 0), "");
    // A negative count is used by its magnitude, and INT_MIN has none that fits an int.
    EXPECT_DEATH(fndma_Pool(8, INT_MIN), "");
}

TEST(FndmaBlockLists, BlocksAreAlignedAndFreedOneByOneOrAllAtOnce) {
    RecordingAllocator upstream;
    {
        fndma_BlockList list(&upstream);
        EXPECT_EQ(nullptr, list.allocate(0));
        std::vector<void*> blocks;
        for (int size : {1, 17, 100, 5}) {
            blocks.push_back(list.allocate(size));
            EXPECT_TRUE(poolMaxAligned(blocks.back()));
        }
        // Unlink from the middle, the head and the tail of the list.
        for (int index : {1, 3, 0}) {
            const int before = upstream.deallocations;
            list.deallocate(blocks[index]);
            EXPECT_EQ(before + 1, upstream.deallocations);
        }
        list.deallocate(nullptr);
        // Only the block of 100 bytes, at index 2, is still linked; release has to find it along
        // with the new one.
        EXPECT_EQ(1u, upstream.live.size());
        list.allocate(8);
        list.release();
        EXPECT_TRUE(upstream.live.empty());
        // Left allocated so that the destructor has a block to return.
        list.allocate(8);
    }
    EXPECT_TRUE(upstream.live.empty());
    EXPECT_EQ(0, upstream.unknownFrees);

    fndma_SimpleBlockList simple(&upstream);
    EXPECT_EQ(nullptr, simple.allocate(0));
    EXPECT_TRUE(poolMaxAligned(simple.allocate(3)));
    EXPECT_TRUE(poolMaxAligned(simple.allocate(29)));
    EXPECT_THROW(simple.allocate(INT_MAX), std::bad_alloc);
    simple.release();
    EXPECT_TRUE(upstream.live.empty());
}

}  // namespace
}  // namespace OstraneLP
