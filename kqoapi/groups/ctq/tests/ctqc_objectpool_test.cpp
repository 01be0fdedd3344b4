/*
 * Tests the object pool's growth, reuse, teardown and recovery from failed growth. The pool builds
 * its objects through a functor around createPooled(), which counts them in Pooled::alive and can
 * be told to throw. Each test's pool is a local, so it is gone before the fixture's destructor
 * checks that no object is left alive.
 */
#include "kqoapi/groups/ctq/ctqc_objectpool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <set>
#include <stdexcept>
#include <vector>

#include "kqoapi/groups/ctq/ctqfi_vfunc1f2.h"
#include "kqoapi/groups/fnd/tests/recording_allocator.h"

namespace OstraneLP {
namespace {

// An object that knows the allocator it was built with and counts the lives
// of its kind.
struct Pooled {
    explicit Pooled(fndma_Allocator* allocator) : allocator(allocator) { ++alive; }
    ~Pooled() { --alive; }
    static inline int alive = 0;
    // Counts the creations that still succeed; -1 switches the failure off.
    static inline int failAfter = -1;  // creator throws once this reaches 0

    fndma_Allocator* allocator;
    long double widest = 0;  // the pool must place it max-aligned
    int value = 0;
};

void createPooled(void* storage, fndma_Allocator* allocator) {
    if (Pooled::failAfter == 0) throw std::runtime_error("creator refused");
    if (Pooled::failAfter > 0) --Pooled::failAfter;
    new (storage) Pooled(allocator);
}

using Creator = ctqfi_Vfunc1F2<void (*)(void*, fndma_Allocator*), void*, fndma_Allocator*>;
using Pool = ctqc_ObjectPool<Pooled>;

class CtqcObjectPool : public ::testing::Test {
protected:
    CtqcObjectPool() { Pooled::failAfter = -1; }
    ~CtqcObjectPool() override { EXPECT_EQ(Pooled::alive, 0); }

    Pool::Creator creator() {
        // The first allocator argument supplies the functor's own memory; the last is bound as the
        // second argument of createPooled().
        return Pool::Creator(fndfr_Counted::create<Creator>(&allocator, &createPooled, &allocator));
    }

    RecordingAllocator allocator;
};

TEST_F(CtqcObjectPool, GrowsByOneTwoFourUpToThirtyTwoThenByThirtyTwo) {
    Pool pool(creator(), &allocator);
    EXPECT_EQ(pool.numObjects(), 0);
    std::vector<int> steps;
    std::vector<Pooled*> taken;
    // The 127 objects taken are exactly the sum of the eight steps, so the last block is used up
    // and none stays available.
    for (int i = 0; i < 1 + 2 + 4 + 8 + 16 + 32 + 32 + 32; ++i) {
        const int before = pool.numObjects();
        taken.push_back(pool.getObject());
        if (pool.numObjects() != before) steps.push_back(pool.numObjects() - before);
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 4, 8, 16, 32, 32, 32}));
    EXPECT_EQ(pool.numAvailableObjects(), 0);
    for (Pooled* object : taken) {
        EXPECT_EQ(object->allocator, &allocator);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object) % alignof(std::max_align_t), 0u);
    }
    EXPECT_EQ(std::set<Pooled*>(taken.begin(), taken.end()).size(), taken.size());
}

TEST_F(CtqcObjectPool, GivenBackObjectsComeOutAgainAsTheyWereLeft) {
    Pool pool(creator(), &allocator);
    Pooled* first = pool.getObject();
    Pooled* second = pool.getObject();
    first->value = 7;
    EXPECT_EQ(pool.numAvailableObjects(), 1);  // the block of two has one left
    pool.releaseObject(first);
    EXPECT_EQ(pool.numAvailableObjects(), 2);
    Pooled* again = pool.getObject();
    // Two objects were free, and the one given back last comes out first.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->value, 7);  // the taker makes it ready
    EXPECT_EQ(pool.numObjects(), 3);
    pool.releaseObject(again);
    pool.releaseObject(second);
    EXPECT_EQ(pool.numAvailableObjects(), pool.numObjects());
}

TEST_F(CtqcObjectPool, DestructionDestroysEveryObjectAndFreesEveryBlock) {
    {
        Pool pool(creator(), &allocator);
        Pooled* kept = pool.getObject();  // still handed out: destroyed all the same
        pool.releaseObject(pool.getObject());
        pool.getObject();
        (void)kept;
        // The first call made a block of one and the second a block of two; the third reused a
        // free object.
        EXPECT_EQ(Pooled::alive, 3);
    }
    EXPECT_EQ(Pooled::alive, 0);
    EXPECT_TRUE(allocator.live.empty());
    EXPECT_EQ(allocator.unknownFrees, 0);
}

TEST_F(CtqcObjectPool, FailedGrowthLeavesThePoolAsItWas) {
    Pool pool(creator(), &allocator);
    Pooled* first = pool.getObject();
    Pooled::failAfter = 1;  // the second object of the next block fails
    // Of the block of two, the first object is built and the second throws, so the first must be
    // destroyed again for alive to return to 1.
    EXPECT_THROW(pool.getObject(), std::runtime_error);
    EXPECT_EQ(pool.numObjects(), 1);
    EXPECT_EQ(Pooled::alive, 1);
    // No further allocation is allowed now. failAfter is still 0, so seeing bad_alloc shows that
    // the block is requested before the creator runs.
    allocator.allocationLimit = allocator.allocations;
    EXPECT_THROW(pool.getObject(), std::bad_alloc);
    allocator.allocationLimit = INT_MAX;
    Pooled::failAfter = -1;
    // The failed steps do not count: growth goes on with two.
    Pooled* second = pool.getObject();
    EXPECT_EQ(pool.numObjects(), 3);
    pool.releaseObject(second);
    pool.releaseObject(first);
}

}  // namespace
}  // namespace OstraneLP
