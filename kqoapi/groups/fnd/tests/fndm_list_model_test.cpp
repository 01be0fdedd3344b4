// A random sequence of list operations, nested lists included, checked after
// every step against a model of the values; then allocation failures at every
// step of each operation, which must leave the list as it was.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <iterator>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_listimp.h"
#include "kqoapi/groups/fnd/fndma_sequentialallocator.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"
#include "kqoapi/groups/fnd/tests/recording_allocator.h"
#include "kqoapi/groups/fnd/tests/row_values.h"

namespace OstraneLP {
namespace {

using T = fndm_ElemType;
using L = fndm_ListImp;
using A = fndm_AggregateImp;

constexpr int LIST_MODEL_UNSET = -1;
constexpr int MAX_ELEMENTS = 10;
// Insertions that may nest copies are skipped once either model is this deep. It is a brake and
// not a ceiling: in a top list of depth 2, copying that list into a list two levels down gives 2 +
// 1 + 2 = 5.
constexpr int MAX_DEPTH = 3;

// One element: its type, the seed of its value (UNSET for the unset value),
// and for a LIST the model of the inner list.
struct ListModelNode {
    int type;
    int seed;
    std::vector<ListModelNode> inner;
    // Compares the seed too, which is why LIST nodes keep LIST_MODEL_UNSET there: a stray seed
    // would make equal lists look different.
    bool operator==(const ListModelNode&) const = default;
};
using ListModelModel = std::vector<ListModelNode>;

// Gives write access to an inner list from a const outer one. Element i has to be a LIST, because
// the cast from the untyped data pointer checks nothing.
L& listAt(const L& list, int i) {
    return *static_cast<L*>(list.elemRef(i).d_data_p);
}

// Counts the levels of nesting below the model: without a LIST it is 0, and a LIST holding an
// empty LIST gives 1 + (1 + 0) = 2.
int depth(const ListModelModel& model) {
    int deepest = 0;
    for (const ListModelNode& node : model) {
        if (node.type == T::LIST) deepest = std::max(deepest, 1 + depth(node.inner));
    }
    return deepest;
}

// Walks the list and its model together, calling itself for inner lists. A failed ASSERT ends only
// the current call, so a caller that must stop has to test HasFatalFailure afterwards.
void check(const L& list, const ListModelModel& model, fndma_Allocator* allocator) {
    ASSERT_EQ(list.length(), static_cast<int>(model.size()));
    ASSERT_EQ(fndm_RowDef::rowDef(list.row()), list.rowDef());
    for (int i = 0; i < list.length(); ++i) {
        SCOPED_TRACE(i);
        const ListModelNode& node = model[static_cast<std::size_t>(i)];
        const fndm_ElemRef ref = list.elemRef(i);
        ASSERT_EQ(ref.d_elemAttr_p->d_elemEnum, node.type);
        if (node.type == T::LIST) {
            // A LIST counts as unset exactly when it is empty, so its node needs no separate flag.
            EXPECT_EQ(ref.d_elemAttr_p->isUnset(ref.d_data_p), node.inner.empty());
            check(listAt(list, i), node.inner, allocator);
            continue;
        }
        EXPECT_EQ(ref.d_elemAttr_p->isUnset(ref.d_data_p), node.seed == LIST_MODEL_UNSET);
        // Raw storage in which the element's own attribute constructs an unset value; RowValues
        // then fills it from the seed, and the result is compared with the stored element. The 128
        // bytes must hold the largest scalar type in use.
        alignas(16) unsigned char expected[128];
        ref.d_elemAttr_p->unsetConstruct(expected, 0, allocator);
        if (node.seed != LIST_MODEL_UNSET) RowValues::set(expected, node.type, node.seed);
        EXPECT_TRUE(ref.d_elemAttr_p->areEqual(ref.d_data_p, expected));
        // Ends the value built in raw memory, which no destructor would do; a string could
        // otherwise keep a block of the allocator whose live blocks are checked later.
        ref.d_elemAttr_p->destroy(expected);
    }
}

// Builds a list equal to model into list (which must be empty).
void build(L& list, const ListModelModel& model) {
    for (const ListModelNode& node : model) {
        const int i = list.length();
        if (node.type == T::LIST) {
            L inner;
            build(inner, node.inner);
            list.insertList(i, inner.row());
            continue;
        }
        list.insertElement(i, node.type);
        if (node.seed != LIST_MODEL_UNSET) RowValues::set(list.row(), i, node.type, node.seed);
    }
}

class ListModelDriver {
public:
    ListModelDriver(unsigned seed, fndma_Allocator* allocator)
        : d_random(seed), d_allocator_p(allocator) {}

    // Returns 0 to n - 1, so n must be at least 1. Callers write below(n + 1) where the position
    // after the last element is allowed.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(d_random); }
    int scalarType() {
        return RowValues::TYPES[below(static_cast<int>(std::size(RowValues::TYPES)))];
    }

    // A list to work on: the top list or, now and then, an inner one.
    std::pair<L*, ListModelModel*> target(L& list, ListModelModel& model) {
        L* current = &list;
        ListModelModel* currentModel = &model;
        // Goes down a level one time in three while there is an inner list to enter, so the second
        // level is reached at most one time in nine. The list and model pointers move together and
        // stay a matching pair.
        while (below(3) == 0) {
            std::vector<int> inner;
            for (int i = 0; i < current->length(); ++i) {
                if ((*currentModel)[static_cast<std::size_t>(i)].type == T::LIST)
                    inner.push_back(i);
            }
            if (inner.empty()) break;
            const int i = inner[static_cast<std::size_t>(below(static_cast<int>(inner.size())))];
            current = &listAt(*current, i);
            currentModel = &(*currentModel)[static_cast<std::size_t>(i)].inner;
        }
        return {current, currentModel};
    }

    // Performs one random operation on top or a list inside it and the same change on its model;
    // other is a source and stays unchanged. When the state does not allow the chosen operation,
    // the step does nothing. Source models are copied before the list changes, because source and
    // target may be the same list.
    void step(L& top, ListModelModel& topModel, L& other, ListModelModel& otherModel) {
        auto [list, model] = target(top, topModel);
        ListModelModel& m = *model;
        const int n = list->length();
        const bool room = n < MAX_ELEMENTS;
        const bool deepRoom = depth(topModel) < MAX_DEPTH && depth(otherModel) < MAX_DEPTH;
        switch (below(14)) {
            case 0: {
                if (n == 0 || m[static_cast<std::size_t>(n - 1)].type == T::LIST) return;
                // The canonical seed is there so that equal values have equal seeds, which the
                // comparison of isEqual with model equality in case 12 depends on.
                const int seed =
                    RowValues::canonicalSeed(m[static_cast<std::size_t>(n - 1)].type, below(1000));
                RowValues::set(list->row(), n - 1, m[static_cast<std::size_t>(n - 1)].type, seed);
                m[static_cast<std::size_t>(n - 1)].seed = seed;
                return;
            }
            case 1: {
                if (!room) return;
                const int index = below(n + 1);
                const int type = scalarType();
                ASSERT_NE(list->insertElement(index, type), nullptr);
                m.insert(m.begin() + index, ListModelNode{type, LIST_MODEL_UNSET, {}});
                return;
            }
            case 2: {
                if (!room) return;
                const int index = below(n + 1);
                const int seed = below(1000);
                // This text has to be what RowValues makes from the same seed for a STRING,
                // because check compares the two.
                ASSERT_NE(list->insertString(index, "text " + std::to_string(seed)), nullptr);
                m.insert(m.begin() + index, ListModelNode{T::STRING, seed, {}});
                return;
            }
            case 3:
            case 4: {
                // A copy of this list, of the other list or of the top list.
                if (!room || !deepRoom) return;
                const int pick = below(3);
                const L& source = pick == 0 ? *list : pick == 1 ? other : top;
                const ListModelModel copied = pick == 0 ? m : pick == 1 ? otherModel : topModel;
                const int index = below(n + 1);
                // The row may belong to the list being enlarged or to a list around it, so what is
                // inserted must be the row's content from before the call.
                ASSERT_NE(list->insertList(index, source.row()), nullptr);
                m.insert(m.begin() + index, ListModelNode{T::LIST, LIST_MODEL_UNSET, copied});
                return;
            }
            case 5: {
                // A copy of one of this list's own values, or of the other's.
                const bool own = below(2) == 0;
                const L& source = own ? *list : other;
                const ListModelModel& sourceModel = own ? m : otherModel;
                if (!room || source.length() == 0 || !deepRoom) return;
                const int from = below(source.length());
                const ListModelNode node = sourceModel[static_cast<std::size_t>(from)];
                const int index = below(n + 1);
                ASSERT_NE(list->insertElementCopy(index, source.elemRef(from).d_data_p, node.type),
                          nullptr);
                m.insert(m.begin() + index, node);
                return;
            }
            case 6: {
                if (!room || !deepRoom) return;
                const bool own = below(2) == 0;
                const L& source = own ? *list : other;
                const ListModelModel& sourceModel = own ? m : otherModel;
                const int start = below(source.length() + 1);
                // Limited by what follows start and by the free places: with 8 source elements and
                // start 5 the draw is 0 to 3, and with n at 9 at most 1 is inserted.
                const int count = std::min(below(source.length() - start + 1), MAX_ELEMENTS - n);
                const ListModelModel copied(sourceModel.begin() + start,
                                            sourceModel.begin() + start + count);
                const int index = below(n + 1);
                EXPECT_EQ(list->insertElements(index, source.row(), start, count), count);
                m.insert(m.begin() + index, copied.begin(), copied.end());
                return;
            }
            case 7: {
                const int start = below(n + 1);
                const int count = below(n - start + 1);
                list->removeElements(start, count);
                m.erase(m.begin() + start, m.begin() + start + count);
                return;
            }
            case 8: {
                if (n == 0) return;
                const int index = below(n);
                list->removeElement(index);
                m.erase(m.begin() + index);
                return;
            }
            case 9: {
                const int start = below(n + 1);
                const int count = below(n - start + 1);
                list->makeUnset(start, count);
                // Unsetting keeps the element and its type; a LIST loses its content, which is its
                // unset state.
                for (int i = start; i < start + count; ++i) {
                    m[static_cast<std::size_t>(i)].seed = LIST_MODEL_UNSET;
                    m[static_cast<std::size_t>(i)].inner.clear();
                }
                return;
            }
            case 10: {
                const bool own = below(2) == 0;
                const L& source = own ? *list : other;
                const ListModelModel& sourceModel = own ? m : otherModel;
                const int count = 1 + below(3);
                if (n < count || source.length() < count) return;
                const int to = below(n - count + 1);
                const int from = below(source.length() - count + 1);
                for (int k = 0; k < count; ++k) {
                    if (m[static_cast<std::size_t>(to + k)].type !=
                        sourceModel[static_cast<std::size_t>(from + k)].type)
                        return;
                }
                const ListModelModel copied(sourceModel.begin() + from,
                                            sourceModel.begin() + from + count);
                // Own ranges can overlap: with from 0, to 1 and count 2, element 2 must receive
                // the old element 1, not the value just written over it. The copied model holds
                // these old values.
                list->replaceElements(to, source.row(), from, count);
                std::copy(copied.begin(), copied.end(), m.begin() + to);
                return;
            }
            case 11: {
                // Assignment from the other list, from an inner list or from
                // the top list; each keeps this list's mode.
                if (below(3) != 0) return;
                const int mode = list->allocationMode();
                const int pick = below(3);
                if (pick == 0) {
                    *list = other;
                    m = otherModel;
                } else if (pick == 1 && n > 0 && m[0].type == T::LIST) {
                    // The source lives inside the list it replaces, so its content has to be saved
                    // before the old elements go; the model needs the same care, as m[0].inner is
                    // part of m.
                    const ListModelModel copied = m[0].inner;
                    *list = listAt(*list, 0);
                    m = copied;
                } else {
                    // Also reached when the first element is no LIST. If the target is an inner
                    // list, top contains it and the assignment nests a copy of the whole in
                    // itself, hence the depth test.
                    if (!deepRoom) return;
                    const ListModelModel copied = topModel;
                    *list = top;
                    m = copied;
                }
                EXPECT_EQ(list->allocationMode(), mode);
                return;
            }
            case 12: {
                // A shared arena on a plain allocator would never be freed.
                const int modes[] = {A::DIRECT, A::PRIVATE_MULTIPOOL, A::PRIVATE_ARENA};
                const L copy(*list, modes[below(3)], d_allocator_p);
                EXPECT_TRUE(copy.isEqual(*list));
                EXPECT_EQ(list->isEqual(other), m == otherModel);
                return;
            }
            default:
                if (below(5) != 0) return;
                list->removeAllElements();
                m.clear();
                return;
        }
    }

private:
    std::mt19937 d_random;
    fndma_Allocator* d_allocator_p;
};

class ListModel : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(AllModes, ListModel,
                         ::testing::Values(A::DIRECT, A::PRIVATE_MULTIPOOL, A::SHARED_ARENA,
                                           A::PRIVATE_ARENA));

TEST_P(ListModel, RandomOperationsMatchTheModel) {
    const int mode = GetParam();
    CountingAllocator counting;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        {
            // Order matters: the lists declared after the arena are destroyed before it, and the
            // arena then gives its blocks back to counting, which is why the live check stands
            // after the closing brace.
            fndma_SequentialAllocator arena(&counting);
            fndma_Allocator* allocator =
                mode == A::SHARED_ARENA ? static_cast<fndma_Allocator*>(&arena) : &counting;
            ListModelDriver driver(seed, &counting);
            L top(mode, allocator);
            L other(A::DIRECT, &counting);
            ListModelModel topModel;
            ListModelModel otherModel;
            for (int i = 0; i < 250; ++i) {
                SCOPED_TRACE(i);
                // About one step in four swaps the roles, so the second list, empty at first,
                // fills up and gives the top list something to copy.
                const bool onOther = driver.below(4) == 0;
                if (onOther) {
                    driver.step(other, otherModel, top, topModel);
                } else {
                    driver.step(top, topModel, other, otherModel);
                }
                // An ASSERT inside step or check returns from that function alone; without this
                // test the loop would go on with a list and model that disagree.
                if (HasFatalFailure()) return;
                check(top, topModel, &counting);
                check(other, otherModel, &counting);
                ASSERT_EQ(counting.unknownFrees, 0);
                if (HasFatalFailure()) return;
            }
        }
        ASSERT_TRUE(counting.live.empty());
        ASSERT_EQ(counting.unknownFrees, 0);
    }
}

// Each operation is failed at its first, second, ... allocation until it
// succeeds; every failure leaves the list equal to what it was and returns
// everything the attempt allocated.
TEST_P(ListModel, FailedAllocationsLeaveTheListUnchanged) {
    const int mode = GetParam();
    // The cases below rely on these positions: 1 is a STRING for replaceElements, 2 is a LIST for
    // insertOwnCopy, and 4 is the end of the list.
    const ListModelModel start = {
        ListModelNode{T::INT, 7, {}},
        ListModelNode{T::STRING, 3, {}},
        ListModelNode{T::LIST,
                      LIST_MODEL_UNSET,
                      {ListModelNode{T::STRING, 9, {}}, ListModelNode{T::INT_ARRAY, 4, {}}}},
        ListModelNode{T::STRING_ARRAY, 5, {}},
    };
    // Not given the recording allocator, like the helper lists inside the operations, so its
    // memory does not count against the budget.
    L source;
    build(source, start);

    using Operation = std::function<void(L&)>;
    struct Case {
        const char* name;
        Operation operation;
    };
    const Case cases[] = {
        {"insertString", [](L& l) { l.insertString(1, "a string needing its own characters"); }},
        {"insertList", [&](L& l) { l.insertList(0, source.row()); }},
        {"insertOwnList", [](L& l) { l.insertList(2, l.row()); }},
        {"insertElement", [](L& l) { l.insertElement(4, T::STRING_ARRAY); }},
        {"insertOwnCopy", [](L& l) { l.insertElementCopy(0, l.elemRef(2).d_data_p, T::LIST); }},
        {"insertElements", [&](L& l) { l.insertElements(1, source.row(), 0, 4); }},
        {"replaceElements",
         [&](L& l) {
             L other;
             other.insertString(0, "replacement needing its own characters");
             l.replaceElements(1, other.row(), 0, 1);
         }},
        {"assign",
         [&](L& l) {
             L other;
             build(other, {ListModelNode{T::LIST, LIST_MODEL_UNSET, start},
                           ListModelNode{T::STRING, 11, {}}});
             l = other;
         }},
        {"copy", [](L& l) { L copy(l, l.allocationMode(), l.originalAllocator()); }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingAllocator recording;
        recording.sizeLimit = INT_MAX;
        {
            fndma_SequentialAllocator arena(&recording);
            fndma_Allocator* allocator =
                mode == A::SHARED_ARENA ? static_cast<fndma_Allocator*>(&arena) : &recording;
            L list(mode, allocator);
            build(list, start);
            bool succeeded = false;
            // budget is the number of allocations the attempt may make, so 0 fails the first one.
            // The same list serves each attempt, which works because a failure must leave it
            // unchanged; 200 merely ends the loop if success never comes.
            for (int budget = 0; budget < 200 && !succeeded; ++budget) {
                SCOPED_TRACE(budget);
                // Taken before the limit is set and without the recording allocator, so the
                // snapshot uses up none of the budget.
                const L before(list, A::DIRECT, nullptr);
                // The counter keeps running across attempts, so the limit is relative: with 37
                // allocations made and a budget of 2 it becomes 39.
                recording.allocationLimit = recording.allocations + budget;
                try {
                    c.operation(list);
                    succeeded = true;
                } catch (const std::bad_alloc&) {
                    // Lifted before the comparisons so that none of them can run into the limit;
                    // the same line after the catch does it for a successful attempt.
                    recording.allocationLimit = INT_MAX;
                    EXPECT_TRUE(list.isEqual(before));
                    check(list, start, nullptr);
                }
                recording.allocationLimit = INT_MAX;
            }
            EXPECT_TRUE(succeeded);
        }
        EXPECT_EQ(recording.unknownFrees, 0);
        EXPECT_TRUE(recording.live.empty());
    }
}

// A list that cannot be built returns everything it took, its private
// allocator included.
TEST_P(ListModel, FailedConstructionReturnsEverything) {
    const int mode = GetParam();
    if (mode == A::SHARED_ARENA) GTEST_SKIP() << "the caller releases the arena";
    L source;
    build(source, {ListModelNode{T::STRING, 1, {}},
                   ListModelNode{T::LIST, LIST_MODEL_UNSET, {ListModelNode{T::STRING, 2, {}}}}});
    bool built = false;
    // Each attempt has its own allocator whose count starts afresh, so budget serves directly as
    // the limit.
    for (int budget = 0; budget < 100 && !built; ++budget) {
        SCOPED_TRACE(budget);
        RecordingAllocator recording;
        recording.allocationLimit = budget;
        try {
            // A copy that succeeds is destroyed at the end of the try block, so the live check
            // below holds for success and failure alike.
            L copy(source.row(), mode, &recording);
            built = true;
        } catch (const std::bad_alloc&) {
        }
        EXPECT_TRUE(recording.live.empty());
        EXPECT_EQ(recording.unknownFrees, 0);
    }
    // Without this, a loop in which construction failed 100 times would pass.
    EXPECT_TRUE(built);
}

}  // namespace
}  // namespace OstraneLP
