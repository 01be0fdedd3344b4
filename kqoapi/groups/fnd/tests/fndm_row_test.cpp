/*
 * Tests rows, which are single blocks of typed columns handled through a void pointer, together
 * with the definitions that hold their layout. The fixture creates rows on a counting allocator
 * and destroys them before their definitions, after which no block may be left. Operations that
 * can move a block take the address of the row pointer, so the tests pass on the fixture's own
 * slot and fetch element addresses again after a change. Separate tests cover arena rows, which
 * leave their values to the arena, and allocation failures injected at each step of an operation.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_rowattr.h"
#include "kqoapi/groups/fnd/fndm_rowdef.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_logicerror.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"
#include "kqoapi/groups/fnd/tests/recording_allocator.h"
#include "kqoapi/groups/fnd/tests/row_values.h"

namespace OstraneLP {
namespace {

using T = fndm_ElemType;
using R = fndm_RowDef;

const fndm_ElemAttr* rowAttr(int type) {
    return fndm_ElemAttr::lookupTable()[type];
}

// Lists offsets in column order, which need not be the order in memory.
std::vector<int> offsetsOf(const fndm_RowDef& def) {
    std::vector<int> offsets;
    for (int i = 0; i < def.length(); ++i) offsets.push_back(def.columnEntry(i).d_offset);
    return offsets;
}

std::string printed(const void* row, int level, int spacesPerLevel, bool withTypes) {
    std::ostringstream out;
    R::printRow(out, row, level, spacesPerLevel, withTypes);
    return out.str();
}

// A row of the given types on a counting allocator; everything is checked
// returned when the fixture ends.
class RowTest : public ::testing::Test {
protected:
    // Rows go first because destroying one needs its definition, then the definitions, and only
    // then can the counter be expected to be empty.
    void TearDown() override {
        for (void* row : d_rows) R::destroyRow(row);
        d_defs.clear();
        EXPECT_TRUE(d_alloc.live.empty());
        EXPECT_EQ(d_alloc.unknownFrees, 0);
    }
    // Returns the slot in d_rows and not a copy of the pointer. An operation that moves the block
    // writes the new address there, and TearDown destroys the right one.
    void*& makeRow(std::vector<int> types, int flags = 0) {
        d_defs.push_back(std::make_unique<R>(types.data(), static_cast<int>(types.size()),
                                             fndm_ElemAttr::lookupTable(), flags, &d_alloc));
        d_rows.push_back(d_defs.back()->createRow());
        return d_rows.back();
    }

    CountingAllocator d_alloc;
    // Held by pointer so that the definitions keep their addresses while the vector grows; the
    // rows refer to them.
    std::vector<std::unique_ptr<R>> d_defs;
    std::deque<void*> d_rows;  // references stay valid as rows are added
};

TEST_F(RowTest, DefinitionsFromTypesFromAnotherAndFromARange) {
    void*& row = makeRow({T::CHAR, T::DOUBLE, T::INT, T::CHAR});
    const R& def = *R::rowDef(row);
    // Laid out by alignment, with the later of two equal columns first: DOUBLE at 0, INT at 8, the
    // last CHAR at 12 and the first at 13. That makes a total size of 14.
    EXPECT_EQ(offsetsOf(def), (std::vector<int>{13, 0, 8, 12}));
    EXPECT_EQ(def.rowBlockSize(), 24);  // (14 + 15) rounded down to 8

    R::removeElement(row, 1);  // a hole at 0..7
    R copy(def, 0, &d_alloc);
    // A copied definition is laid out afresh and so closes the hole: INT at 0, the CHARs at 4 and
    // 5, total 6. The block is 6 + 15 = 21 rounded down to 16.
    EXPECT_EQ(offsetsOf(copy), (std::vector<int>{5, 0, 4}));
    EXPECT_EQ(copy.totalSize(), 6);
    EXPECT_EQ(copy.rowBlockSize(), 16);

    // A range, by contrast, keeps the offsets and total size of its source, here for the INT and
    // the CHAR that follows it.
    R range(def, 1, 2, 0, &d_alloc);
    EXPECT_EQ(offsetsOf(range), (std::vector<int>{8, 12}));
    EXPECT_EQ(range.totalSize(), 14);
    EXPECT_EQ(range.rowBlockSize(), 24);

    // Of the flags passed in only the arena bit is kept: 3 becomes ARENA_FLAG and 1 becomes 0.
    EXPECT_EQ(R(3, &d_alloc).flags(), R::ARENA_FLAG);
    EXPECT_EQ(R(1, &d_alloc).flags(), 0);
}

TEST_F(RowTest, ConstructionLeavesEveryColumnUnsetAndCopiesFromAStart) {
    void*& row = makeRow({T::INT, T::STRING, T::INT_ARRAY, T::DOUBLE});
    EXPECT_EQ(R::rowDef(row), d_defs.back().get());
    EXPECT_FALSE(R::isAnySet(row, 0, 4));
    RowValues::set(row, 1, T::STRING, 7);
    RowValues::set(row, 2, T::INT_ARRAY, 7);
    RowValues::set(row, 3, T::DOUBLE, 7);

    const int tail[] = {T::STRING, T::INT_ARRAY, T::DOUBLE};
    R tailDef(tail, 3, fndm_ElemAttr::lookupTable(), 0, &d_alloc);
    // Copying starts at source column 1, so column 0 of the new row takes the STRING, and the
    // types have to match from there on.
    void* copy = tailDef.createRow(row, 1);
    EXPECT_EQ(RowValues::stringAt(copy, 0), "text 7");
    EXPECT_FALSE(R::isAnyUnset(copy, 0, 3));
    R::destroyRow(copy);
}

TEST_F(RowTest, RemovingLeavesAHoleThatCompactionCloses) {
    void*& row = makeRow({T::INT, T::INT});
    RowValues::set(row, 1, T::INT, 42);
    const int oldOffset = R::rowDef(row)->columnEntry(1).d_offset;
    R::removeElement(row, 0);
    EXPECT_EQ(R::rowDef(row)->columnEntry(0).d_offset, oldOffset);
    // Removal moves no other column, so the total size stays at two INTs, 8 bytes. Only compaction
    // brings it down to 4.
    EXPECT_EQ(R::rowDef(row)->totalSize(), 8);
    R::compactRow(&row);
    EXPECT_EQ(R::rowDef(row)->columnEntry(0).d_offset, 0);
    EXPECT_EQ(R::rowDef(row)->totalSize(), 4);
    EXPECT_EQ(R::rowDef(row), d_defs.back().get());  // the definition kept its address
    EXPECT_EQ(RowValues::intAt(row, 0), 42);
}

// A copy-insertion compacts first when the block is larger than 128 bytes a
// column plus the header: 64 DOUBLEs give a 520-byte block, 32 a 264-byte one.
TEST_F(RowTest, CopyInsertionCompactsOnlyASparseBlock) {
    struct Case {
        int doubles;
        bool compacted;
    };
    for (const Case c : {Case{64, true}, Case{32, false}}) {
        SCOPED_TRACE(c.doubles);
        void*& row = makeRow(std::vector<int>(static_cast<std::size_t>(c.doubles), T::DOUBLE));
        // Two columns will be left. A block of 520 bytes exceeds the limit even for three columns,
        // 3 * 128 + 8 = 392, while 264 doesn't exceed the limit for two, 2 * 128 + 8 = 264.
        EXPECT_EQ(R::rowDef(row)->rowBlockSize(), c.doubles * 8 + 8);
        R::removeElements(row, 2, c.doubles - 2);  // left: columns 0 and 1, laid out last
        const std::vector<int> before = offsetsOf(*R::rowDef(row));
        const double value = 2.5;
        ASSERT_NE(R::insertElementCopy(&row, 2, &value, rowAttr(T::DOUBLE)), nullptr);
        const std::vector<int> after = offsetsOf(*R::rowDef(row));
        if (c.compacted) {
            // Compacted, the two old DOUBLEs take 0 and 8, the later column first, and the new
            // value follows at 16.
            EXPECT_EQ(after, (std::vector<int>{8, 0, 16}));
        } else {
            EXPECT_EQ(std::vector<int>(after.begin(), after.begin() + 2), before);
        }
        EXPECT_EQ(*static_cast<double*>(R::rowDef(row)->elemRef(row, 2).d_data_p), 2.5);
    }
}

// The source lies in the block that moves: while it grows, and while it is
// compacted first.
TEST_F(RowTest, CopyOfAValueOfTheSameRowSurvivesGrowthAndCompaction) {
    void*& grows = makeRow({T::STRING});
    RowValues::set(grows, 0, T::STRING, 1);
    const int blockBefore = R::rowDef(grows)->rowBlockSize();
    for (int i = 0; i < 4; ++i) {
        // Fetched again on each pass, since the insertion before may have moved the block. Pass i
        // finds i + 1 columns, so this is the last one.
        void* source = R::rowDef(grows)->elemRef(grows, i).d_data_p;
        ASSERT_NE(R::insertElementCopy(&grows, 0, source, rowAttr(T::STRING)), nullptr);
    }
    EXPECT_GT(R::rowDef(grows)->rowBlockSize(), blockBefore);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(RowValues::stringAt(grows, i), "text 1");

    void*& sparse = makeRow(std::vector<int>(64, T::STRING));
    RowValues::set(sparse, 0, T::STRING, 2);
    // Leaves one string in a block sized for 64, sparse enough that the next insertion compacts
    // first and moves the source value before it is copied.
    R::removeElements(sparse, 1, 63);
    void* source = R::rowDef(sparse)->elemRef(sparse, 0).d_data_p;
    ASSERT_NE(R::insertElementCopy(&sparse, 1, source, rowAttr(T::STRING)), nullptr);
    EXPECT_LE(R::rowDef(sparse)->rowBlockSize(),
              4 * rowAttr(T::STRING)->d_size);  // compacted first
    EXPECT_EQ(RowValues::stringAt(sparse, 0), "text 2");
    EXPECT_EQ(RowValues::stringAt(sparse, 1), "text 2");
}

TEST_F(RowTest, ReplaceWithinOneRow) {
    void*& row = makeRow({T::STRING, T::STRING, T::STRING, T::STRING});
    for (int i = 0; i < 4; ++i) RowValues::set(row, i, T::STRING, i);
    const int allocations = d_alloc.allocations;
    // Source and target are the same columns, so the call has to return without even building
    // copies.
    R::replaceElements(row, 1, row, 1, 3);
    EXPECT_EQ(d_alloc.allocations, allocations);  // nothing done
    // The ranges overlap with the target one column further on. Copying in place from the front
    // would spread "text 0" over all the columns, so the old values must be taken first.
    R::replaceElements(row, 1, row, 0, 3);
    EXPECT_EQ(RowValues::stringAt(row, 0), "text 0");
    EXPECT_EQ(RowValues::stringAt(row, 1), "text 0");
    EXPECT_EQ(RowValues::stringAt(row, 2), "text 1");
    EXPECT_EQ(RowValues::stringAt(row, 3), "text 2");
}

TEST_F(RowTest, InsertingColumnsOfTheRowItself) {
    void*& row = makeRow({T::INT, T::STRING});
    RowValues::set(row, 0, T::INT, 1);
    RowValues::set(row, 1, T::STRING, 2);
    // Both columns are inserted between themselves: 1, "text 2" becomes 1, 1, "text 2", "text 2".
    EXPECT_EQ(R::insertElementsFromRow(&row, 1, row, 0, 2), 2);
    EXPECT_EQ(R::rowDef(row)->length(), 4);
    EXPECT_EQ(RowValues::intAt(row, 0), 1);
    EXPECT_EQ(RowValues::intAt(row, 1), 1);
    EXPECT_EQ(RowValues::stringAt(row, 2), "text 2");
    EXPECT_EQ(RowValues::stringAt(row, 3), "text 2");

    const int types[] = {T::DOUBLE, T::CHAR};
    // The two new columns come in unset at the front, so the old column 0 is now column 2 and the
    // length is 6. That makes index 6 in the next insertion an append.
    EXPECT_EQ(R::insertElements(&row, 0, types, 2, fndm_ElemAttr::lookupTable()), 2);
    EXPECT_FALSE(R::isAnySet(row, 0, 2));
    EXPECT_TRUE(R::isAnySet(row, 2, 1));
    EXPECT_NE(R::insertUnsetElement(&row, 6, rowAttr(T::INT64)), nullptr);
    EXPECT_TRUE(R::isAnyUnset(row, 6, 1));

    // A finished value moved in bytewise, as a list takes a string it built.
    fndm_String text("moved in", &d_alloc);
    // The new slot is raw storage and must receive a value before anything reads or destroys the
    // row. After the move, text is constructed again because its destructor still runs at the end
    // of the scope.
    void* slot = R::insertUnconstructedElement(&row, 0, rowAttr(T::STRING));
    ASSERT_NE(slot, nullptr);
    rowAttr(T::STRING)->move(slot, &text);
    new (&text) fndm_String(&d_alloc);  // text was relocated: it is raw storage now
    EXPECT_EQ(RowValues::stringAt(row, 0), "moved in");
    EXPECT_EQ(R::rowDef(row)->length(), 8);
}

TEST_F(RowTest, EqualityNeedsSameTypesAndValues) {
    void*& a = makeRow({T::INT, T::STRING});
    void*& b = makeRow({T::INT, T::STRING});
    void*& c = makeRow({T::INT, T::INT});
    EXPECT_TRUE(R::areEqual(a, b));
    // All values are unset here, so only the type of column 1 tells the two rows apart.
    EXPECT_FALSE(R::areEqual(a, c));
    RowValues::set(b, 1, T::STRING, 3);
    EXPECT_FALSE(R::areEqual(a, b));
    RowValues::set(a, 1, T::STRING, 3);
    EXPECT_TRUE(R::areEqual(a, b));
    // Unsetting keeps the columns, so the row isn't empty afterwards; isEmpty speaks of columns
    // and not of values.
    R::makeAllUnset(a);
    EXPECT_FALSE(R::isAnySet(a, 0, 2));
    EXPECT_FALSE(R::isEmpty(a));
    R::removeAllElements(a);
    EXPECT_TRUE(R::isEmpty(a));
    EXPECT_EQ(R::rowDef(a)->totalSize(), 0);
}

TEST_F(RowTest, PrintLayouts) {
    void*& row = makeRow({T::INT});
    RowValues::set(row, 0, T::INT, 5);
    EXPECT_EQ(printed(row, 0, -1, true), "{ INT 5 }");
    EXPECT_EQ(printed(row, 0, -1, false), "{ 5 }");
    EXPECT_EQ(printed(row, 1, 2, true), "  {\n    INT 5\n  }\n");
    // A negative level drops only the indentation of the opening brace. The value and the closing
    // brace are indented as for level 1.
    EXPECT_EQ(printed(row, -1, 2, false), "{\n    5\n  }\n");
    void*& empty = makeRow({});
    EXPECT_EQ(printed(empty, 0, -1, true), "{ }");
}

TEST_F(RowTest, RowDescriptorWorksOnRowBlocks) {
    const fndm_ElemAttr& row_attr = *rowAttr(T::ROW);
    EXPECT_EQ(row_attr.print, fndm_RowAttr::ROW_ATTR.print);
    // Rows vary in size, so the descriptor can state only that of the header. Its construct and
    // move entries are null, and so a ROW cannot serve as a column.
    EXPECT_EQ(row_attr.d_size, R::ROW_HEADER_SIZE);
    EXPECT_EQ(row_attr.d_alignment, 8);
    EXPECT_EQ(row_attr.unsetConstruct, nullptr);
    EXPECT_EQ(row_attr.move, nullptr);

    void*& a = makeRow({T::INT, T::STRING});
    void*& b = makeRow({T::INT, T::STRING});
    EXPECT_TRUE(row_attr.isUnset(a));
    RowValues::set(a, 0, T::INT, 9);
    EXPECT_FALSE(row_attr.isUnset(a));
    EXPECT_FALSE(row_attr.areEqual(a, b));
    std::ostringstream out;
    row_attr.print(a, out, 0, -1);
    // Printed through the descriptor, the row shows no type names. The unset string prints as
    // nothing, which leaves two spaces before the brace.
    EXPECT_EQ(out.str(), "{ 9  }");
    row_attr.makeUnset(a);
    EXPECT_TRUE(row_attr.areEqual(a, b));
}

TEST_F(RowTest, ColumnOperationsOverRowsOfOneDefinition) {
    const int types[] = {T::INT, T::STRING};
    R def(types, 2, fndm_ElemAttr::lookupTable(), 0, &d_alloc);
    // These rows are made outside the fixture's lists, so the test destroys them itself, before
    // def goes out of scope.
    void* rows[] = {def.createRow(), def.createRow(), def.createRow()};
    const int seven = 7;
    R::copyColumnValue(rows, 3, 0, &seven);
    fndm_String text("shared", &d_alloc);
    // Copied bytewise, the string's characters would be freed once a row.
    R::copyColumnValue(rows, 3, 1, &text);
    for (void* row : rows) EXPECT_EQ(RowValues::stringAt(row, 1), "shared");
    fndm_String other("other", &d_alloc);
    // The columns already hold strings, so assignment has to give up the old characters; the
    // fixture's final count would show any that were lost.
    R::assignColumnValue(rows, 3, 1, &other);
    for (void* row : rows) {
        EXPECT_EQ(RowValues::intAt(row, 0), 7);
        EXPECT_EQ(RowValues::stringAt(row, 1), "other");
    }
    R::makeColumnUnset(rows, 3, 0);
    for (void* row : rows) EXPECT_TRUE(R::isAnyUnset(row, 0, 1));
    for (void* row : rows) R::destroyRow(row);
}

// Bad indexes, counts and types are reported and change nothing, even when the
// handler lets them pass.
TEST_F(RowTest, BadArgumentsAreReportedAndChangeNothing) {
    void*& row = makeRow({T::INT, T::STRING});
    void*& ints = makeRow({T::INT, T::INT});
    RowValues::set(row, 1, T::STRING, 4);
    const int types[] = {T::INT};
    const int badType[] = {40};
    const int value = 3;
    // Each call breaks one rule on a row of two columns. Removing 2 from index 1, for example,
    // would end at 3, and inserting at 3 lies beyond the last valid index, 2.
    const std::vector<std::function<void()>> calls = {
        [&] { R::removeElement(row, 2); },
        [&] { R::removeElements(row, 1, 2); },
        [&] { R::makeUnset(row, 1, 5); },
        [&] { R::isAnySet(row, 0, 3); },
        [&] { R::isAnyUnset(row, -1, 1); },
        [&] { R::replaceElements(row, 0, ints, 0, 2); },  // STRING from INT
        [&] { R::replaceElements(row, 1, row, 0, 2); },
        [&] { R::insertElements(&row, 3, types, 1, fndm_ElemAttr::lookupTable()); },
        [&] { R::insertElements(&row, 0, badType, 1, fndm_ElemAttr::lookupTable()); },
        [&] { R::insertElementsFromRow(&row, 0, ints, 1, 2); },
        [&] { R::insertUnsetElement(&row, 0, rowAttr(T::ROW)); },
        [&] { R::insertElementCopy(&row, -1, &value, rowAttr(T::INT)); },
        [&] { R::insertUnconstructedElement(&row, 0, rowAttr(T::ROW)); },
        [&] { R::copyColumnValue(&row, 1, 2, &value); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        {
            // Each call runs twice. The throwing handler proves that the error is reported; the
            // silent one proves that the function then stops by itself and leaves the row alone.
            fnds_AssertHandlerGuard guard(&fnds_Assert::failThrow);
            EXPECT_THROW(calls[i](), fnds_LogicError);
        }
        {
            fnds_AssertHandlerGuard guard(&fnds_Assert::failNoop);
            calls[i]();
        }
        EXPECT_EQ(R::rowDef(row)->length(), 2);
        EXPECT_EQ(RowValues::stringAt(row, 1), "text 4");
    }

    const int rowType[] = {T::INT, T::ROW};
    // A definition may name a ROW column; it is createRow that refuses it. It throws even under
    // the silent handler, since it would otherwise have to return a row it couldn't build.
    R withRow(rowType, 2, fndm_ElemAttr::lookupTable(), 0, &d_alloc);
    fnds_AssertHandlerGuard guard(&fnds_Assert::failNoop);
    EXPECT_THROW(withRow.createRow(), fnds_LogicError);  // a ROW column cannot be built
    const int strings[] = {T::INT, T::INT, T::INT};
    R three(strings, 3, fndm_ElemAttr::lookupTable(), 0, &d_alloc);
    EXPECT_THROW(three.createRow(row, 0), fnds_LogicError);  // INT from STRING, past the end
}

TEST_F(RowTest, ABlockPastIntMaxIsABadAlloc) {
    void*& row = makeRow({T::INT});
    // With the 8-byte header the size would pass INT_MAX, so it has to be refused before it
    // overflows an int. The row keeps its block of 16, which is 4 + 15 rounded down to 8.
    EXPECT_THROW(R::ensureBlockSize(&row, INT_MAX - 3), std::bad_alloc);
    EXPECT_EQ(R::rowDef(row)->rowBlockSize(), 16);
    R::ensureBlockSize(&row, 40);
    EXPECT_EQ(R::rowDef(row)->rowBlockSize(), 64);  // 16 doubled until it holds 48
}

// Values in an arena go with it: removing all elements and compacting leave
// them undestroyed and the old block in place.
TEST(fndm_RowArena, RemoveAllAndCompactLeaveValuesToTheArena) {
    CountingAllocator arena;
    {
        const int types[] = {T::STRING, T::INT};
        R def(types, 2, fndm_ElemAttr::lookupTable(), R::ARENA_FLAG, &arena);
        void* row = def.createRow();
        RowValues::set(row, 0, T::STRING, 1);
        R::removeElement(row, 1);
        R::compactRow(&row);
        const int freed = arena.deallocations;
        R::removeAllElements(row);
        EXPECT_EQ(arena.deallocations, freed);
        R::destroyRow(row);
    }
    // Plays the part of the arena's release: whatever the row and its values left behind is freed
    // here by hand.
    for (void* block : arena.live) std::free(block);
}

// Every allocation of an operation fails in turn: the failure leaves the row
// as it was and returns everything built so far.
TEST(fndm_RowFailure, AllocationFailuresReleaseWhatWasBuilt) {
    using Op = std::function<void(void*&, void*)>;
    // Each operation takes the row by reference, since it may replace the block, and src as a
    // second row with the same column types.
    const std::vector<std::pair<const char*, Op>> ops = {
        {"createRow", [](void*& row, void*) { R::destroyRow(R::rowDef(row)->createRow(row, 0)); }},
        {"insertElementsFromRow",
         [](void*& row, void* src) { R::insertElementsFromRow(&row, 1, src, 0, 3); }},
        {"insertElementCopy",
         [](void*& row, void* src) {
             R::insertElementCopy(&row, 0, R::rowDef(src)->elemRef(src, 2).d_data_p,
                                  rowAttr(T::STRING_ARRAY));
         }},
        {"replaceElements", [](void*& row, void* src) { R::replaceElements(row, 0, src, 0, 3); }},
        {"compactRow", [](void*& row, void*) { R::compactRow(&row); }},
    };
    const int types[] = {T::STRING, T::INT_ARRAY, T::STRING_ARRAY};
    for (const auto& [name, op] : ops) {
        // Allows one more allocation on each pass. An operation that needs k of them fails for
        // limits 0 to k - 1 and succeeds at k, which ends the loop.
        for (int limit = 0;; ++limit) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(limit));
            RecordingAllocator alloc;
            bool done = false;
            {
                // The definitions and rows live in an inner scope so that everything is returned
                // before the live blocks are checked.
                R def(types, 3, fndm_ElemAttr::lookupTable(), 0, &alloc);
                R srcDef(types, 3, fndm_ElemAttr::lookupTable(), 0, &alloc);
                void* row = def.createRow();
                void* src = srcDef.createRow();
                for (int i = 0; i < 3; ++i) {
                    // The two rows get different seeds, so a value of src that reached row before
                    // the failure would be noticed.
                    RowValues::set(src, i, types[i], 5);
                    RowValues::set(row, i, types[i], 6);
                }
                // Counted from the allocations made so far, so that building the two rows doesn't
                // use up the limit.
                alloc.allocationLimit = alloc.allocations + limit;
                try {
                    op(row, src);
                    done = true;
                } catch (const std::bad_alloc&) {
                    // After the failure the row must still have its three columns, and its first
                    // string must be the old one.
                    EXPECT_EQ(R::rowDef(row)->length(), 3);
                    EXPECT_EQ(RowValues::stringAt(row, 0), "text 6");
                }
                // Lifted before the cleanup, so that the limit applies to the tested operation
                // alone.
                alloc.allocationLimit = INT_MAX;
                R::destroyRow(row);
                R::destroyRow(src);
            }
            EXPECT_TRUE(alloc.live.empty());
            if (done) break;
        }
    }
}

}  // namespace
}  // namespace OstraneLP
