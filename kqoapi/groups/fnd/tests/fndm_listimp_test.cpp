/*
 * Tests the list type under direct allocation, a private pool, a shared arena and a private arena.
 * Lists are built from allocators that record their traffic, changed through the public calls, and
 * then judged by the recorded blocks, by element values read through elemRef, or by printed text.
 * Declaration order carries much of the meaning: an allocator or arena is declared before the
 * lists that use it, and inner scopes end the lists before the counters are read. Lists nested in
 * lists go in as rows, so several tests use a list's own row as the source of an insertion.
 */
#include "kqoapi/groups/fnd/fndm_listimp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_listattr.h"
#include "kqoapi/groups/fnd/fndm_string.h"
#include "kqoapi/groups/fnd/fndma_multipoolallocator.h"
#include "kqoapi/groups/fnd/fndma_sequentialallocator.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_logicerror.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"
#include "kqoapi/groups/fnd/tests/recording_allocator.h"
#include "kqoapi/groups/fnd/tests/row_values.h"

namespace OstraneLP {
namespace {

using T = fndm_ElemType;
using L = fndm_ListImp;
using A = fndm_AggregateImp;

// The tests that loop over these modes hand SHARED_ARENA a real arena, because a list in that mode
// gives nothing back on its own and a plain counting allocator would be left with live blocks.
constexpr int LISTIMP_MODES[] = {A::DIRECT, A::PRIVATE_MULTIPOOL, A::SHARED_ARENA,
                                 A::PRIVATE_ARENA};

// A negative spacesPerLevel yields the one-line form without a closing newline. Otherwise level
// sets the starting indentation, so level 1 with 2 spaces puts the braces at column 2 and the
// elements at column 4.
std::string printed(const L& list, int level, int spacesPerLevel) {
    std::ostringstream out;
    list.print(out, level, spacesPerLevel);
    return out.str();
}

// The cast is unchecked: the caller has to know that element i is an INT that has been set.
int intAt(const L& list, int i) {
    return *static_cast<const int*>(list.elemRef(i).d_data_p);
}

// The result refers to the list object inside the outer list's row, so it must not be kept across
// an insertion or assignment that may move or replace that row.
const L& listimpListAt(const L& list, int i) {
    return *static_cast<const L*>(list.elemRef(i).d_data_p);
}

// Elements whose destructor calls are counted: a slot no list test uses
// lends itself to a counting descriptor for the test's lifetime.
struct CountedElements {
    // A static counter, because destroy is a plain function pointer and the lambda stored there
    // can capture nothing. The constructor resets it, so each mode's run starts from zero.
    static inline int destroyed = 0;
    static constexpr int TYPE = T::CHOICE_ARRAY;

    // The old descriptor is saved in the initializer, before the body overwrites the slot. The
    // replacement starts as a copy of INT's descriptor, so size, alignment and the other
    // operations stay those of a plain int and only the type number and destroy differ.
    CountedElements() : d_before(*fndm_ElemAttr::lookupTable()[TYPE]) {
        destroyed = 0;
        fndm_ElemAttr counted = *fndm_ElemAttr::lookupTable()[T::INT];
        counted.d_elemEnum = TYPE;
        counted.destroy = [](void*) { ++destroyed; };
        fndm_ElemAttr::installAggregate(counted);
    }
    // The descriptor table is shared by the whole process, so leaving the counting entry in place
    // would change what later tests see.
    ~CountedElements() { fndm_ElemAttr::installAggregate(d_before); }

    fndm_ElemAttr d_before;
};

class ListModes : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(AllModes, ListModes, ::testing::ValuesIn(LISTIMP_MODES));

// Element destructors run at the list's destruction only in mode 0; removing
// an element destroys it in every mode.
TEST_P(ListModes, ElementDestructorsRunAtDestructionOnlyWhenDirect) {
    // Declared before the list so that the counting descriptor is still installed when the list's
    // destructor runs; the arena comes before the list for the same reason.
    CountedElements counted;
    fndma_SequentialAllocator arena;
    fndma_Allocator* allocator = GetParam() == A::SHARED_ARENA ? &arena : nullptr;
    {
        L list(GetParam(), allocator);
        // Three elements go in and one is removed, which counts 1 in every mode. Destroying a
        // DIRECT list then adds the two that remain, giving 3, while the other modes stay at 1.
        for (int i = 0; i < 3; ++i) ASSERT_NE(list.insertElement(i, counted.TYPE), nullptr);
        list.removeElement(1);
        EXPECT_EQ(CountedElements::destroyed, 1);
    }
    EXPECT_EQ(CountedElements::destroyed, GetParam() == A::DIRECT ? 3 : 1);
}

// Everything a list allocated from the caller's allocator is back after its
// destruction: a private allocator goes as a whole, its definition and
// values with it, and nothing is freed twice.
TEST_P(ListModes, DestructionReturnsEverythingToTheCaller) {
    if (GetParam() == A::SHARED_ARENA) GTEST_SKIP() << "the caller releases the arena";
    CountingAllocator counting;
    {
        L list(GetParam(), &counting);
        list.insertString(0, "a string long enough to need its own characters");
        list.insertElement(1, T::INT_ARRAY);
        // A second list on the same counter. insertList copies from its row, so the inserted
        // element and this list each own their values and both must be returned.
        L inner(A::DIRECT, &counting);
        inner.insertString(0, "inner");
        list.insertList(2, inner.row());
        // The list's own row is the source here. The copy of all three elements lands at index 0
        // and pushes the inner list from index 2 to 3, which is the element removed next.
        list.insertList(0, list.row());
        list.removeElement(3);
    }
    EXPECT_TRUE(counting.live.empty());
    // Equal totals alone could hide a leaked block offset by a block freed twice, so the live set
    // and the unknown frees are checked as well.
    EXPECT_EQ(counting.unknownFrees, 0);
    EXPECT_EQ(counting.allocations, counting.deallocations);
}

// In a shared arena nothing is freed: the arena's release takes it all.
TEST(fndm_ListImp, SharedArenaLeavesEverythingToTheArena) {
    CountingAllocator counting;
    // The arena draws its blocks from the counter, so what the counter holds as live is what the
    // arena has not yet released.
    fndma_SequentialAllocator arena(&counting);
    {
        L list(A::SHARED_ARENA, &arena);
        list.insertString(0, "in the arena");
        list.insertList(1, list.row());
        EXPECT_EQ(listimpListAt(list, 1).allocationMode(), A::SHARED_ARENA);
    }
    EXPECT_FALSE(counting.live.empty());
    arena.release();
    EXPECT_TRUE(counting.live.empty());
}

TEST(fndm_ListImp, InternalAllocatorOfEachMode) {
    CountingAllocator counting;
    fndma_SequentialAllocator arena(&counting);
    for (int mode : LISTIMP_MODES) {
        SCOPED_TRACE(mode);
        // The shared mode gets the arena and the others the counter; the casts give both branches
        // of the conditional one common pointer type.
        fndma_Allocator* original = mode == A::SHARED_ARENA
                                        ? static_cast<fndma_Allocator*>(&arena)
                                        : static_cast<fndma_Allocator*>(&counting);
        L list(mode, original);
        EXPECT_EQ(list.allocationMode(), mode);
        EXPECT_EQ(list.originalAllocator(), original);
        // The two allocators differ exactly when the mode has the private flag. The row definition
        // must then use the internal one, and of the mode it keeps only the arena bit.
        EXPECT_EQ(list.internalAllocator() == original, (mode & A::PRIVATE_FLAG) == 0);
        EXPECT_EQ(list.rowDef()->allocator(), list.internalAllocator());
        EXPECT_EQ(list.rowDef()->flags(), mode & A::ARENA_FLAG);
        EXPECT_EQ(fndm_RowDef::rowDef(list.row()), list.rowDef());
    }
    // With no arguments the list still has an allocator, and it uses that one directly instead of
    // creating a private one.
    L byDefault;
    EXPECT_NE(byDefault.originalAllocator(), nullptr);
    EXPECT_EQ(byDefault.internalAllocator(), byDefault.originalAllocator());
}

// Without an initial memory argument the private allocators reserve 4 bytes:
// the same first upstream request as the allocator itself asked for 4.
TEST(fndm_ListImp, DefaultInitialMemoryIsFourBytes) {
    struct Case {
        int mode;
        int reservation;
    };
    // The last case passes 0 explicitly: it has to reach the arena as 0 and not turn into the
    // default of 4.
    const Case cases[] = {{A::PRIVATE_ARENA, 4}, {A::PRIVATE_MULTIPOOL, 4}, {A::PRIVATE_ARENA, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        RecordingAllocator alone;
        if (c.mode == A::PRIVATE_ARENA) {
            fndma_SequentialAllocator arena(&alone);
            arena.reserveCapacity(c.reservation);
        } else {
            // The pool count is the one the aggregate defines, since another number of pools could
            // change the upstream requests being compared.
            fndma_MultipoolAllocator pool(A::NUM_MULTIPOOL_POOLS, &alone);
            pool.reserveCapacity(1, c.reservation);
        }
        RecordingAllocator recording;
        // A reservation of 4 takes the constructor without the argument, which is the default
        // under test; the other case spells its value out.
        if (c.reservation == A::DEFAULT_INITIAL_MEMORY) {
            L list(c.mode, &recording);
        } else {
            L list(c.mode, c.reservation, &recording);
        }
        // The list must make at least one request more than the bare allocator, or the index i + 1
        // below would run past the end. Further requests after the compared ones are allowed.
        ASSERT_GE(recording.sizes.size(), alone.sizes.size() + 1);
        // The first request is the allocator object; its own requests follow.
        for (std::size_t i = 0; i < alone.sizes.size(); ++i) {
            EXPECT_EQ(recording.sizes[i + 1], alone.sizes[i]);
        }
    }
}

TEST(fndm_ListImp, ReserveMemoryReachesOnlyPrivateAllocators) {
    for (int mode : LISTIMP_MODES) {
        SCOPED_TRACE(mode);
        CountingAllocator counting;
        fndma_SequentialAllocator arena(&counting);
        // In the shared mode the counter sits beneath the arena, so a reservation wrongly passed
        // on to the arena would show up there as well.
        L list(mode, mode == A::SHARED_ARENA ? static_cast<fndma_Allocator*>(&arena)
                                             : static_cast<fndma_Allocator*>(&counting));
        const int before = counting.allocations;
        list.reserveMemory(5000);
        EXPECT_EQ(counting.allocations > before, (mode & A::PRIVATE_FLAG) != 0);
    }
}

TEST(fndm_ListImp, RefusedArgumentsChangeNothing) {
    fnds_AssertHandlerGuard guard(&fnds_Assert::failThrow);
    CountingAllocator counting;
    // 7 is none of the four modes. A constructor that throws gets no destructor call, so whatever
    // it had allocated would remain live in the counter.
    EXPECT_THROW(L(7, &counting), fnds_LogicError);
    EXPECT_THROW(L(A::PRIVATE_ARENA, -1, &counting), fnds_LogicError);
    EXPECT_TRUE(counting.live.empty());
    L list(A::DIRECT, &counting);
    EXPECT_THROW(list.reserveMemory(0), fnds_LogicError);

    // From here on the assertion handler returns, so a refusal has to come from the call itself as
    // a null result. The guards nest and are undone in reverse order.
    fnds_AssertHandlerGuard quiet(&fnds_Assert::failNoop);
    list.insertString(0, "kept");
    const int live = static_cast<int>(counting.live.size());
    // The list has length 1, so 0 and 1 are the valid insertion indexes and 2 is already too far.
    EXPECT_EQ(list.insertElement(2, T::INT), nullptr);
    EXPECT_EQ(list.insertElement(0, 40), nullptr);
    EXPECT_EQ(list.insertElement(0, T::ROW), nullptr);
    // The text is long so that characters allocated before the index was checked, and then
    // forgotten, would raise the live count.
    EXPECT_EQ(list.insertString(-1, "a string that would need its own characters"), nullptr);
    EXPECT_EQ(list.insertList(5, list.row()), nullptr);
    EXPECT_EQ(list.insertList(0, nullptr), nullptr);
    EXPECT_EQ(list.length(), 1);
    EXPECT_EQ(static_cast<int>(counting.live.size()), live);
}

TEST(fndm_ListImp, AssigningTheSameRowChangesNothing) {
    RecordingAllocator recording;
    L list(A::PRIVATE_MULTIPOOL, &recording);
    list.insertElement(0, T::INT);
    void* const row = list.row();
    // Taken after the insertion, so the comparison covers the assignment alone: it may neither
    // allocate nor replace the row.
    const int allocations = recording.allocations;
    list = list;
    EXPECT_EQ(list.row(), row);
    EXPECT_EQ(recording.allocations, allocations);
    EXPECT_EQ(list.length(), 1);
}

TEST(fndm_ListImp, AssignmentKeepsModeAndOriginalAllocator) {
    CountingAllocator mine;
    CountingAllocator theirs;
    L list(A::PRIVATE_ARENA, &mine);
    list.insertString(0, "old");
    {
        L other(A::DIRECT, &theirs);
        // insertElement leaves the new INT unset; its value is written straight into the slot.
        other.insertElement(0, T::INT);
        *static_cast<int*>(other.elemRef(0).d_data_p) = 42;
        other.insertString(1, "new");
        const int theirsAllocations = theirs.allocations;
        list = other;
        EXPECT_EQ(theirs.allocations, theirsAllocations);
        EXPECT_TRUE(list.isEqual(other));
    }
    EXPECT_TRUE(theirs.live.empty());
    EXPECT_EQ(list.allocationMode(), A::PRIVATE_ARENA);
    EXPECT_EQ(list.originalAllocator(), &mine);
    // Read after the source list is gone and its allocator is empty, which shows that the values
    // were copied and not shared.
    EXPECT_EQ(intAt(list, 0), 42);
}

// A list assigned from one of its own elements, and an element assigned
// from the list that holds it.
TEST(fndm_ListImp, AssignmentFromWithinTheSameList) {
    CountingAllocator counting;
    {
        L list(A::DIRECT, &counting);
        list.insertString(0, "outer");
        L inner(A::DIRECT, &counting);
        inner.insertString(0, "inner");
        list.insertList(1, inner.row());

        // The target lies inside the source. Starting from outer and LIST { inner }, the element
        // must become a copy of that whole, so the list then reads outer, LIST { outer LIST {
        // inner } }.
        L& element = *static_cast<L*>(list.elemRef(1).d_data_p);
        element = list;
        EXPECT_EQ(printed(element, 0, -1), "{ STRING outer LIST { STRING inner } }");
        // Now the source lies inside the target's own row. Its values must be copied before the
        // old row is destroyed, and the list drops one level of nesting.
        list = listimpListAt(list, 1);
        EXPECT_EQ(printed(list, 0, -1), "{ STRING outer LIST { STRING inner } }");
    }
    EXPECT_TRUE(counting.live.empty());
}

TEST(fndm_ListImp, InnerListsLiveInTheInternalAllocator) {
    for (int mode : LISTIMP_MODES) {
        SCOPED_TRACE(mode);
        fndma_SequentialAllocator arena;
        L list(mode, mode == A::SHARED_ARENA ? &arena : nullptr);
        list.insertList(0, list.row());
        const L& inner = listimpListAt(list, 0);
        // Of the outer mode only the arena bit passes to an inner list, so it never creates a
        // private allocator of its own; it allocates from the outer list's internal one.
        EXPECT_EQ(inner.allocationMode(), mode & A::ARENA_FLAG);
        EXPECT_EQ(inner.originalAllocator(), list.internalAllocator());
        EXPECT_EQ(inner.internalAllocator(), list.internalAllocator());
    }
}

// The list itself as the source of a copy: its row grows while the copy is
// made, and the copy holds the values from before the insertion.
TEST(fndm_ListImp, InsertsCopiesOfItself) {
    CountingAllocator counting;
    {
        L list(A::DIRECT, &counting);
        list.insertString(0, "self");
        // Each pass puts a copy of the whole list in front of it, so the length goes 1, 2, 3, 4. A
        // source read after its own slot was opened would show the new element inside the copy.
        for (int i = 0; i < 3; ++i) ASSERT_NE(list.insertElementCopy(0, &list, T::LIST), nullptr);
        EXPECT_EQ(printed(list, 0, -1),
                  "{ LIST { LIST { LIST { STRING self } STRING self } LIST { STRING self } "
                  "STRING self } LIST { LIST { STRING self } STRING self } LIST { STRING self } "
                  "STRING self }");
    }
    EXPECT_TRUE(counting.live.empty());
}

TEST(fndm_ListImp, CopiesAreLaidOutByAlignment) {
    L list;
    list.insertElement(0, T::CHAR);
    list.insertElement(1, T::DOUBLE);
    list.insertElement(2, T::INT);
    // The copy keeps the column order but lays the values out anew: DOUBLE at 0, INT at 8 and CHAR
    // at 12, so no padding lies between them.
    const L copy(list, A::PRIVATE_MULTIPOOL);
    EXPECT_EQ(copy.rowDef()->columnEntry(1).d_offset, 0);
    EXPECT_EQ(copy.rowDef()->columnEntry(2).d_offset, 8);
    EXPECT_EQ(copy.rowDef()->columnEntry(0).d_offset, 12);
    EXPECT_TRUE(copy.isEqual(list));
    fndma_SequentialAllocator arena;
    const L fromRow(list.row(), A::SHARED_ARENA, &arena);
    EXPECT_TRUE(fromRow.isEqual(list));
}

TEST(fndm_ListImp, PrintsWithTypeNames) {
    L list;
    list.insertElement(0, T::INT);
    *static_cast<int*>(list.elemRef(0).d_data_p) = 5;
    EXPECT_EQ(printed(list, 0, -1), "{ INT 5 }");
    // The row holds only INT 5 at this moment, so that is all the nested copy contains.
    list.insertList(1, list.row());
    list.insertString(2, "x");
    EXPECT_EQ(printed(list, 0, -1), "{ INT 5 LIST { INT 5 } STRING x }");
    EXPECT_EQ(printed(list, 1, 2),
              "  {\n    INT 5\n    LIST {\n      INT 5\n    }\n"
              "    STRING x\n  }\n");
}

TEST(fndm_ListAttr, DescriptorIsInstalledWithTheListsSize) {
    const fndm_ElemAttr& attr = *fndm_ElemAttr::lookupTable()[T::LIST];
    EXPECT_EQ(attr.d_elemEnum, T::LIST);
    EXPECT_EQ(attr.d_size, static_cast<int>(sizeof(L)));
    EXPECT_EQ(attr.d_alignment, static_cast<int>(alignof(L)));
    EXPECT_EQ(attr.destroy, fndm_ListAttr::LIST_ATTR.destroy);
    // A list is no scalar, and the scalar lookup answers with the VOID descriptor instead of a
    // null pointer.
    EXPECT_EQ(fndm_ElemAttr::lookupScalar(T::LIST), fndm_ElemAttr::lookupTable()[T::VOID]);
}

TEST(fndm_ListAttr, OperationsOnListValues) {
    const fndm_ElemAttr& attr = fndm_ListAttr::LIST_ATTR;
    CountingAllocator counting;
    {
        // Raw aligned storage: the descriptor's functions do all construction and destruction, as
        // they would for a slot in a row.
        alignas(L) unsigned char a[sizeof(L)];
        alignas(L) unsigned char b[sizeof(L)];
        alignas(L) unsigned char moved[sizeof(L)];
        attr.unsetConstruct(a, 0, &counting);
        EXPECT_TRUE(attr.isUnset(a));
        static_cast<L*>(static_cast<void*>(a))->insertString(0, "value");
        EXPECT_FALSE(attr.isUnset(a));

        attr.copyConstruct(b, a, A::DIRECT, &counting);
        EXPECT_TRUE(attr.areEqual(a, b));
        // makeUnset empties the list but leaves it constructed, which is why b can be assigned to
        // afterwards.
        attr.makeUnset(b);
        EXPECT_TRUE(attr.isUnset(b));
        EXPECT_EQ(static_cast<L*>(static_cast<void*>(b))->rowDef()->totalSize(), 0);
        EXPECT_FALSE(attr.areEqual(a, b));
        attr.assign(b, a);
        EXPECT_TRUE(attr.areEqual(a, b));

        // move relocates the value and leaves a as raw storage. Only moved and b are destroyed
        // below; destroying a too would free its blocks twice.
        attr.move(moved, a);
        std::ostringstream out;
        attr.print(moved, out, 0, -1);
        EXPECT_EQ(out.str(), "{ STRING value }");
        attr.destroy(moved);
        attr.destroy(b);
    }
    EXPECT_TRUE(counting.live.empty());
    EXPECT_EQ(counting.unknownFrees, 0);
}

}  // namespace
}  // namespace OstraneLP
