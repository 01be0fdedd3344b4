/*
 * Exercises a table of typed columns through construction, row and column edits, comparison,
 * printing and its use as a list element. The tests build (INT, STRING) tables with tableOf and
 * read them back with intsOf, which checks both columns at once. Tests that count allocations
 * place their tables in an inner scope, because the counts are compared after the destructors have
 * run. Argument checks go through a replaceable assert handler, so the refusal test runs once with
 * a handler that throws and once with one that returns.
 */
#include "kqoapi/groups/fnd/fndm_tableimp.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_listimp.h"
#include "kqoapi/groups/fnd/fndm_string.h"
#include "kqoapi/groups/fnd/fndm_tableattr.h"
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
using Tb = fndm_TableImp;
using A = fndm_AggregateImp;

// Every allocation mode the parameterized tests run in. A mode missing here is skipped by the
// TableModes tests without any failure.
constexpr int TABLEIMP_MODES[] = {A::DIRECT, A::PRIVATE_MULTIPOOL, A::SHARED_ARENA,
                                  A::PRIVATE_ARENA};
constexpr int INT_STRING[] = {T::INT, T::STRING};

Tb::DescriptorTable tableimpLookup() {
    return fndm_ElemAttr::lookupTable();
}

// The tests pass a negative spacesPerLevel to get the single-line form and a positive one to get
// the indented form.
std::string printed(const Tb& table, int level, int spacesPerLevel) {
    std::ostringstream out;
    table.print(out, level, spacesPerLevel);
    return out.str();
}

// The reference is writable although the table is const, because elemRef hands out an untyped data
// pointer. The cast is unchecked, so the column must really hold INT.
int& intAt(const Tb& table, int row, int column = 0) {
    return *static_cast<int*>(table.elemRef(row, column).d_data_p);
}

fndm_String& stringAt(const Tb& table, int row, int column = 1) {
    return *static_cast<fndm_String*>(table.elemRef(row, column).d_data_p);
}

// (INT, STRING) rows holding (i, "row i") for the given i.
Tb tableOf(const std::vector<int>& values, int mode = A::DIRECT,
           fndma_Allocator* allocator = nullptr) {
    // Rows go in as nulls first and are then filled in place through elemRef, so an empty vector
    // gives a table with two columns and no rows.
    Tb table(INT_STRING, 2, tableimpLookup(), mode, allocator);
    table.insertNullRows(0, static_cast<int>(values.size()));
    for (int r = 0; r < table.numRows(); ++r) {
        intAt(table, r) = values[static_cast<std::size_t>(r)];
        stringAt(table, r) = "row " + std::to_string(values[static_cast<std::size_t>(r)]);
    }
    return table;
}

std::vector<int> intsOf(const Tb& table) {
    std::vector<int> values;
    for (int r = 0; r < table.numRows(); ++r) {
        values.push_back(intAt(table, r));
        // The string must still match its int, so a row operation that moved one column without
        // the other fails here. This holds only for rows filled by tableOf; tests that write other
        // text must read the cells directly.
        EXPECT_EQ(stringAt(table, r).view(), "row " + std::to_string(intAt(table, r)));
    }
    return values;
}

class TableModes : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(AllModes, TableModes, ::testing::ValuesIn(TABLEIMP_MODES));

// Element destructors run at the table's destruction only in mode 0;
// removing rows destroys their values in every mode.
TEST_P(TableModes, ElementDestructorsRunAtDestructionOnlyWhenDirect) {
    const fndm_ElemAttr counted = CountedAttr::make(T::INT, 4);
    CountedAttr::Table descriptors;
    descriptors.entries[T::INT] = &counted;
    CountedAttr::resetCounts();
    // Declared outside the inner scope so that it outlives the table, whose memory may come from
    // it.
    fndma_SequentialAllocator arena;
    {
        const int types[] = {T::INT, T::INT};
        Tb table(types, 2, descriptors.get(), GetParam(),
                 AggregateChecks::allocatorFor(GetParam(), arena, nullptr));
        table.insertNullRows(0, 3);
        // Two columns times three rows make six values, each constructed once.
        EXPECT_EQ(CountedAttr::constructed, 6);
        table.removeRows(1, 1);
        EXPECT_EQ(CountedAttr::destroyed, 2);
    }
    // Removing one row destroyed 2 values in every mode. DIRECT destroys the other 4 with the
    // table and reaches 6; the other modes stay at 2 because their memory is dropped in bulk.
    EXPECT_EQ(CountedAttr::destroyed, GetParam() == A::DIRECT ? 6 : 2);
}

// What a table took from the caller's allocator is back after its
// destruction, its rows' values included, and nothing is freed twice.
TEST_P(TableModes, DestructionReturnsEverythingToTheCaller) {
    if (GetParam() == A::SHARED_ARENA) GTEST_SKIP() << "the caller releases the arena";
    CountingAllocator counting;
    {
        Tb table = tableOf({1, 2, 3}, GetParam(), &counting);
        stringAt(table, 0) = "a string long enough to need characters of its own";
        // Row 0 with its long string is copied to row 1, giving six rows: long, long, 2, 3, 2, 3.
        // The next call removes both long rows, so their characters go through row removal and the
        // remaining four rows through the destructor.
        table.insertRows(1, table, 0, 3);
        table.removeRows(0, 2);
        // Built on the same counting allocator, so blocks belonging to the copy and to the source
        // must both be returned. The copy is destroyed first, being declared last.
        const Tb copy(table, GetParam(), &counting);
        EXPECT_TRUE(copy.isEqual(table));
    }
    EXPECT_TRUE(counting.live.empty());
    EXPECT_EQ(counting.unknownFrees, 0);
}

TEST(fndm_TableImp, SharedArenaLeavesEverythingToTheArena) {
    CountingAllocator counting;
    fndma_SequentialAllocator arena(&counting);
    { const Tb table = tableOf({1, 2}, A::SHARED_ARENA, &arena); }
    // The table is gone but its blocks are still out, since in this mode its destructor gives
    // nothing back. They return to the counting allocator when the arena is released.
    EXPECT_FALSE(counting.live.empty());
    arena.release();
    EXPECT_TRUE(counting.live.empty());
}

// Each construction with and without an initial memory: the columns, the
// mode's allocators, and rows as big as the definition's blocks.
TEST(fndm_TableImp, ConstructionForms) {
    const int types[] = {T::CHAR, T::DOUBLE, T::INT};
    const Tb fromTypes(types, 3, tableimpLookup(), A::PRIVATE_MULTIPOOL);
    const Tb fromTypesReserved(types, 3, tableimpLookup(), A::PRIVATE_ARENA, 4096, nullptr);
    // Built from the definition of another table. The allocator check in the loop shows that it
    // holds its own copy: a shared definition would still report the internal allocator of
    // fromTypes.
    const Tb fromDef(*fromTypes.rowDef(), A::DIRECT);
    const Tb fromDefReserved(*fromTypes.rowDef(), A::DIRECT, 64, nullptr);
    for (const Tb* table : {&fromTypes, &fromTypesReserved, &fromDef, &fromDefReserved}) {
        ASSERT_EQ(table->numColumns(), 3);
        EXPECT_EQ(table->columnType(0), T::CHAR);
        EXPECT_EQ(table->columnType(1), T::DOUBLE);
        EXPECT_EQ(table->columnType(2), T::INT);
        // Offsets follow alignment and not column order: DOUBLE takes bytes 0 to 7, INT 8 to 11
        // and CHAR byte 12. Column indexes keep the order of the types given, so column 0 is found
        // at offset 12.
        EXPECT_EQ(table->rowDef()->columnEntry(1).d_offset, 0);
        EXPECT_EQ(table->rowDef()->columnEntry(2).d_offset, 8);
        EXPECT_EQ(table->rowDef()->columnEntry(0).d_offset, 12);
        EXPECT_EQ(table->numRows(), 0);
        EXPECT_EQ(table->rowDef()->allocator(), table->internalAllocator());
    }
    // A private mode puts an allocator of its own between the table and the caller's allocator,
    // while DIRECT uses the caller's allocator itself.
    EXPECT_NE(fromTypesReserved.internalAllocator(), fromTypesReserved.originalAllocator());
    EXPECT_EQ(fromDef.internalAllocator(), fromDef.originalAllocator());

    const Tb empty;
    const Tb emptyReserved(A::PRIVATE_MULTIPOOL, 100, nullptr);
    EXPECT_EQ(empty.numColumns() + emptyReserved.numColumns(), 0);

    const Tb source = tableOf({4, 5});
    const Tb copy(source, A::PRIVATE_ARENA);
    const Tb copyReserved(source, A::PRIVATE_MULTIPOOL, 2048, nullptr);
    EXPECT_EQ(intsOf(copy), (std::vector<int>{4, 5}));
    EXPECT_TRUE(copyReserved.isEqual(source));
    // The copy takes the mode it is given and not the DIRECT mode of its source.
    EXPECT_EQ(copy.allocationMode(), A::PRIVATE_ARENA);
}

// A table inserting a range of its own rows inside that range: the copies
// are taken before any is inserted.
TEST(fndm_TableImp, InsertsItsOwnRowsInsideTheCopiedRange) {
    Tb table = tableOf({1, 2, 3});
    table.insertRows(2, table, 0, 3);
    EXPECT_EQ(intsOf(table), (std::vector<int>{1, 2, 1, 2, 3, 3}));
    // The row passed in belongs to the table being changed, and inserting at the front shifts it.
    // Its value 3 must still arrive, giving 3, 1, 2, 1, 2, 3, 3; the next call appends at index 7,
    // equal to the row count.
    table.insertRow(0, table.row(5));
    table.insertRow(7, table.row(0));
    EXPECT_EQ(intsOf(table), (std::vector<int>{3, 1, 2, 1, 2, 3, 3, 3}));
}

TEST(fndm_TableImp, ReplacesRowsFromItself) {
    Tb table = tableOf({1, 2, 3, 4, 5});
    // Source rows 0 to 2 overlap target rows 1 to 3. Copying upwards in place would spread the
    // first value and give 1, 1, 1, 1, 5.
    table.replaceRows(1, table, 0, 3);
    EXPECT_EQ(intsOf(table), (std::vector<int>{1, 1, 2, 3, 5}));
    // Here the overlap runs the other way: rows 2 to 4 hold 2, 3, 5 and go to rows 0 to 2. Copying
    // downwards in place would overwrite row 2 before it was read and give 5, 3, 5, 3, 5.
    table.replaceRows(0, table, 2, 3);
    EXPECT_EQ(intsOf(table), (std::vector<int>{2, 3, 5, 3, 5}));
    // A row replaced by itself must keep its value, so it cannot be destroyed before it is copied.
    table.replaceRow(4, table.row(4));
    table.replaceRow(0, table.row(2));
    EXPECT_EQ(intsOf(table), (std::vector<int>{5, 3, 5, 3, 5}));
    const Tb other = tableOf({9});
    table.replaceRow(1, other.row(0));
    table.replaceRows(3, other, 0, 1);
    EXPECT_EQ(intsOf(table), (std::vector<int>{5, 9, 5, 9, 5}));
}

TEST(fndm_TableImp, RemoveAllAndTheDescriptorsMakeUnsetLeaveNoColumns) {
    Tb table = tableOf({1, 2});
    // Drops the column definition along with the rows, unlike removeRows, which leaves the columns
    // in place.
    table.removeAll();
    EXPECT_EQ(table.numColumns(), 0);
    EXPECT_EQ(table.numRows(), 0);

    const fndm_ElemAttr& attr = *tableimpLookup()[T::TABLE];
    Tb other = tableOf({1});
    EXPECT_FALSE(attr.isUnset(&other));
    // Works on the table through the descriptor, as code that knows only the element type would.
    // The columns go, but the allocation mode stays.
    attr.makeUnset(&other);
    EXPECT_TRUE(attr.isUnset(&other));
    EXPECT_EQ(other.numColumns(), 0);
    EXPECT_EQ(other.allocationMode(), A::DIRECT);

    const int ints[] = {T::INT};
    other.reset(ints, 1, tableimpLookup());
    EXPECT_EQ(other.numColumns(), 1);
    EXPECT_FALSE(attr.isUnset(&other));  // a column and no rows
}

TEST(fndm_TableImp, Prints) {
    const int twoInts[] = {T::INT, T::INT};
    Tb table(twoInts, 2, tableimpLookup(), A::DIRECT);
    // A negative indent prints on one line with no trailing newline.
    EXPECT_EQ(printed(table, 0, -1), "{ Column Types: [ INT INT ]}");
    table.insertNullRows(0, 2);
    intAt(table, 0) = 5;
    // The cells never written print as -2147483648, the value an unset INT holds.
    EXPECT_EQ(printed(table, 0, -1),
              "{ Column Types: [ INT INT ] Row 0: { 5 -2147483648 } Row 1: { -2147483648 "
              "-2147483648 }}");
    table.removeRows(1, 1);
    // Level 1 with 2 spaces per level puts the braces at 2 spaces, the headings at 4 and the
    // values at 6. This form ends with a newline.
    EXPECT_EQ(printed(table, 1, 2),
              "  {\n"
              "    Column Types: [\n"
              "      INT\n"
              "      INT\n"
              "    ]\n"
              "    Row 0: {\n"
              "      5\n"
              "      -2147483648\n"
              "    }\n"
              "  }\n");
}

TEST(fndm_TableImp, SetAndUnsetQueries) {
    Tb table = tableOf({});
    // With no rows there is no cell to find, so both queries are false; one is not the negation of
    // the other.
    EXPECT_FALSE(table.isAnySet());
    EXPECT_FALSE(table.isAnyUnset());
    table.insertNullRows(0, 2);
    EXPECT_FALSE(table.isAnySet());
    EXPECT_TRUE(table.isAnyUnset());
    EXPECT_FALSE(table.isAnyInColumnSet(1));
    stringAt(table, 1) = "x";
    EXPECT_TRUE(table.isAnySet());
    EXPECT_TRUE(table.isAnyInColumnSet(1));
    // Row 1 is set and row 0 is still null, so column 1 answers true to both queries.
    EXPECT_TRUE(table.isAnyInColumnUnset(1));
    EXPECT_FALSE(table.isAnyInColumnSet(0));
    stringAt(table, 0) = "y";
    EXPECT_FALSE(table.isAnyInColumnUnset(1));
    // Arguments are a start row and a count, so only row 1 is cleared and the "y" in row 0 must
    // survive.
    table.makeRowsUnset(1, 1);
    EXPECT_TRUE(table.isAnyInColumnUnset(1));
    EXPECT_EQ(stringAt(table, 0).view(), "y");
}

TEST(fndm_TableImp, ColumnWideOperations) {
    Tb table = tableOf({1, 2, 3});
    const int seven = 7;
    table.copyColumnValue(0, &seven);
    const fndm_String text("every row");
    table.assignColumnValue(1, &text);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(intAt(table, r), 7);
        EXPECT_EQ(stringAt(table, r).view(), "every row");
    }
    // A value taken from the column itself.
    table.assignColumnValue(1, &stringAt(table, 2));
    EXPECT_EQ(stringAt(table, 0).view(), "every row");
    table.makeColumnUnset(1);
    EXPECT_FALSE(table.isAnyInColumnSet(1));
    EXPECT_TRUE(table.isAnyInColumnSet(0));
}

TEST(fndm_TableImp, Equality) {
    const Tb table = tableOf({1, 2});
    EXPECT_TRUE(table.isEqual(table));
    // Equality looks at columns and values; the allocation mode plays no part.
    EXPECT_TRUE(table.isEqual(tableOf({1, 2}, A::PRIVATE_MULTIPOOL)));
    EXPECT_FALSE(table.isEqual(tableOf({1, 3})));
    EXPECT_FALSE(table.isEqual(tableOf({1})));
    const int other[] = {T::INT, T::INT};
    Tb differentTypes(other, 2, tableimpLookup(), A::DIRECT);
    differentTypes.insertNullRows(0, 2);
    EXPECT_FALSE(table.isEqual(differentTypes));
    // Neither table has rows, yet they differ because one has two columns and the other none.
    EXPECT_FALSE(Tb().isEqual(Tb(other, 2, tableimpLookup(), A::DIRECT)));
    EXPECT_TRUE(Tb().isEqual(Tb(A::PRIVATE_ARENA)));
}

TEST(fndm_TableImp, AssignmentKeepsModeAndOriginalAllocator) {
    CountingAllocator mine;
    CountingAllocator theirs;
    Tb table = tableOf({1}, A::PRIVATE_ARENA, &mine);
    {
        const Tb other = tableOf({2, 3}, A::DIRECT, &theirs);
        // Recorded before the assignment to show that the copy takes no memory from the allocator
        // of its source.
        const int before = theirs.allocations;
        table = other;
        EXPECT_EQ(theirs.allocations, before);
        EXPECT_TRUE(table.isEqual(other));
    }
    EXPECT_TRUE(theirs.live.empty());
    EXPECT_EQ(table.allocationMode(), A::PRIVATE_ARENA);
    EXPECT_EQ(table.originalAllocator(), &mine);
    // Read after the source has been destroyed, so the values must be the table's own copies.
    EXPECT_EQ(intsOf(table), (std::vector<int>{2, 3}));
    // Self-assignment must not clear the rows before reading them.
    table = table;
    EXPECT_EQ(intsOf(table), (std::vector<int>{2, 3}));
}

// A table value inside a list: built, copied, assigned from the list that
// holds it, and relocated as the list grows.
TEST(fndm_TableImp, AsAnElementOfAList) {
    CountingAllocator counting;
    {
        fndm_ListImp list(A::DIRECT, &counting);
        auto* table = static_cast<Tb*>(list.insertElement(0, T::TABLE));
        ASSERT_NE(table, nullptr);
        *table = tableOf({1, 2});
        // Each pass copies element 0 in front of itself, so the source lies in the list that is
        // shifting or growing. After four passes there are five tables, and the string makes six
        // elements.
        for (int i = 0; i < 4; ++i) list.insertElementCopy(0, list.elemRef(0).d_data_p, T::TABLE);
        list.insertString(0, "grown");
        // Index 5 is the table inserted first, moved along by the five insertions before it. Its
        // rows and its allocator must have survived each move.
        const Tb& last = *static_cast<const Tb*>(list.elemRef(5).d_data_p);
        EXPECT_EQ(intsOf(last), (std::vector<int>{1, 2}));
        EXPECT_EQ(last.originalAllocator(), &counting);
        std::ostringstream out;
        list.print(out, 0, -1);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the remaining tables are not compared.
        EXPECT_EQ(out.str().rfind("{ STRING grown TABLE { Column Types: [ INT STRING ] Row 0: "
                                  "{ 1 row 1 } Row 1: { 2 row 2 } } TABLE {",
                                  0),
                  0u);
    }
    EXPECT_TRUE(counting.live.empty());
    EXPECT_EQ(counting.unknownFrees, 0);
}

TEST(fndm_TableImp, RefusedArgumentsChangeNothing) {
    Tb table = tableOf({1, 2});
    // Starting one past the beginning of INT_STRING leaves a single STRING column, so this table's
    // rows do not fit the two-column one.
    const Tb other(Tb(INT_STRING + 1, 1, tableimpLookup(), A::DIRECT));
    {
        fnds_AssertHandlerGuard guard(&fnds_Assert::failThrow);
        // The table has 2 rows, so 2 is the last valid insert position. In the next call 1 + 2 = 3
        // passes the end.
        EXPECT_THROW(table.insertNullRows(3, 1), fnds_LogicError);
        EXPECT_THROW(table.removeRows(1, 2), fnds_LogicError);
        EXPECT_THROW(table.row(2), fnds_LogicError);
        EXPECT_THROW(table.isAnyInColumnSet(2), fnds_LogicError);
    }
    // With a handler that returns, a refused call carries on past the assert, so each one must
    // leave the table alone and give back null, VOID or false.
    fnds_AssertHandlerGuard quiet(&fnds_Assert::failNoop);
    const fndm_ListImp list;
    EXPECT_EQ(table.insertRow(0, list.row()), nullptr);
    EXPECT_EQ(table.insertRow(-1, table.row(0)), nullptr);
    table.insertNullRows(0, -1);
    table.insertRows(0, table, 1, 2);
    table.insertRows(0, other, 0, 0);
    table.replaceRow(2, table.row(0));
    // The source rows 0 and 1 exist, but the target range ends at 1 + 2 = 3, one past the two
    // rows.
    table.replaceRows(1, table, 0, 2);
    table.removeRows(-1, 1);
    table.makeRowsUnset(0, 3);
    table.copyColumnValue(2, &table);
    EXPECT_EQ(table.row(-1), nullptr);
    EXPECT_EQ(table.columnType(5), T::VOID);
    EXPECT_FALSE(table.isAnyInColumnUnset(-1));
    // One check after the whole series of refused calls, so a failure here does not tell which of
    // them changed the table.
    EXPECT_EQ(intsOf(table), (std::vector<int>{1, 2}));
}

TEST(fndm_TableAttr, OperationsOnTableValues) {
    const fndm_ElemAttr& attr = *tableimpLookup()[T::TABLE];
    // Comparing one function pointer shows that the lookup table maps TABLE to the operations of
    // fndm_TableAttr.
    EXPECT_EQ(attr.destroy, fndm_TableAttr::TABLE_ATTR.destroy);
    EXPECT_EQ(AggregateChecks::descriptorRoundTrip<Tb>(attr, A::PRIVATE_MULTIPOOL,
                                                       [](Tb& table) { table = tableOf({8}); }),
              "{ Column Types: [ INT STRING ] Row 0: { 8 row 8 }}");
}

}  // namespace
}  // namespace OstraneLP
