/*
 * Tests the one-argument functor handle, its counted representations and the object pool releaser.
 * Handles share a representation by reference count, and the allocator's counters show when its
 * block goes back. Small fakes record the calls that arrive, so the tests can check both the
 * arguments and their order.
 */
#include "kqoapi/groups/ctq/ctqf_vfunc1.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "kqoapi/groups/ctq/ctqc_objectpoolreleaser.h"
#include "kqoapi/groups/ctq/ctqfi_vfunc1f2.h"
#include "kqoapi/groups/ctq/ctqfi_vfunc1m1.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_logicerror.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {
namespace {

struct Created {
    void* storage = nullptr;
    fndma_Allocator* allocator = nullptr;
    int calls = 0;
};
// Global because createInto() is a plain function with no object to record into; the test that
// reads it resets it first.
Created g_created;

void createInto(void* storage, fndma_Allocator* allocator) {
    g_created.storage = storage;
    g_created.allocator = allocator;
    ++g_created.calls;
}

using Creator = ctqfi_Vfunc1F2<void (*)(void*, fndma_Allocator*), void*, fndma_Allocator*>;
using CreatorHandle = ctqf_Vfunc1<void*>;

class CtqfVfunc1 : public ::testing::Test {
protected:
    // The representation starts with a count of 0 and the returned handle makes it 1.
    CreatorHandle makeCreator() {
        return CreatorHandle(fndfr_Counted::create<Creator>(&allocator, &createInto, &bound));
    }
    CountingAllocator allocator;
    // Serves as an address distinct from allocator, so a mix-up between the functor's memory
    // source and its bound argument would show.
    CountingAllocator bound;
};

TEST_F(CtqfVfunc1, CreatorCallsItsFunctionWithTheBoundAllocator) {
    g_created = {};
    const CreatorHandle creator = makeCreator();
    int storage = 0;
    creator(&storage);
    EXPECT_EQ(g_created.calls, 1);
    EXPECT_EQ(g_created.storage, &storage);
    EXPECT_EQ(g_created.allocator, &bound);
    EXPECT_EQ(creator.rep()->allocator(), &allocator);
}

TEST_F(CtqfVfunc1, RepresentationStartsUncountedAndGoesBackWithTheLastHandle) {
    Creator* rep = fndfr_Counted::create<Creator>(&allocator, &createInto, &bound);
    EXPECT_EQ(rep->numReferences(), 0);
    {
        CreatorHandle first(rep);
        EXPECT_EQ(rep->numReferences(), 1);
        {
            const CreatorHandle second(first);
            EXPECT_EQ(rep->numReferences(), 2);
            EXPECT_TRUE(second == first);
        }
        EXPECT_EQ(rep->numReferences(), 1);
        EXPECT_EQ(allocator.deallocations, 0);
    }
    // The last handle has freed rep by now, so only the allocator may be asked.
    EXPECT_EQ(allocator.allocations, 1);
    EXPECT_EQ(allocator.deallocations, 1);
    EXPECT_EQ(allocator.unknownFrees, 0);
}

TEST_F(CtqfVfunc1, AssignmentTakesTheNewAndReleasesTheOld) {
    CreatorHandle a = makeCreator();
    CreatorHandle b = makeCreator();
    const CreatorHandle aCopy = a;
    a = aCopy;  // the same representation: nothing changes
    EXPECT_EQ(a.rep()->numReferences(), 2);

    // The first representation drops from 2 to 1 and is kept by aCopy; the second rises from 1 to
    // 2.
    a = b;
    EXPECT_EQ(aCopy.rep()->numReferences(), 1);
    EXPECT_EQ(b.rep()->numReferences(), 2);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == aCopy);

    b = CreatorHandle();
    a = CreatorHandle();
    // Only the second representation has lost its last handle here, so there is one deallocation;
    // aCopy still holds the first.
    EXPECT_EQ(allocator.deallocations, 1);
    EXPECT_FALSE(a.isSet());
    EXPECT_TRUE(a == b);
}

// The old handle may be the only owner of the one being assigned.
TEST_F(CtqfVfunc1, AssigningFromAHandleOwnedThroughTheOldOneKeepsItAlive) {
    struct Holder {
        CreatorHandle inner;
    };
    CreatorHandle outer = makeCreator();
    auto holder = std::make_unique<Holder>();
    holder->inner = std::move(outer);
    CreatorHandle& target = holder->inner;
    // The temporary raises the count from 1 to 2 and gives its share back at the end of the
    // statement. A final count of 1 also shows that the move left outer without a share.
    target = CreatorHandle(target);
    EXPECT_EQ(target.rep()->numReferences(), 1);
}

TEST_F(CtqfVfunc1, EmptyHandlesAreUnsetAndEqual) {
    const CreatorHandle a;
    const CreatorHandle b;
    EXPECT_FALSE(a.isSet());
    EXPECT_FALSE(static_cast<bool>(a));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == makeCreator());
}

TEST_F(CtqfVfunc1, CallingAnEmptyFunctorIsAnAssertionNotACrash) {
    const CreatorHandle empty;
    int storage = 0;
    {
        fnds_AssertHandlerGuard handler(&fnds_Assert::failThrow);
        EXPECT_THROW(empty(&storage), fnds_LogicError);
    }
    // This handler returns, so the call runs on past the assertion and must come back without
    // using the missing representation.
    fnds_AssertHandlerGuard handler(&fnds_Assert::failNoop);
    empty(&storage);
}

// Throws after create() has obtained the block but before any handle exists, so create() itself
// has to return the memory.
struct ThrowingRep : ctqfr_Vfunc1<int> {
    ThrowingRep() { throw std::runtime_error("no"); }
    void execute(const int&) const override {}
};

TEST_F(CtqfVfunc1, FailedConstructionGivesTheBlockBack) {
    EXPECT_THROW(fndfr_Counted::create<ThrowingRep>(&allocator), std::runtime_error);
    EXPECT_EQ(allocator.allocations, 1);
    EXPECT_EQ(allocator.deallocations, 1);
}

enum Cause { PASSTHROUGH, TRIGGER, TRIGGER_ALL };

struct FakeManager {
    void publishAll(Cause cause) { causes.push_back(cause); }
    std::vector<Cause> causes;
};

// The functor holds a pointer to manager, so manager must outlive it. The copy reaches the same
// object, and both calls land in one list in call order.
TEST_F(CtqfVfunc1, MemberFunctorCallsItsObject) {
    FakeManager manager;
    using PublishAll = ctqfi_Vfunc1M1<FakeManager, void (FakeManager::*)(Cause), Cause>;
    const ctqf_Vfunc1<Cause> publishAll(
        fndfr_Counted::create<PublishAll>(&allocator, &manager, &FakeManager::publishAll));
    publishAll(TRIGGER_ALL);
    const ctqf_Vfunc1<Cause> copy = publishAll;
    copy(TRIGGER);
    EXPECT_EQ(manager.causes, (std::vector<Cause>{TRIGGER_ALL, TRIGGER}));
}

struct Record {
    int id;
};

struct FakePool {
    void releaseObject(Record* record) { released.push_back(record->id); }
    std::vector<int> released;
};

TEST(CtqcObjectPoolReleaser, GivesObjectsBackToItsPool) {
    FakePool pool;
    ctqc_ObjectPoolReleaser<Record, FakePool> releaser(&pool);
    // Deleting through the base interface shows that the call is dispatched to the releaser, which
    // passes each object on at once: 2, then 1.
    ctqma_Deleter<Record>& deleter = releaser;
    Record first{1};
    Record second{2};
    deleter.deleteObject(&second);
    deleter.deleteObject(&first);
    EXPECT_EQ(pool.released, (std::vector<int>{2, 1}));
    EXPECT_EQ(releaser.pool(), &pool);
}

}  // namespace
}  // namespace OstraneLP
