/*
 * Checks an array of choice items by fixed examples: insertion, copying, assignment, equality,
 * printing, the memory it takes in each allocation mode, and its use through a type descriptor.
 * Most tests start from sample(), which builds three items, and then change it or compare it with
 * a second one. Where memory is counted, the arrays live in an inner block, so that they are
 * destroyed before the live blocks are looked at. Refused calls run first under a handler that
 * throws and then under one that lets the call return.
 */
#include "kqoapi/groups/fnd/fndm_choicearrayimp.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "kqoapi/groups/fnd/fndm_choicearrayattr.h"
#include "kqoapi/groups/fnd/fndm_choiceimp.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_listimp.h"
#include "kqoapi/groups/fnd/fndm_string.h"
#include "kqoapi/groups/fnd/fndma_sequentialallocator.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_logicerror.h"
#include "kqoapi/groups/fnd/tests/aggregate_checks.h"
#include "kqoapi/groups/fnd/tests/counted_attr.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {
namespace {

using T = fndm_ElemType;
using CA = fndm_ChoiceArrayImp;
using H = fndm_ChoiceHeader;
using A = fndm_AggregateImp;

constexpr int MODES[] = {A::DIRECT, A::PRIVATE_MULTIPOOL, A::SHARED_ARENA, A::PRIVATE_ARENA};
// Selector 0 is INT, 1 is STRING and 2 is CHOICE; the tests below use these numbers directly.
constexpr int TYPES[] = {T::INT, T::STRING, T::CHOICE};
// The string has to allocate, so a copy that leaks it or takes it from the wrong allocator shows
// up in the counts.
constexpr const char* LONG_TEXT = "a text long enough to need characters of its own";

CA::DescriptorTable choicearrayimpLookup() {
    return fndm_ElemAttr::lookupTable();
}

// A negative spacesPerLevel puts everything on one line with single spaces; otherwise each part
// gets its own line, indented by its level.
std::string printed(const CA& array, int level, int spacesPerLevel) {
    std::ostringstream out;
    array.print(out, level, spacesPerLevel);
    return out.str();
}

// The item must have INT selected, as the cast does not check it.
int& intOf(H* item) {
    return *static_cast<int*>(item->valueAddress());
}

// Items: INT 1, no selection, STRING LONG_TEXT.
CA sample(int mode = A::DIRECT, fndma_Allocator* allocator = nullptr) {
    CA array(TYPES, 3, choicearrayimpLookup(), mode, allocator);
    array.insertNullItems(0, 3);
    *static_cast<int*>(array.item(0)->makeSelection(0)) = 1;
    *static_cast<fndm_String*>(array.item(2)->makeSelection(1)) = LONG_TEXT;
    return array;
}

// A copy of item 0 inserted at index 0 of an array whose storage is full:
// the source is copied before the items move.
TEST(fndm_ChoiceArrayImp, InsertsACopyOfItsOwnItemWhileGrowing) {
    CountingAllocator counting;
    {
        CA array(TYPES, 3, choicearrayimpLookup(), A::DIRECT, &counting);
        array.insertNullItems(0, 1);
        *static_cast<fndm_String*>(array.item(0)->makeSelection(1)) = LONG_TEXT;
        // Each pass adds one copy at the front and one at the end, so 1 item becomes 1 + 2 * 5 =
        // 11, growing the storage on the way. Item i exists in pass i, and all items hold the same
        // text, so each must equal item 0.
        for (int i = 0; i < 5; ++i) {
            ASSERT_NE(array.insertItem(0, *array.item(0)), nullptr);
            ASSERT_NE(array.insertItem(array.numItems(), *array.item(i)), nullptr);
        }
        ASSERT_EQ(array.numItems(), 11);
        for (int i = 1; i < array.numItems(); ++i) {
            EXPECT_TRUE(array.item(i)->isEqual(*array.item(0)));
        }
        EXPECT_EQ(array.item(3)->catalog(), &array.catalog());
    }
    EXPECT_TRUE(counting.live.empty());
    EXPECT_EQ(counting.unknownFrees, 0);
}

TEST(fndm_ChoiceArrayImp, InsertsNullItemsAndItemsOfOtherArrays) {
    CA array = sample();
    // The former items 1 and 2 move to 3 and 4, which is why the STRING is looked for at index 4.
    array.insertNullItems(1, 2);
    ASSERT_EQ(array.numItems(), 5);
    EXPECT_EQ(array.item(1)->selector(), -1);
    EXPECT_EQ(array.item(2)->selector(), -1);
    EXPECT_EQ(intOf(array.item(0)), 1);
    EXPECT_EQ(array.item(4)->selector(), 1);

    const CA other = sample(A::PRIVATE_MULTIPOOL);
    // The source belongs to an array with another mode and catalog. The new item must refer to
    // this array's catalog and keep a value of its own, since other may go away first.
    H* inserted = array.insertItem(5, *other.item(2));
    ASSERT_NE(inserted, nullptr);
    EXPECT_TRUE(inserted->isEqual(*other.item(2)));
    EXPECT_EQ(inserted->catalog(), &array.catalog());
    EXPECT_NE(inserted->valueAddress(), other.item(2)->valueAddress());
}

// An array with selection types but no items is not unset; the descriptor's
// makeUnset drops both.
TEST(fndm_ChoiceArrayImp, UnsetThroughTheDescriptor) {
    const fndm_ElemAttr& attr = *choicearrayimpLookup()[T::CHOICE_ARRAY];
    CA array(TYPES, 3, choicearrayimpLookup());
    EXPECT_FALSE(attr.isUnset(&array));
    array.insertNullItems(0, 2);
    attr.makeUnset(&array);
    EXPECT_TRUE(attr.isUnset(&array));
    EXPECT_EQ(array.numItems(), 0);
    EXPECT_EQ(array.numSelections(), 0);
    // Built without selection types, so it counts as unset from the start, in contrast to the
    // array above.
    const CA fresh(A::PRIVATE_ARENA, nullptr);
    EXPECT_TRUE(attr.isUnset(&fresh));

    CA items = sample();
    // Unlike makeUnset of the descriptor, this keeps the three selection types, so new items can
    // be inserted at once.
    items.removeAllItems();
    EXPECT_EQ(items.numItems(), 0);
    EXPECT_EQ(items.numSelections(), 3);
}

// Equality takes the very same descriptors in the catalogs.
TEST(fndm_ChoiceArrayImp, Equality) {
    const CA array = sample();
    // The allocation mode plays no part in equality.
    EXPECT_TRUE(array.isEqual(sample(A::PRIVATE_ARENA)));
    CA changed = sample();
    intOf(changed.item(0)) = 2;
    EXPECT_FALSE(array.isEqual(changed));
    changed.item(0)->makeSelection(1);
    EXPECT_FALSE(array.isEqual(changed));
    EXPECT_FALSE(array.isEqual(CA(TYPES, 3, choicearrayimpLookup())));

    CountedAttr::Table copied;
    fndm_ElemAttr intCopy = *choicearrayimpLookup()[T::INT];
    // The INT entry now points to a copy with the same contents at another address. The array
    // therefore prints the same and still differs. Both table and copy are declared before other
    // and so outlive it.
    copied.entries[T::INT] = &intCopy;
    CA other(TYPES, 3, copied.get());
    other.insertNullItems(0, 3);
    *static_cast<int*>(other.item(0)->makeSelection(0)) = 1;
    *static_cast<fndm_String*>(other.item(2)->makeSelection(1)) = LONG_TEXT;
    EXPECT_EQ(printed(other, 0, -1), printed(array, 0, -1));
    EXPECT_FALSE(array.isEqual(other));
    // Without any items the catalogs alone decide, and they differ by that one descriptor.
    EXPECT_FALSE(CA(TYPES, 3, choicearrayimpLookup()).isEqual(CA(TYPES, 3, copied.get())));
}

// Copies keep every item's selector, -1 included, in their own allocator.
TEST(fndm_ChoiceArrayImp, CopiesKeepSelectors) {
    CountingAllocator counting;
    const CA source = sample();
    {
        for (int mode : MODES) {
            SCOPED_TRACE(mode);
            fndma_SequentialAllocator arena(&counting);
            // Only the shared arena mode needs an arena from the caller; each pass gets a fresh
            // one, which is released after the copy is gone.
            const CA copy(source, mode, mode == A::SHARED_ARENA ? &arena : nullptr);
            ASSERT_EQ(copy.numItems(), 3);
            EXPECT_EQ(copy.item(0)->selector(), 0);
            EXPECT_EQ(copy.item(1)->selector(), -1);
            EXPECT_EQ(copy.item(2)->selector(), 1);
            EXPECT_TRUE(copy.isEqual(source));
            EXPECT_EQ(copy.allocationMode(), mode);
            // An item takes over just the arena bit of its array's mode, even when it has no
            // selection.
            EXPECT_EQ(copy.item(1)->flags(), mode & A::ARENA_FLAG);
        }
        // Given an allocator and no mode, the copy hands that allocator straight to its values, so
        // the string must report it.
        const CA copy(source, &counting);
        EXPECT_EQ(static_cast<const fndm_String*>(copy.item(2)->valueAddress())->allocator(),
                  &counting);
    }
    EXPECT_TRUE(counting.live.empty());
}

TEST(fndm_ChoiceArrayImp, AssignmentKeepsModeAndOriginalAllocator) {
    CountingAllocator mine;
    {
        CA array(A::PRIVATE_MULTIPOOL, &mine);
        const CA other = sample();
        // The target starts without selection types and takes them from other, yet keeps its own
        // mode and allocator.
        array = other;
        EXPECT_TRUE(array.isEqual(other));
        EXPECT_EQ(array.allocationMode(), A::PRIVATE_MULTIPOOL);
        EXPECT_EQ(array.originalAllocator(), &mine);
        array = array;
        EXPECT_TRUE(array.isEqual(other));

        // From an array held inside one of its own items.
        const int nested[] = {T::CHOICE_ARRAY};
        CA outer(nested, 1, choicearrayimpLookup(), A::DIRECT, &mine);
        outer.insertNullItems(0, 1);
        auto* inner = static_cast<CA*>(outer.item(0)->makeSelection(0));
        *inner = other;
        // inner lies in the value that this assignment replaces, so its contents must be copied
        // before outer drops its items. The pointer is dangling afterwards and is not used again.
        outer = *inner;
        EXPECT_TRUE(outer.isEqual(other));
    }
    EXPECT_TRUE(mine.live.empty());
}

TEST(fndm_ChoiceArrayImp, SelectionTypes) {
    const CA array = sample();
    EXPECT_EQ(array.numSelections(), 3);
    EXPECT_EQ(array.selectionType(-1), -1);
    EXPECT_EQ(array.selectionType(1), T::STRING);
    EXPECT_EQ(array.selectionType(2), T::CHOICE);
}

TEST(fndm_ChoiceArrayImp, Prints) {
    CA array = sample();
    array.item(2)->makeSelection(-1);
    EXPECT_EQ(printed(array, 0, -1),
              "{ Selection Types: [ INT STRING CHOICE ] Item 0: { INT 1 } Item 1: { VOID <Void> }"
              " Item 2: { VOID <Void> } }");
    array.removeAllItems();
    array.insertNullItems(0, 1);
    *static_cast<int*>(array.item(0)->makeSelection(0)) = 4;
    // At level 1 with 2 spaces per level the outer braces are indented by 2, their contents by 4
    // and the type names by 6.
    EXPECT_EQ(printed(array, 1, 2),
              "  {\n"
              "    Selection Types: [\n"
              "      INT\n"
              "      STRING\n"
              "      CHOICE\n"
              "    ]\n"
              "    Item 0: {\n"
              "      INT 4\n"
              "    }\n"
              "  }\n");
}

class ChoiceArrayModes : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(AllModes, ChoiceArrayModes, ::testing::ValuesIn(MODES));

TEST_P(ChoiceArrayModes, ReleasesEverythingItTook) {
    CountingAllocator counting;
    {
        fndma_SequentialAllocator arena(&counting);
        fndma_Allocator* original = GetParam() == A::SHARED_ARENA
                                        ? static_cast<fndma_Allocator*>(&arena)
                                        : static_cast<fndma_Allocator*>(&counting);
        {
            CA array = sample(GetParam(), original);
            // The private modes put an allocator of their own between the array and the one passed
            // in; the other two use the given one directly.
            EXPECT_EQ(array.internalAllocator() == original, (GetParam() & A::PRIVATE_FLAG) == 0);
            auto* inner = static_cast<fndm_ChoiceImp*>(array.item(1)->makeSelection(2));
            inner->reset(TYPES, 2, choicearrayimpLookup());
            // Copies a choice with its own catalog within the array, so nested blocks have to be
            // returned as well.
            array.insertItem(0, *array.item(1));
        }
        // In shared arena mode the array's blocks stay live after it is destroyed and go back only
        // with the arena at the end of the outer block.
        EXPECT_EQ(counting.live.empty(), GetParam() != A::SHARED_ARENA);
    }
    EXPECT_TRUE(counting.live.empty());
    EXPECT_EQ(counting.unknownFrees, 0);
}

TEST(fndm_ChoiceArrayImp, RefusedArgumentsChangeNothing) {
    CA array = sample();
    {
        fnds_AssertHandlerGuard guard(&fnds_Assert::failThrow);
        // Index 3 would append to the three items, so 4 is the first one refused.
        EXPECT_THROW(array.insertNullItems(4, 1), fnds_LogicError);
        EXPECT_THROW(array.item(3), fnds_LogicError);
        EXPECT_THROW(array.selectionType(3), fnds_LogicError);
    }
    // From here on a failed check returns to the code that made it, so the calls must refuse by
    // themselves and leave the array alone.
    fnds_AssertHandlerGuard quiet(&fnds_Assert::failNoop);
    array.insertNullItems(0, -1);
    EXPECT_EQ(array.insertItem(-1, *array.item(0)), nullptr);
    EXPECT_EQ(array.item(-1), nullptr);
    // An item whose selection has another type in this catalog.
    const int strings[] = {T::STRING};
    CA other(strings, 1, choicearrayimpLookup());
    other.insertNullItems(0, 1);
    other.item(0)->makeSelection(0);
    // Selector 0 means STRING there and INT here. Taking the item over by its number would treat a
    // string as an int.
    EXPECT_EQ(array.insertItem(0, *other.item(0)), nullptr);
    EXPECT_EQ(array.numItems(), 3);
    EXPECT_TRUE(array.isEqual(sample()));
}

TEST(fndm_ChoiceArrayAttr, OperationsOnArrayValues) {
    const fndm_ElemAttr& attr = *choicearrayimpLookup()[T::CHOICE_ARRAY];
    // The lookup table must lead to this class's descriptor, recognised by its destroy function.
    EXPECT_EQ(attr.destroy, fndm_ChoiceArrayAttr::CHOICE_ARRAY_ATTR.destroy);
    EXPECT_EQ(AggregateChecks::descriptorRoundTrip<CA>(attr, A::PRIVATE_ARENA,
                                                       [](CA& array) { array = sample(); }),
              "{ Selection Types: [ INT STRING CHOICE ] Item 0: { INT 1 } Item 1: { VOID <Void> }"
              " Item 2: { STRING a text long enough to need characters of its own } }");

    CountingAllocator listAllocator;
    {
        fndm_ListImp list(A::DIRECT, &listAllocator);
        auto* array = static_cast<CA*>(list.insertElement(0, T::CHOICE_ARRAY));
        *array = sample();
        for (int i = 0; i < 3; ++i) {
            // Each copy is made from element 0 and inserted in front of it while the list grows.
            // After three rounds the array first inserted is element 3.
            list.insertElementCopy(0, list.elemRef(0).d_data_p, T::CHOICE_ARRAY);
        }
        EXPECT_TRUE(attr.areEqual(list.elemRef(0).d_data_p, list.elemRef(3).d_data_p));
    }
    EXPECT_TRUE(listAllocator.live.empty());
}

}  // namespace
}  // namespace OstraneLP
