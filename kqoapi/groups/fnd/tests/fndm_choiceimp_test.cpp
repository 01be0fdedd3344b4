/*
 * Checks a single choice: where it keeps its value, how it switches, copies, compares and prints
 * its selection, and what it gives back to its allocator. ChoiceSizes replaces real descriptors
 * with counting ones, whose static counters show when values are constructed and destroyed, while
 * the other tests mostly use the library's lookup table. Selecting comes first and returns the
 * value's address, through which the tests then write. Tests that count memory hold the choice in
 * an inner block, so its destructor has run before the counts are read.
 */
#include "kqoapi/groups/fnd/fndm_choiceimp.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "kqoapi/groups/fnd/fndm_choiceattr.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_listimp.h"
#include "kqoapi/groups/fnd/fndm_string.h"
#include "kqoapi/groups/fnd/fndm_tableimp.h"
#include "kqoapi/groups/fnd/fndma_sequentialallocator.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_logicerror.h"
#include "kqoapi/groups/fnd/tests/aggregate_checks.h"
#include "kqoapi/groups/fnd/tests/counted_attr.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"
#include "kqoapi/groups/fnd/tests/recording_allocator.h"

namespace OstraneLP {
namespace {

using T = fndm_ElemType;
using C = fndm_ChoiceImp;
using H = fndm_ChoiceHeader;
using A = fndm_AggregateImp;

constexpr int CHOICEIMP_MODES[] = {A::DIRECT, A::PRIVATE_MULTIPOOL, A::SHARED_ARENA,
                                   A::PRIVATE_ARENA};
// INT stands at selectors 0 and 4, so two selectors share one descriptor. Tests that pass a count
// of 2 use only INT and STRING.
constexpr int CHOICEIMP_TYPES[] = {T::INT, T::STRING, T::LIST, T::TABLE, T::INT};

C::DescriptorTable choiceimpLookup() {
    return fndm_ElemAttr::lookupTable();
}

// Prints whatever the static type offers: a choice cast to its header prints the selection alone,
// without the selection types.
std::string printed(const auto& value, int level, int spacesPerLevel) {
    std::ostringstream out;
    value.print(out, level, spacesPerLevel);
    return out.str();
}

// True if the value's address lies within the header's own bytes, so that the value needed no
// block from the allocator.
bool inHeader(const H& header) {
    const auto* begin = reinterpret_cast<const char*>(&header);
    const auto* value = static_cast<const char*>(header.valueAddress());
    return begin <= value && value < begin + sizeof(H);
}

// Test values of 56 and 57 bytes: the first fits the header's storage, the
// second is allocated from the catalog's allocator.
class ChoiceSizes : public ::testing::Test {
protected:
    // Selecting T::INT leads to the 56-byte descriptor and T::INT64 to the 57-byte one. The
    // counters are static and shared by the tests, so they are reset before each one.
    ChoiceSizes() {
        d_descriptors.entries[T::INT] = &d_fits;
        d_descriptors.entries[T::INT64] = &d_tooLarge;
        CountedAttr::resetCounts();
    }
    const fndm_ElemAttr d_fits = CountedAttr::make(T::INT, H::VALUE_STORAGE_SIZE);
    const fndm_ElemAttr d_tooLarge = CountedAttr::make(T::INT64, H::VALUE_STORAGE_SIZE + 1);
    CountedAttr::Table d_descriptors;
    static constexpr int SELECTIONS[] = {T::INT, T::INT64};
};

TEST_F(ChoiceSizes, FiftySixBytesInPlaceFiftySevenAllocated) {
    RecordingAllocator counting;
    {
        C choice(SELECTIONS, 2, d_descriptors.get(), A::DIRECT, &counting);
        // The catalog takes its blocks during construction; later allocations are measured against
        // this number so that only values count.
        const int catalogBlocks = counting.allocations;
        *static_cast<int*>(choice.makeSelection(0)) = 5;
        EXPECT_TRUE(inHeader(choice));
        EXPECT_EQ(counting.allocations, catalogBlocks);

        *static_cast<int*>(choice.makeSelection(1)) = 6;
        EXPECT_FALSE(inHeader(choice));
        // The last request is for exactly 57 bytes, one more than the header can hold.
        EXPECT_EQ(counting.sizes.back(), H::VALUE_STORAGE_SIZE + 1);
        EXPECT_EQ(counting.allocations, catalogBlocks + 1);
        // Switching has destroyed the value under selector 0. Going back below destroys the large
        // one too and returns its block.
        EXPECT_EQ(CountedAttr::destroyed, 1);

        choice.makeSelection(0);
        EXPECT_EQ(counting.deallocations, 1);
        EXPECT_EQ(CountedAttr::destroyed, 2);
    }
    EXPECT_TRUE(counting.live.empty());
    EXPECT_EQ(CountedAttr::constructed, CountedAttr::destroyed);
}

// With flag 2 a cleared value is not destroyed, but a value kept outside the
// header still goes back to the catalog's allocator.
TEST_F(ChoiceSizes, ArenaClearFreesWithoutDestroying) {
    CountingAllocator counting;
    {
        C choice(SELECTIONS, 2, d_descriptors.get(), A::SHARED_ARENA, &counting);
        const int catalogBlocks = static_cast<int>(counting.live.size());
        choice.makeSelection(1);
        // The block goes back, as the live count shows, although the destroy counter stays at 0.
        choice.clear();
        EXPECT_EQ(CountedAttr::destroyed, 0);
        EXPECT_EQ(static_cast<int>(counting.live.size()), catalogBlocks);
        // Switching between selections skips destruction in the same way as clear.
        choice.makeSelection(0);
        choice.makeSelection(1);
        EXPECT_EQ(CountedAttr::destroyed, 0);
    }
    // The catalog (object and entries) is left to the arena's release; the
    // plain allocator standing in for the arena gives it back here.
    EXPECT_EQ(CountedAttr::destroyed, 0);
    // The value selected last has been freed by the choice's destructor, so just the catalog's two
    // blocks remain.
    EXPECT_EQ(counting.live.size(), 2u);
    // Runs over a copy of the set, because deallocate removes the block from live while the loop
    // is going.
    for (void* block : std::set<void*>(counting.live)) counting.deallocate(block);
}

// Reselecting the current descriptor keeps the value's storage and makes it
// unset; copy-selecting it assigns. Both hold for the same descriptor under
// another selector too.
TEST_F(ChoiceSizes, ReselectingTheCurrentDescriptor) {
    // Both selectors lead to the same large descriptor, so the value's block can stay where it is
    // while the selector changes.
    const int selections[] = {T::INT64, T::INT64};
    C choice(selections, 2, d_descriptors.get());
    auto* value = static_cast<int*>(choice.makeSelection(0));
    *value = 9;
    EXPECT_EQ(choice.makeSelection(1), value);
    // The 9 is gone although the storage stayed: INT_MIN is what the counting descriptor uses for
    // unset.
    EXPECT_EQ(*value, INT_MIN);
    EXPECT_EQ(choice.selector(), 1);
    const int twelve = 12;
    EXPECT_EQ(choice.makeSelectionCopy(0, &twelve), value);
    EXPECT_EQ(*value, 12);
    EXPECT_EQ(choice.selector(), 0);
    // One construction and no destruction over four selections show that the same object was
    // reused throughout.
    EXPECT_EQ(CountedAttr::constructed, 1);
    EXPECT_EQ(CountedAttr::destroyed, 0);
}

TEST(fndm_ChoiceImp, CopySelectingFromInsideTheCurrentValue) {
    CountingAllocator counting;
    {
        C choice(CHOICEIMP_TYPES, 5, choiceimpLookup(), A::DIRECT, &counting);
        auto* list = static_cast<fndm_ListImp*>(choice.makeSelection(2));
        list->insertString(0, "inside the list, long enough for its own characters");
        // The string belongs to the list that this call replaces, so it must be copied before the
        // list is destroyed; otherwise the new value would be read from freed memory.
        choice.makeSelectionCopy(1, list->elemRef(0).d_data_p);
        EXPECT_EQ(static_cast<fndm_String*>(choice.valueAddress())->view(),
                  "inside the list, long enough for its own characters");

        // A table lives outside the header; a cell of it becomes the value.
        auto* table = static_cast<fndm_TableImp*>(choice.makeSelection(3));
        const int ints[] = {T::INT};
        table->reset(ints, 1, choiceimpLookup());
        table->insertNullRows(0, 1);
        *static_cast<int*>(table->elemRef(0, 0).d_data_p) = 77;
        // The same hazard with the old value in a block of its own, while the new INT belongs in
        // the header. The table's block may go back only after the cell has been read.
        choice.makeSelectionCopy(0, table->elemRef(0, 0).d_data_p);
        EXPECT_EQ(*static_cast<int*>(choice.valueAddress()), 77);
        EXPECT_TRUE(inHeader(choice));
    }
    EXPECT_TRUE(counting.live.empty());
    EXPECT_EQ(counting.unknownFrees, 0);
}

// The descriptor's makeUnset empties the catalog; isUnset needs only no
// selection.
TEST(fndm_ChoiceImp, UnsetThroughTheDescriptorDropsTheSelectionTypes) {
    const fndm_ElemAttr& attr = *choiceimpLookup()[T::CHOICE];
    C choice(CHOICEIMP_TYPES, 5, choiceimpLookup());
    EXPECT_TRUE(attr.isUnset(&choice));
    choice.makeSelection(0);
    EXPECT_FALSE(attr.isUnset(&choice));
    // The choice's own makeUnset only drops the selection and keeps the five types, so another one
    // can be made right after it. The descriptor's version further down leaves no types.
    choice.makeUnset();
    EXPECT_TRUE(attr.isUnset(&choice));
    EXPECT_EQ(choice.numSelections(), 5);
    choice.makeSelection(1);
    attr.makeUnset(&choice);
    EXPECT_TRUE(attr.isUnset(&choice));
    EXPECT_EQ(choice.numSelections(), 0);
}

TEST(fndm_ChoiceImp, Prints) {
    C choice(CHOICEIMP_TYPES, 2, choiceimpLookup());
    EXPECT_EQ(printed(static_cast<const H&>(choice), 0, -1), "{ VOID <Void> }");
    EXPECT_EQ(printed(static_cast<const H&>(choice), 1, 2), "  {\n    VOID <Void>\n  }\n");
    EXPECT_EQ(printed(choice, 0, -1), "{ Selection Types: [ INT STRING ] { VOID <Void> } }");
    *static_cast<int*>(choice.makeSelection(0)) = 5;
    EXPECT_EQ(printed(choice, 0, -1), "{ Selection Types: [ INT STRING ] { INT 5 } }");
    EXPECT_EQ(printed(choice, 1, 2),
              "  {\n"
              "    Selection Types: [\n"
              "      INT\n"
              "      STRING\n"
              "    ]\n"
              "    {\n"
              "      INT 5\n"
              "    }\n"
              "  }\n");
    // A default choice has neither types nor a selection and still prints both parts.
    EXPECT_EQ(printed(C(), 0, -1), "{ Selection Types: [ ] { VOID <Void> } }");

    // A selected type outside 0..31 prints as its number.
    const fndm_ElemAttr odd = CountedAttr::make(40, 4);
    CountedAttr::Table descriptors;
    // The type number 40 sits in the slot for INT, so the catalog accepts INT as a selection type
    // while the selected descriptor reports 40, and that is what gets printed.
    descriptors.entries[T::INT] = &odd;
    const int ints[] = {T::INT};
    C strange(ints, 1, descriptors.get());
    *static_cast<int*>(strange.makeSelection(0)) = 3;
    EXPECT_EQ(printed(static_cast<const H&>(strange), 0, -1), "{ 40 3 }");
}

TEST(fndm_ChoiceImp, SelectionTypesAndSelectors) {
    C choice(CHOICEIMP_TYPES, 5, choiceimpLookup());
    EXPECT_EQ(choice.numSelections(), 5);
    EXPECT_EQ(choice.selector(), -1);
    EXPECT_EQ(choice.selectionType(-1), T::VOID);
    EXPECT_EQ(choice.selectionType(3), T::TABLE);
    EXPECT_EQ(choice.selectionDescriptor(1), choiceimpLookup()[T::STRING]);
    EXPECT_EQ(choice.selectionDescriptor(-1), choiceimpLookup()[T::VOID]);
    // Selector 4 stays 4 although selector 0 has the same type: the choice remembers the selector,
    // not just the descriptor.
    choice.makeSelection(4);
    EXPECT_EQ(choice.selector(), 4);

    const int others[] = {T::DOUBLE};
    // A reset drops the current selection along with the old types, as the old selector means
    // nothing in the new catalog.
    choice.reset(others, 1, choiceimpLookup());
    EXPECT_EQ(choice.selector(), -1);
    EXPECT_EQ(choice.numSelections(), 1);
    EXPECT_EQ(choice.selectionType(0), T::DOUBLE);
}

// Equality takes the very same descriptors: a catalog built from another
// descriptor table is another catalog even when its types agree.
TEST(fndm_ChoiceImp, Equality) {
    C lhs(CHOICEIMP_TYPES, 2, choiceimpLookup());
    C rhs(CHOICEIMP_TYPES, 2, choiceimpLookup(), A::PRIVATE_MULTIPOOL);
    // Different allocation modes do not make choices unequal; the same types and no selection on
    // either side are enough.
    EXPECT_TRUE(lhs.isEqual(rhs));
    *static_cast<int*>(lhs.makeSelection(0)) = 3;
    EXPECT_FALSE(lhs.isEqual(rhs));
    *static_cast<int*>(rhs.makeSelection(0)) = 3;
    EXPECT_TRUE(lhs.isEqual(rhs));
    *static_cast<int*>(rhs.valueAddress()) = 4;
    EXPECT_FALSE(lhs.isEqual(rhs));

    CountedAttr::Table copied;
    fndm_ElemAttr intCopy = *choiceimpLookup()[T::INT];
    // The copied INT descriptor has equal contents but another address. The two choices print
    // alike and still differ.
    copied.entries[T::INT] = &intCopy;
    C other(CHOICEIMP_TYPES, 2, copied.get());
    *static_cast<int*>(other.makeSelection(0)) = 3;
    EXPECT_EQ(printed(other, 0, -1), printed(lhs, 0, -1));
    EXPECT_FALSE(lhs.isEqual(other));
    // Neither side has a selection here, so the difference comes from the number of selection
    // types alone.
    EXPECT_FALSE(
        C(CHOICEIMP_TYPES, 1, choiceimpLookup()).isEqual(C(CHOICEIMP_TYPES, 2, choiceimpLookup())));
}

// Copies keep the selector (-1 included) and the value, in their own mode
// and allocator; assignment keeps this choice's mode and allocator.
TEST(fndm_ChoiceImp, CopiesAndAssignment) {
    CountingAllocator mine;
    CountingAllocator theirs;
    {
        C source(CHOICEIMP_TYPES, 5, choiceimpLookup(), A::DIRECT, &theirs);
        // A choice without a selection can be copied too, and the copy still takes over the
        // selection types.
        const C empty(source, A::PRIVATE_ARENA, &mine);
        EXPECT_EQ(empty.selector(), -1);
        EXPECT_TRUE(empty.isEqual(source));
        *static_cast<fndm_String*>(source.makeSelection(1)) = "a text long enough to be held apart";
        const C copy(source, &mine);
        EXPECT_EQ(copy.selector(), 1);
        EXPECT_TRUE(copy.isEqual(source));
        EXPECT_EQ(static_cast<const fndm_String*>(copy.valueAddress())->allocator(), &mine);

        C target(A::PRIVATE_MULTIPOOL, &mine);
        // Read just before the assignment, to show that the target takes its memory from its own
        // allocator and not from the source's.
        const int before = theirs.allocations;
        target = source;
        EXPECT_EQ(theirs.allocations, before);
        EXPECT_TRUE(target.isEqual(source));
        EXPECT_EQ(target.allocationMode(), A::PRIVATE_MULTIPOOL);
        EXPECT_EQ(target.originalAllocator(), &mine);
        // Assigning to itself must not drop the value before it has been read.
        target = target;
        EXPECT_TRUE(target.isEqual(source));
    }
    EXPECT_TRUE(mine.live.empty());
    EXPECT_TRUE(theirs.live.empty());
}

// A choice assigned from a choice it holds, which the assignment replaces.
TEST(fndm_ChoiceImp, AssignedFromAChoiceInsideItsValue) {
    CountingAllocator counting;
    {
        const int types[] = {T::CHOICE, T::INT};
        C outer(types, 2, choiceimpLookup(), A::DIRECT, &counting);
        auto* inner = static_cast<C*>(outer.makeSelection(0));
        inner->reset(types, 2, choiceimpLookup());
        *static_cast<int*>(inner->makeSelection(1)) = 42;
        // inner is the value that outer is about to replace, so types and value have to be copied
        // out first. inner is dangling after this line, and the result is read through outer.
        outer = *inner;
        EXPECT_EQ(outer.selector(), 1);
        EXPECT_EQ(*static_cast<int*>(outer.valueAddress()), 42);
    }
    EXPECT_TRUE(counting.live.empty());
}

class ChoiceModes : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(AllModes, ChoiceModes, ::testing::ValuesIn(CHOICEIMP_MODES));

TEST_P(ChoiceModes, InternalAllocatorAndRelease) {
    CountingAllocator counting;
    fndma_SequentialAllocator arena(&counting);
    fndma_Allocator* original = AggregateChecks::allocatorFor(GetParam(), arena, &counting);
    {
        C choice(CHOICEIMP_TYPES, 5, choiceimpLookup(), GetParam(), original);
        EXPECT_EQ(choice.allocationMode(), GetParam());
        EXPECT_EQ(choice.originalAllocator(), original);
        // With the private flag the choice works through an allocator of its own, so the two
        // addresses differ; without it they are the same.
        EXPECT_EQ(choice.internalAllocator() == original, (GetParam() & A::PRIVATE_FLAG) == 0);
        EXPECT_EQ(choice.flags(), GetParam() & A::ARENA_FLAG);
        // Inserting no rows just touches the table, a value too large for the header. The string
        // selected next replaces it, so its block must be given up in every mode.
        static_cast<fndm_TableImp*>(choice.makeSelection(3))->insertNullRows(0, 0);
        *static_cast<fndm_String*>(choice.makeSelection(1)) = "a text long enough to be held apart";
    }
    // In the shared arena mode memory is still held here, and it goes back with the release below.
    // The other modes must have returned everything already.
    EXPECT_EQ(counting.live.empty(), GetParam() != A::SHARED_ARENA);
    arena.release();
    EXPECT_TRUE(counting.live.empty());
    EXPECT_EQ(counting.unknownFrees, 0);
}

TEST(fndm_ChoiceImp, RefusedArgumentsChangeNothing) {
    C choice(CHOICEIMP_TYPES, 2, choiceimpLookup());
    *static_cast<int*>(choice.makeSelection(0)) = 1;
    {
        fnds_AssertHandlerGuard guard(&fnds_Assert::failThrow);
        EXPECT_THROW(choice.makeSelection(2), fnds_LogicError);
        // -1 is a valid selector meaning no selection, so -2 is the first one refused at the lower
        // end.
        EXPECT_THROW(choice.makeSelectionCopy(-2, &choice), fnds_LogicError);
        // Selection types run from 0 to 31, so 32 is just outside. T::ROW below is refused as
        // well, since it is not a type that a choice can hold.
        const int bad[] = {T::INT, 32};
        EXPECT_THROW(C(bad, 2, choiceimpLookup()), fnds_LogicError);
        const int pseudo[] = {T::ROW};
        EXPECT_THROW(choice.reset(pseudo, 1, choiceimpLookup()), fnds_LogicError);
    }
    // With this handler a failed check lets the call go on, so each method must refuse by its own
    // return. The guard stays in force until the end of the test.
    fnds_AssertHandlerGuard quiet(&fnds_Assert::failNoop);
    EXPECT_EQ(choice.makeSelection(5), nullptr);
    EXPECT_EQ(choice.makeSelectionCopy(1, nullptr), nullptr);
    EXPECT_EQ(choice.selectionDescriptor(2), nullptr);
    const int bad[] = {T::STRING, -1};
    choice.reset(bad, 2, choiceimpLookup());
    choice.reset(CHOICEIMP_TYPES, -1, choiceimpLookup());
    // Both refused resets have left the two types of this choice in place. A constructor given bad
    // types leaves a choice without any.
    EXPECT_EQ(choice.numSelections(), 2);
    EXPECT_EQ(C(bad, 2, choiceimpLookup()).numSelections(), 0);
    // A header whose selection has another type here is not copied.
    const int strings[] = {T::STRING};
    C other(strings, 1, choiceimpLookup());
    other.makeSelection(0);
    // Selector 0 means STRING in other and INT here, so the header assignment is refused and the
    // INT 1 stays.
    static_cast<H&>(choice) = other;
    EXPECT_EQ(choice.selector(), 0);
    EXPECT_EQ(*static_cast<int*>(choice.valueAddress()), 1);
}

TEST(fndm_ChoiceAttr, Descriptors) {
    const fndm_ElemAttr& attr = *choiceimpLookup()[T::CHOICE];
    // A choice is 8 bytes larger than the bare header that serves as an array item, 80 against 72.
    EXPECT_EQ(attr.d_size, 80);
    EXPECT_EQ(attr.d_alignment, 8);
    const fndm_ElemAttr& item = *choiceimpLookup()[T::CHOICE_ARRAY_ITEM];
    EXPECT_EQ(item.d_size, 72);
    // The item descriptor has no function to construct or move an item, so generic code cannot
    // create one on its own.
    EXPECT_EQ(item.unsetConstruct, nullptr);
    EXPECT_EQ(item.move, nullptr);

    EXPECT_EQ(AggregateChecks::descriptorRoundTrip<C>(
                  attr, A::PRIVATE_MULTIPOOL,
                  [](C& choice) {
                      choice.reset(CHOICEIMP_TYPES, 2, choiceimpLookup());
                      *static_cast<int*>(choice.makeSelection(0)) = 8;
                  }),
              "{ Selection Types: [ INT STRING ] { INT 8 } }");

    // The item descriptor's four operations on a choice's header.
    C lhs(CHOICEIMP_TYPES, 2, choiceimpLookup());
    C rhs(CHOICEIMP_TYPES, 2, choiceimpLookup());
    *static_cast<int*>(lhs.makeSelection(0)) = 8;
    *static_cast<int*>(rhs.makeSelection(0)) = 8;
    // A choice can be passed where the item descriptor expects a header, as it is a header with a
    // catalog added.
    EXPECT_TRUE(item.areEqual(&lhs, &rhs));
    std::ostringstream out;
    item.print(&rhs, out, 0, -1);
    EXPECT_EQ(out.str(), "{ INT 8 }");
    item.makeUnset(&rhs);
    EXPECT_TRUE(item.isUnset(&rhs));
    EXPECT_FALSE(item.areEqual(&lhs, &rhs));

    // A row cannot hold an item: it is built only by its array.
    fnds_AssertHandlerGuard quiet(&fnds_Assert::failNoop);
    fndm_ListImp list;
    // The list is expected to refuse the type and return null rather than call the missing
    // constructor.
    EXPECT_EQ(list.insertElement(0, T::CHOICE_ARRAY_ITEM), nullptr);
}

TEST(fndm_ChoiceImp, AsAnElementOfAList) {
    CountingAllocator counting;
    {
        fndm_ListImp list(A::DIRECT, &counting);
        auto* choice = static_cast<C*>(list.insertElement(0, T::CHOICE));
        // A choice made by the list starts without selection types and must get them before
        // anything can be selected.
        choice->reset(CHOICEIMP_TYPES, 2, choiceimpLookup());
        *static_cast<fndm_String*>(choice->makeSelection(1)) =
            "a text long enough to be held apart";
        // Each copy is made from element 0 of the same list and inserted in front of it, so the
        // source has to survive the list's growth. The choice inserted first ends up as element 3.
        for (int i = 0; i < 3; ++i) list.insertElementCopy(0, list.elemRef(0).d_data_p, T::CHOICE);
        // rfind from position 0 gives 0 only if the text starts with this prefix, so the first
        // choice is compared in full and the rest is not spelled out.
        EXPECT_EQ(printed(list, 0, -1)
                      .rfind("{ CHOICE { Selection Types: [ INT STRING ] "
                             "{ STRING a text long enough to be held apart } } "
                             "CHOICE {",
                             0),
                  0u);
        const fndm_ElemAttr& attr = *choiceimpLookup()[T::CHOICE];
        EXPECT_TRUE(attr.areEqual(list.elemRef(0).d_data_p, list.elemRef(3).d_data_p));
    }
    EXPECT_TRUE(counting.live.empty());
}

}  // namespace
}  // namespace OstraneLP
