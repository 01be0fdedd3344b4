// A random sequence of operations on two choice arrays and a choice over the
// same selection types, checked after every step against a model of each
// item's selector and value; then allocation failures at every step of each
// operation, which must leave the value as it was and return what the
// attempt took.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <iterator>
#include <new>
#include <random>
#include <vector>

#include "kqoapi/groups/fnd/fndm_choicearrayimp.h"
#include "kqoapi/groups/fnd/fndm_choiceimp.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndma_sequentialallocator.h"
#include "kqoapi/groups/fnd/tests/aggregate_checks.h"
#include "kqoapi/groups/fnd/tests/aggregate_values.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"
#include "kqoapi/groups/fnd/tests/recording_allocator.h"

namespace OstraneLP {
namespace {

using T = fndm_ElemType;
using C = fndm_ChoiceImp;
using CA = fndm_ChoiceArrayImp;
using H = fndm_ChoiceHeader;
using A = fndm_AggregateImp;
using V = AggregateValues;

// A seed of UNSET marks an item that has a selection but whose value was never set, as after
// makeSelection alone. Items without a selection carry it too, so that the defaulted equality
// below sees them as equal.
constexpr int UNSET = V::UNSET;
// Upper bound on either array: inserting null items draws a count of at most MAX_ITEMS - n, and
// inserting one item is skipped when the array is full. Assignment only copies an array that
// already keeps the bound.
constexpr int MAX_ITEMS = 10;
// INT twice: two selectors share one descriptor. TABLE, CHOICE and
// CHOICE_ARRAY are too large for an item's storage.
constexpr int SELECTION_TYPES[] = {T::INT,    T::STRING, T::STRING_ARRAY, T::TABLE,
                                   T::CHOICE, T::INT,    T::CHOICE_ARRAY, T::CHAR};
constexpr int NUM_SELECTIONS = static_cast<int>(std::size(SELECTION_TYPES));

// What one item should hold. Equality compares the selector as well as the seed, so INT 5 under
// selector 0 differs from INT 5 under selector 5, and isEqual is expected to tell them apart too.
struct ChoiceModelItem {
    int selector;
    int seed;
    bool operator==(const ChoiceModelItem&) const = default;
};
using ChoiceModelModel = std::vector<ChoiceModelItem>;

C::DescriptorTable lookup() {
    return fndm_ElemAttr::lookupTable();
}

// The selector must be 0 to 7; callers deal with -1 first, since it would index before the table.
int typeOf(int selector) {
    return SELECTION_TYPES[selector];
}

// An ASSERT here leaves only this helper, so callers have to look at the test's failure state. A
// selector of -1 returns before typeOf, as there is no type and no value to compare.
void checkItem(const H& header, const ChoiceModelItem& item, fndma_Allocator* allocator) {
    ASSERT_EQ(header.selector(), item.selector);
    if (item.selector == -1) return;
    EXPECT_TRUE(V::holds(header.valueAddress(), typeOf(item.selector), item.seed, allocator));
}

// The sizes are asserted before the loop because the loop runs over the array's items and indexes
// the model with the same number.
void check(const CA& array, const ChoiceModelModel& model, fndma_Allocator* allocator) {
    ASSERT_EQ(array.numItems(), static_cast<int>(model.size()));
    ASSERT_EQ(array.numSelections(), NUM_SELECTIONS);
    for (int i = 0; i < array.numItems(); ++i) {
        SCOPED_TRACE(i);
        // Items inserted or assigned from another array must refer to this array's catalog, not to
        // the one they were copied from.
        ASSERT_EQ(array.item(i)->catalog(), &array.catalog());
        checkItem(*array.item(i), model[static_cast<std::size_t>(i)], allocator);
    }
}

void select(H& header, const ChoiceModelItem& item) {
    void* value = header.makeSelection(item.selector);
    // A seed of UNSET leaves the value just as makeSelection made it; with selector -1 there is no
    // value to set.
    if (item.selector != -1 && item.seed != UNSET) V::set(value, typeOf(item.selector), item.seed);
}

// Expects an empty array: the null items go in at 0 and the loop then runs over the whole array,
// so items already present would carry the index past the end of the model.
void build(CA& array, const ChoiceModelModel& model) {
    array.insertNullItems(0, static_cast<int>(model.size()));
    for (int i = 0; i < array.numItems(); ++i)
        select(*array.item(i), model[static_cast<std::size_t>(i)]);
}

// Makes random changes to the arrays and the choice and repeats each one on the models. Every
// decision comes from one seeded generator, so a seed that fails gives the same sequence when run
// again.
class Driver {
public:
    Driver(unsigned seed, fndma_Allocator* allocator) : d_random(seed), d_allocator_p(allocator) {}

    // A number from 0 to n - 1. n must be at least 1, as an empty range is not allowed for the
    // distribution; callers return early on empty arrays or add 1 to the bound.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(d_random); }

    // An item to work on: one of the array's, or the lone choice.
    std::pair<H*, ChoiceModelItem*> target(CA& array, ChoiceModelModel& model, C& choice,
                                           ChoiceModelItem& choiceModel) {
        // An empty array leaves just the choice; otherwise the choice is taken one time in four.
        // The pointers go stale when the array or its model grows or shrinks, so step uses them
        // only in cases that do neither.
        if (array.numItems() == 0 || below(4) == 0) return {&choice, &choiceModel};
        const int i = below(array.numItems());
        return {array.item(i), &model[static_cast<std::size_t>(i)]};
    }

    // Does one operation on array or choice and the same on its model. Some draws return without a
    // change because the operation does not apply, for example setting a value where nothing is
    // selected.
    void step(CA& array, ChoiceModelModel& model, CA& other, ChoiceModelModel& otherModel,
              C& choice, ChoiceModelItem& choiceModel) {
        const int n = array.numItems();
        const bool own = below(2) == 0;
        // Half the time the source is the array being changed, so copies and insertions also run
        // with a source that lives in their own target.
        CA& source = own ? array : other;
        const ChoiceModelModel& sourceModel = own ? model : otherModel;
        auto [header, item] = target(array, model, choice, choiceModel);
        switch (below(12)) {
            case 0: {
                // Gives -1 to 7: below(9) yields 0 to 8, and taking 1 away makes no selection as
                // likely as each of the eight selectors.
                const int selector = below(NUM_SELECTIONS + 1) - 1;
                header->makeSelection(selector);
                // Reselecting keeps the storage but makes the value unset.
                *item = {selector, UNSET};
                return;
            }
            case 1:
            case 2: {
                if (item->selector == -1) return;
                const int type = typeOf(item->selector);
                // The model keeps the seed that canonicalSeed returns, the same one that V::set
                // gets here and V::holds gets later.
                const int seed = RowValues::canonicalSeed(type, below(1000));
                V::set(header->valueAddress(), type, seed);
                item->seed = seed;
                return;
            }
            case 3: {
                // A copy of another item's value, possibly this very item's.
                if (source.numItems() == 0) return;
                const int from = below(source.numItems());
                const ChoiceModelItem copied = sourceModel[static_cast<std::size_t>(from)];
                const H& src = *source.item(from);
                // A source without a selection passes -1, and the target is then expected to end
                // up with no selection as well.
                header->makeSelectionCopy(src.selector(), src.valueAddress());
                *item = copied;
                return;
            }
            case 4: {
                // With n = 7 the count is 0 to 3; with a full array it is 0, which checks that
                // inserting no items changes nothing. An index of n appends.
                const int count = below(MAX_ITEMS - n + 1);
                const int index = below(n + 1);
                array.insertNullItems(index, count);
                model.insert(model.begin() + index, static_cast<std::size_t>(count),
                             ChoiceModelItem{-1, UNSET});
                return;
            }
            case 5: {
                if (n == MAX_ITEMS) return;
                const int index = below(n + 1);
                if (below(3) == 0) {
                    // The choice goes in as a plain header, so its selection is copied and its
                    // catalog is not. If the insertion is refused, the ASSERT leaves step before
                    // the model is touched.
                    ASSERT_NE(array.insertItem(index, choice), nullptr);
                    model.insert(model.begin() + index, choiceModel);
                    return;
                }
                if (source.numItems() == 0) return;
                const int from = below(source.numItems());
                // Taken before the insertion, because with the array as its own source the model's
                // items move as well.
                const ChoiceModelItem copied = sourceModel[static_cast<std::size_t>(from)];
                ASSERT_NE(array.insertItem(index, *source.item(from)), nullptr);
                model.insert(model.begin() + index, copied);
                return;
            }
            case 6: {
                header->clear();
                *item = {-1, UNSET};
                return;
            }
            case 7: {
                // Two draws in three do nothing: an assignment makes the two arrays alike and
                // wipes out the differences built up between them.
                if (below(3) != 0) return;
                const int mode = array.allocationMode();
                array = other;
                model = otherModel;
                EXPECT_EQ(array.allocationMode(), mode);
                return;
            }
            case 8: {
                // A::SHARED_ARENA is left out because it leaves blocks for an arena to release,
                // and the driver's allocator is the plain counting one.
                const int modes[] = {A::DIRECT, A::PRIVATE_MULTIPOOL, A::PRIVATE_ARENA};
                const CA copy(array, modes[below(3)], d_allocator_p);
                EXPECT_TRUE(copy.isEqual(array));
                EXPECT_EQ(array.isEqual(other), model == otherModel);
                const C choiceCopy(choice, modes[below(3)], d_allocator_p);
                EXPECT_TRUE(choiceCopy.isEqual(choice));
                return;
            }
            case 9: {
                // The lone choice takes an item's selection through a choice
                // built from it.
                if (n == 0) return;
                const int from = below(n);
                C holder(SELECTION_TYPES, NUM_SELECTIONS, lookup(), A::DIRECT, d_allocator_p);
                // Assigning through the header takes over the selection alone. It is accepted
                // because holder has the same selection types as the array; the choice assignment
                // that follows brings the catalog along too.
                static_cast<H&>(holder) = *array.item(from);
                choice = holder;
                choiceModel = model[static_cast<std::size_t>(from)];
                return;
            }
            case 10: {
                if (below(4) != 0) return;
                // Removes the items but not the selection types, which check confirms after the
                // step through numSelections.
                array.removeAllItems();
                model.clear();
                return;
            }
            default: {
                // Changes nothing: the header's own isUnset and the item descriptor's must both
                // agree with the model.
                EXPECT_EQ(header->isUnset(), item->selector == -1);
                const fndm_ElemAttr& attr = *lookup()[T::CHOICE_ARRAY_ITEM];
                EXPECT_EQ(attr.isUnset(header), item->selector == -1);
                return;
            }
        }
    }

private:
    std::mt19937 d_random;
    // Not owned. It serves the copies and the holder made inside step, which are gone when step
    // returns.
    fndma_Allocator* d_allocator_p;
};

class ChoiceModel : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(AllModes, ChoiceModel,
                         ::testing::Values(A::DIRECT, A::PRIVATE_MULTIPOOL, A::SHARED_ARENA,
                                           A::PRIVATE_ARENA));

// top and choice use the mode under test, while other is always A::DIRECT on the counting
// allocator, so copies and assignments between the arrays cross modes whenever the tested mode is
// another one.
TEST_P(ChoiceModel, RandomOperationsMatchTheModel) {
    const int mode = GetParam();
    AggregateChecks::forEachSeed(
        mode, [&](unsigned seed, fndma_Allocator* allocator, CountingAllocator& counting) {
            Driver driver(seed, &counting);
            CA top(SELECTION_TYPES, NUM_SELECTIONS, lookup(), mode, allocator);
            CA other(SELECTION_TYPES, NUM_SELECTIONS, lookup(), A::DIRECT, &counting);
            C choice(SELECTION_TYPES, NUM_SELECTIONS, lookup(), mode, allocator);
            ChoiceModelModel topModel;
            ChoiceModelModel otherModel;
            ChoiceModelItem choiceModel{-1, UNSET};
            for (int i = 0; i < 250; ++i) {
                SCOPED_TRACE(i);
                // One step in four swaps the roles of the arrays, so that other changes as well
                // and serves as a varied source. The choice takes part either way.
                if (driver.below(4) == 0) {
                    driver.step(other, otherModel, top, topModel, choice, choiceModel);
                } else {
                    driver.step(top, topModel, other, otherModel, choice, choiceModel);
                }
                // A fatal failure in step returns only from step and may leave the model behind
                // the array, so the comparison below would be meaningless.
                if (HasFatalFailure()) return;
                check(top, topModel, &counting);
                check(other, otherModel, &counting);
                checkItem(choice, choiceModel, &counting);
                ASSERT_EQ(counting.unknownFrees, 0);
                if (HasFailure()) return;
            }
        });
}

// INT, no selection, TABLE, CHOICE, STRING and CHOICE_ARRAY, in that order. The cases below rely
// on these positions: item 3 is the one holding a choice, and index 6 appends.
const ChoiceModelModel kStart = {{0, 5}, {-1, UNSET}, {3, 7}, {4, 9}, {1, 9}, {6, 2}};

// Each operation is failed at its first, second, ... allocation until it
// succeeds; a failure leaves the array and the choice as they were.
TEST_P(ChoiceModel, FailedAllocationsLeaveTheValueUnchanged) {
    const int mode = GetParam();
    // Built without the recording allocator, so the injected failures hit only the operation under
    // test and never its source.
    CA source(SELECTION_TYPES, NUM_SELECTIONS, lookup());
    build(source, kStart);
    struct Case {
        const char* name;
        std::function<void(CA&, C&)> apply;
    };
    // An operation may run many times on the same array before it succeeds, so each must be
    // repeatable from the starting value.
    const Case cases[] = {
        {"insertNullItems", [](CA& a, C&) { a.insertNullItems(2, 5); }},
        {"insertOwnItem", [](CA& a, C&) { a.insertItem(0, *a.item(3)); }},
        {"insertItem", [&](CA& a, C&) { a.insertItem(6, *source.item(2)); }},
        {"selectTable", [](CA& a, C&) { a.item(0)->makeSelection(3); }},
        {"selectChoice", [](CA& a, C&) { a.item(1)->makeSelection(4); }},
        {"copySelectTable",
         [&](CA& a, C&) { a.item(4)->makeSelectionCopy(3, source.item(2)->valueAddress()); }},
        {"copySelectOwnInner",
         [](CA& a, C&) {
             // A value inside the item's own value.
             const auto* inner = static_cast<const C*>(a.item(3)->valueAddress());
             // An inner INT goes to selector 0, anything else to selector 1. The source disappears
             // together with the choice that holds it, so the copy must be complete before the old
             // value is destroyed.
             a.item(3)->makeSelectionCopy(inner->selector() == 0 ? 0 : 1, inner->valueAddress());
         }},
        {"assign", [&](CA& a, C&) { a = source; }},
        {"copy", [](CA& a, C&) { const CA copy(a, a.allocationMode(), a.originalAllocator()); }},
        {"choiceSelect", [](CA&, C& c) { c.makeSelection(3); }},
        {"choiceCopySelect",
         [&](CA&, C& c) { c.makeSelectionCopy(4, source.item(3)->valueAddress()); }},
        {"choiceAssign",
         [&](CA&, C& c) {
             C other(SELECTION_TYPES, NUM_SELECTIONS, lookup());
             select(other, {3, 11});
             c = other;
         }},
        {"choiceReset",
         [](CA&, C& c) {
             const int more[] = {T::INT, T::INT, T::INT, T::INT,   T::INT,
                                 T::INT, T::INT, T::INT, T::STRING};
             c.reset(more, 9, lookup());
         }},
        {"choiceCopy",
         [](CA&, C& c) { const C copy(c, c.allocationMode(), c.originalAllocator()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingAllocator recording;
        recording.sizeLimit = INT_MAX;
        {
            // The block ends before the counts are read: the choice, the array and finally the
            // arena are gone by then, and whatever is still live has leaked.
            fndma_SequentialAllocator arena(&recording);
            fndma_Allocator* allocator = AggregateChecks::allocatorFor(mode, arena, &recording);
            CA array(SELECTION_TYPES, NUM_SELECTIONS, lookup(), mode, allocator);
            build(array, kStart);
            C choice(SELECTION_TYPES, NUM_SELECTIONS, lookup(), mode, allocator);
            select(choice, {6, 1});
            // The reference copies live outside the recording allocator, so they neither fail nor
            // show up in its counts.
            const CA before(array, A::DIRECT, nullptr);
            const C choiceBefore(choice, A::DIRECT, nullptr);
            const int failures = AggregateChecks::failAtEachAllocation(
                recording, [&] { c.apply(array, choice); },
                [&] {
                    EXPECT_TRUE(array.isEqual(before));
                    EXPECT_TRUE(choice.isEqual(choiceBefore));
                    // Comparing with kStart as well catches a mistake that copying and isEqual
                    // might share, which the reference copies alone would hide.
                    check(array, kStart, nullptr);
                    checkItem(choice, {6, 1}, nullptr);
                });
            // With A::DIRECT every case has to allocate, so no failure at all would mean that
            // nothing was tested. The other modes may serve a request from memory they already
            // hold.
            EXPECT_TRUE(mode != A::DIRECT || failures > 0);
        }
        EXPECT_EQ(recording.unknownFrees, 0);
        EXPECT_TRUE(recording.live.empty());
    }
}

// Choices and arrays that cannot be built return everything they took,
// their private allocators included.
TEST_P(ChoiceModel, FailedConstructionReturnsEverything) {
    const int mode = GetParam();
    if (mode == A::SHARED_ARENA) GTEST_SKIP() << "the caller releases the arena";
    CA source(SELECTION_TYPES, NUM_SELECTIONS, lookup());
    build(source, kStart);
    C choice(SELECTION_TYPES, NUM_SELECTIONS, lookup());
    select(choice, {4, 3});
    // Arrays from types, empty and copied, then choices from types and copied. The sources are
    // built beforehand on another allocator, so only the new object's own requests can fail.
    const std::function<void(fndma_Allocator*)> constructions[] = {
        [&](fndma_Allocator* a) { CA made(SELECTION_TYPES, NUM_SELECTIONS, lookup(), mode, a); },
        [&](fndma_Allocator* a) { CA made(mode, a); },
        [&](fndma_Allocator* a) { CA made(source, mode, a); },
        [&](fndma_Allocator* a) { C made(SELECTION_TYPES, NUM_SELECTIONS, lookup(), mode, a); },
        [&](fndma_Allocator* a) { C made(choice, mode, a); },
    };
    for (const auto& construct : constructions) {
        AggregateChecks::everyFailedConstructionReturnsEverything(construct);
    }
}

}  // namespace
}  // namespace OstraneLP
