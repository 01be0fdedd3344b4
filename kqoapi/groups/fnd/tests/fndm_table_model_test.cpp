// A random sequence of operations on two tables with the same columns,
// checked after every step against a model of their values; then allocation
// failures at every step of each operation, which must leave the table as it
// was and return what the attempt took.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>
#include <new>
#include <random>
#include <vector>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_tableimp.h"
#include "kqoapi/groups/fnd/fndma_sequentialallocator.h"
#include "kqoapi/groups/fnd/tests/aggregate_checks.h"
#include "kqoapi/groups/fnd/tests/aggregate_values.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"
#include "kqoapi/groups/fnd/tests/recording_allocator.h"

namespace OstraneLP {
namespace {

using T = fndm_ElemType;
using Tb = fndm_TableImp;
using A = fndm_AggregateImp;
using V = AggregateValues;

constexpr int TABLE_MODEL_UNSET = V::UNSET;
// Cap that step keeps by itself: the inserts clamp their count or return early, and assignment
// copies a table that is already within the cap. A table above it would make MAX_ROWS - n + 1 zero
// or negative, which below cannot take.
constexpr int MAX_ROWS = 12;
constexpr int COLUMN_TYPES[] = {T::CHAR,         T::INT,   T::STRING, T::INT_ARRAY,
                                T::STRING_ARRAY, T::TABLE, T::CHOICE, T::CHOICE_ARRAY};

// Row r, column c: the seed of the value (UNSET for the unset value).
using TableModelModel = std::vector<std::vector<int>>;

// The result is indexed by element type, as step does to find the operations of one column's type.
Tb::DescriptorTable tableModelLookup() {
    return fndm_ElemAttr::lookupTable();
}

// Selects the types that step hands to copyColumnValue; the others go through assignColumnValue.
bool isPlain(int type) {
    return type == T::CHAR || type == T::INT;
}

// Compares sizes first, because the loops index model by the table's own row and column numbers.
// The ASSERT macros return from this function only, so a caller that must stop has to ask
// HasFailure afterwards.
void check(const Tb& table, const std::vector<int>& columns, const TableModelModel& model,
           fndma_Allocator* allocator) {
    ASSERT_EQ(table.numColumns(), static_cast<int>(columns.size()));
    ASSERT_EQ(table.numRows(), static_cast<int>(model.size()));
    bool anySet = false;
    bool anyUnset = false;
    for (int r = 0; r < table.numRows(); ++r) {
        // A row inserted or copied from another table must refer to the definition of the table it
        // now lives in, not to that of its source.
        ASSERT_EQ(fndm_RowDef::rowDef(table.row(r)), table.rowDef());
        for (int c = 0; c < table.numColumns(); ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            const int seed = model[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            EXPECT_TRUE(V::holds(table.elemRef(r, c).d_data_p, columns[static_cast<std::size_t>(c)],
                                 seed, allocator));
            (seed == TABLE_MODEL_UNSET ? anyUnset : anySet) = true;
        }
    }
    // Both flags were gathered from the model during the walk. A table without rows leaves both
    // false, so it must report neither a set nor an unset value.
    EXPECT_EQ(table.isAnySet(), anySet);
    EXPECT_EQ(table.isAnyUnset(), anyUnset);
}

// Builds the rows of model into table (which must have no rows).
void build(Tb& table, const std::vector<int>& columns, const TableModelModel& model) {
    table.insertNullRows(0, static_cast<int>(model.size()));
    for (int r = 0; r < table.numRows(); ++r) {
        for (int c = 0; c < table.numColumns(); ++c) {
            const int seed = model[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            // insertNullRows has already left each cell unset, so only the seeds that stand for a
            // value need writing.
            if (seed != TABLE_MODEL_UNSET) {
                V::set(table.elemRef(r, c).d_data_p, columns[static_cast<std::size_t>(c)], seed);
            }
        }
    }
}

// Applies one random operation at a time to a table and the same change to its model. The choices
// come from the seeded generator alone, so a failing seed replays the same sequence with the same
// standard library.
class TableModelDriver {
public:
    TableModelDriver(unsigned seed, const std::vector<int>& columns, fndma_Allocator* allocator)
        : d_random(seed), d_columns(columns), d_allocator_p(allocator) {}

    // Draws from 0 to n - 1. n must be at least 1, since the distribution needs a range that is
    // not empty; this is why step adds 1 to counts that may be zero and returns early when a table
    // has no rows.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(d_random); }
    // step predicts isEqual by comparing seeds, so two different seeds for an equal value would
    // give a false mismatch. Passing the seed through canonicalSeed for the column's type comes
    // before it is stored in a model.
    int seedFor(int type) { return RowValues::canonicalSeed(type, below(1000)); }

    // Changes table and model only; other and otherModel serve as a source. Each case draws its
    // arguments from the current sizes so that they stay in range, and may do nothing when there
    // are no rows to work on.
    void step(Tb& table, TableModelModel& model, Tb& other, TableModelModel& otherModel) {
        const int n = table.numRows();
        const int columns = static_cast<int>(d_columns.size());
        // Half of the steps take their source rows from the table being changed, which exercises
        // inserts and replacements whose source moves or is overwritten during the operation.
        const bool own = below(2) == 0;
        Tb& source = own ? table : other;
        const TableModelModel& sourceModel = own ? model : otherModel;
        const int sourceRows = source.numRows();
        switch (below(14)) {
            case 0:
            case 1: {
                if (n == 0) return;
                const int r = below(n);
                const int c = below(columns);
                const int type = d_columns[static_cast<std::size_t>(c)];
                const int seed = seedFor(type);
                // Writes straight into the row's storage through the cell's data pointer, without
                // a call on the table, so the table's later answers must come from what the cells
                // hold.
                V::set(table.elemRef(r, c).d_data_p, type, seed);
                model[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = seed;
                return;
            }
            case 2: {
                // With n = 9 the count is 0 to 3, and with n = 12 it is 0, so inserting no rows is
                // tried too. The index may equal n, which appends.
                const int count = below(MAX_ROWS - n + 1);
                const int index = below(n + 1);
                table.insertNullRows(index, count);
                model.insert(
                    model.begin() + index, static_cast<std::size_t>(count),
                    std::vector<int>(static_cast<std::size_t>(columns), TABLE_MODEL_UNSET));
                return;
            }
            case 3: {
                if (n == MAX_ROWS || sourceRows == 0) return;
                const int from = below(sourceRows);
                const std::vector<int> row = sourceModel[static_cast<std::size_t>(from)];
                const int index = below(n + 1);
                ASSERT_NE(table.insertRow(index, source.row(from)), nullptr);
                model.insert(model.begin() + index, row);
                return;
            }
            case 4: {
                const int start = below(sourceRows + 1);
                // start may equal sourceRows, which leaves a count of 0. For 5 source rows and
                // start 3 the draw is 0 to 2, and a table of 11 rows cuts that to at most 1.
                const int count = std::min(below(sourceRows - start + 1), MAX_ROWS - n);
                // With own the source model is model itself, and vector::insert must not be given
                // a range of the vector it inserts into, so the rows are copied out first.
                const TableModelModel rows(sourceModel.begin() + start,
                                           sourceModel.begin() + start + count);
                const int index = below(n + 1);
                table.insertRows(index, source, start, count);
                model.insert(model.begin() + index, rows.begin(), rows.end());
                return;
            }
            case 5: {
                if (n == 0 || sourceRows == 0) return;
                const int from = below(sourceRows);
                const std::vector<int> row = sourceModel[static_cast<std::size_t>(from)];
                const int index = below(n);
                table.replaceRow(index, source.row(from));
                model[static_cast<std::size_t>(index)] = row;
                return;
            }
            case 6: {
                // The count is chosen first so that both ranges fit. With n = 5, 3 source rows and
                // a count of 2, to is 0 to 3 and from is 0 or 1.
                const int count = below(std::min(n, sourceRows) + 1);
                const int to = below(n - count + 1);
                const int from = below(sourceRows - count + 1);
                // The copy gives the result expected for overlapping ranges. For own rows a, b, c
                // with from 0, to 1 and count 2 it is a, a, b, while copying forward in place
                // would give a, a, a.
                const TableModelModel rows(sourceModel.begin() + from,
                                           sourceModel.begin() + from + count);
                table.replaceRows(to, source, from, count);
                std::copy(rows.begin(), rows.end(), model.begin() + to);
                return;
            }
            case 7: {
                const int start = below(n + 1);
                const int count = below(n - start + 1);
                if (below(2) == 0) {
                    table.removeRows(start, count);
                    model.erase(model.begin() + start, model.begin() + start + count);
                } else {
                    // Unlike removal this keeps the rows and their number, and only their values
                    // become unset.
                    table.makeRowsUnset(start, count);
                    for (int r = start; r < start + count; ++r) {
                        std::fill(model[static_cast<std::size_t>(r)].begin(),
                                  model[static_cast<std::size_t>(r)].end(), TABLE_MODEL_UNSET);
                    }
                }
                return;
            }
            case 8: {
                // A column-wide value: a new one, or the value of a cell of
                // this very column.
                if (n == 0) return;
                const int c = below(columns);
                const int type = d_columns[static_cast<std::size_t>(c)];
                const fndm_ElemAttr* attr = tableModelLookup()[type];
                int seed;
                if (below(2) == 0) {
                    // The argument points into the column that is being overwritten, so the table
                    // must not lose the value when it reaches that cell. The cell may be unset,
                    // and then the whole column becomes unset.
                    const int from = below(n);
                    seed = model[static_cast<std::size_t>(from)][static_cast<std::size_t>(c)];
                    table.assignColumnValue(c, table.elemRef(from, c).d_data_p);
                } else {
                    seed = seedFor(type);
                    // Raw storage for one value of whichever column type was drawn; it must be
                    // large and aligned enough for each entry of COLUMN_TYPES. It has no
                    // destructor of its own, so the type's attributes construct the value and must
                    // destroy it after the table has taken its copy.
                    alignas(16) unsigned char value[128];
                    attr->unsetConstruct(value, 0, d_allocator_p);
                    V::set(value, type, seed);
                    if (isPlain(type)) {
                        table.copyColumnValue(c, value);
                    } else {
                        table.assignColumnValue(c, value);
                    }
                    attr->destroy(value);
                }
                for (std::vector<int>& row : model) row[static_cast<std::size_t>(c)] = seed;
                return;
            }
            case 9: {
                const int c = below(columns);
                table.makeColumnUnset(c);
                for (std::vector<int>& row : model)
                    row[static_cast<std::size_t>(c)] = TABLE_MODEL_UNSET;
                return;
            }
            case 10: {
                // Goes on in one draw out of three. Afterwards both tables hold equal rows, which
                // gives the isEqual comparison below a matching pair to find.
                if (below(3) != 0) return;
                // Read before the assignment, which must bring over the rows of other but leave
                // the table in its own allocation mode.
                const int mode = table.allocationMode();
                table = other;
                model = otherModel;
                EXPECT_EQ(table.allocationMode(), mode);
                return;
            }
            case 11: {
                // A shared arena on a plain allocator would never be freed.
                const int modes[] = {A::DIRECT, A::PRIVATE_MULTIPOOL, A::PRIVATE_ARENA};
                const Tb copy(table, modes[below(3)], d_allocator_p);
                EXPECT_TRUE(copy.isEqual(table));
                // Equality of the tables is predicted from the seeds alone, so this covers unequal
                // pairs as well as equal ones.
                EXPECT_EQ(table.isEqual(other), model == otherModel);
                return;
            }
            case 12: {
                const int c = below(columns);
                bool set = false;
                bool unset = false;
                for (const std::vector<int>& row : model) {
                    (row[static_cast<std::size_t>(c)] == TABLE_MODEL_UNSET ? unset : set) = true;
                }
                EXPECT_EQ(table.isAnyInColumnSet(c), set);
                EXPECT_EQ(table.isAnyInColumnUnset(c), unset);
                return;
            }
            default:
                // Clears the table in about one step of 56 (1 in 14, then 1 in 4), so rows can
                // build up between resets. The columns stay the same, as check and the other cases
                // rely on them.
                if (below(4) != 0) return;
                table.reset(d_columns.data(), columns, tableModelLookup());
                model.clear();
                return;
        }
    }

    // Gives one to four columns, and a type may occur more than once. There is at least one,
    // because step draws a column with below(columns).
    std::vector<int> randomColumns() {
        std::vector<int> columns;
        const int count = 1 + below(4);
        for (int i = 0; i < count; ++i) {
            columns.push_back(COLUMN_TYPES[below(static_cast<int>(std::size(COLUMN_TYPES)))]);
        }
        return columns;
    }

private:
    std::mt19937 d_random;
    std::vector<int> d_columns;
    fndma_Allocator* d_allocator_p;
};

// The parameter is the allocation mode, so each test below runs once in each of the four modes.
class TableModel : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(AllModes, TableModel,
                         ::testing::Values(A::DIRECT, A::PRIVATE_MULTIPOOL, A::SHARED_ARENA,
                                           A::PRIVATE_ARENA));

TEST_P(TableModel, RandomOperationsMatchTheModel) {
    const int mode = GetParam();
    AggregateChecks::forEachSeed(
        mode, [&](unsigned seed, fndma_Allocator* allocator, CountingAllocator& counting) {
            // A throwaway driver draws the columns, because the real one needs them at
            // construction. It uses no allocator for this. The real driver starts again from the
            // same seed, so the columns and the operations both follow from that one number.
            const std::vector<int> columns = TableModelDriver(seed, {}, nullptr).randomColumns();
            const int numColumns = static_cast<int>(columns.size());
            TableModelDriver driver(seed, columns, &counting);
            Tb top(columns.data(), numColumns, tableModelLookup(), mode, allocator);
            // Stays in DIRECT mode whatever mode is under test, so rows and assignments pass
            // between tables that allocate in different ways.
            Tb other(columns.data(), numColumns, tableModelLookup(), A::DIRECT, &counting);
            TableModelModel topModel;
            TableModelModel otherModel;
            for (int i = 0; i < 200; ++i) {
                SCOPED_TRACE(i);
                // About a quarter of the steps change other, with top as the source, so rows
                // travel in both directions.
                if (driver.below(4) == 0) {
                    driver.step(other, otherModel, top, topModel);
                } else {
                    driver.step(top, topModel, other, otherModel);
                }
                // An ASSERT inside step leaves only that function, and does so before the model is
                // updated. Going on would report differences that merely follow from it.
                if (HasFatalFailure()) return;
                // Both tables are checked though only one was the target, so an operation that
                // disturbs its source, or memory shared between the two, shows up at the step that
                // did it.
                check(top, columns, topModel, &counting);
                check(other, columns, otherModel, &counting);
                ASSERT_EQ(counting.unknownFrees, 0);
                if (HasFailure()) return;
            }
        });
}

const std::vector<int> kColumns = {T::INT, T::STRING, T::STRING_ARRAY, T::CHOICE, T::TABLE};
// Row 1 mixes set and unset cells, so the failure tests meet both kinds of old value in the INT,
// STRING_ARRAY and TABLE columns.
const TableModelModel kTableModelStart = {
    {1, 2, 3, 4, 5},
    {TABLE_MODEL_UNSET, 6, TABLE_MODEL_UNSET, 7, TABLE_MODEL_UNSET},
    {8, 9, 10, 11, 12}};

struct Operation {
    const char* name;
    std::function<void(Tb&)> apply;
};

// Every operation that builds before it changes anything, failed at its
// first, second, ... allocation until it succeeds.
TEST_P(TableModel, FailedAllocationsLeaveTheTableUnchanged) {
    const int mode = GetParam();
    // Built without the recording allocator, so its memory is neither made to fail nor counted
    // among the blocks that the table must return.
    Tb source(kColumns.data(), 5, tableModelLookup(), A::DIRECT);
    build(source, kColumns, kTableModelStart);
    // The arguments are chosen for the three starting rows. insertRow at 3 appends; insertOwnRows
    // turns rows a, b, c into a, a, b, c, b, c, so its source is split by the insertion;
    // replaceOwnRows copies rows 1 and 2 onto 0 and 1, which overlap.
    const Operation operations[] = {
        {"insertNullRows", [](Tb& t) { t.insertNullRows(1, 3); }},
        {"insertRow", [&](Tb& t) { t.insertRow(3, source.row(0)); }},
        {"insertOwnRow", [](Tb& t) { t.insertRow(0, t.row(2)); }},
        {"insertOwnRows", [](Tb& t) { t.insertRows(1, t, 0, 3); }},
        {"replaceRow", [](Tb& t) { t.replaceRow(1, t.row(0)); }},
        {"replaceOwnRows", [](Tb& t) { t.replaceRows(0, t, 1, 2); }},
        {"replaceRows", [&](Tb& t) { t.replaceRows(1, source, 0, 2); }},
        {"assign", [&](Tb& t) { t = source; }},
        {"copy", [](Tb& t) { const Tb copy(t, t.allocationMode(), t.originalAllocator()); }},
        {"reset", [](Tb& t) { t.reset(kColumns.data(), 2, tableModelLookup()); }},
        {"removeAll", [](Tb& t) { t.removeAll(); }},
    };
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        RecordingAllocator recording;
        recording.sizeLimit = INT_MAX;
        {
            // Declared before the table, so the table is destroyed first and the arena it may be
            // using goes after it.
            fndma_SequentialAllocator arena(&recording);
            Tb table(kColumns.data(), 5, tableModelLookup(), mode,
                     AggregateChecks::allocatorFor(mode, arena, &recording));
            build(table, kColumns, kTableModelStart);
            // Reference copy on a different allocator, taken before the first failure, so a failed
            // attempt cannot reach its contents.
            const Tb before(table, A::DIRECT, nullptr);
            const int failures = AggregateChecks::failAtEachAllocation(
                recording, [&] { operation.apply(table); },
                [&] {
                    EXPECT_TRUE(table.isEqual(before));
                    // Goes cell by cell against the seeds, so the verdict does not rest on isEqual
                    // alone, and also compares the row and column counts.
                    check(table, kColumns, kTableModelStart, nullptr);
                });
            // Directly on the caller's allocator every one of them allocates.
            EXPECT_TRUE(mode != A::DIRECT || failures > 0);
        }
        // Checked after the block, when the table and the arena have been destroyed; inside it
        // blocks would still rightly be live.
        EXPECT_EQ(recording.unknownFrees, 0);
        EXPECT_TRUE(recording.live.empty());
    }
}

// Operations that change row by row: a failure part way leaves each value
// whole, the old one or the new one, and nothing leaks or is freed twice.
// Only the TABLE column allocates to change.
TEST_P(TableModel, FailedAllocationsPartWayLeaveWholeValues) {
    const int mode = GetParam();
    // One operation and the seed that the TABLE cells hold once it has reached their row.
    struct Case {
        const char* name;
        std::function<void(Tb&)> apply;
        int newSeed;
    };
    const Case cases[] = {
        {"makeRowsUnset", [](Tb& t) { t.makeRowsUnset(0, 3); }, TABLE_MODEL_UNSET},
        {"assignColumnValue",
         [](Tb& t) {
             // Each attempt builds the value anew, and it dies with the attempt, so the table has
             // to hold a copy of its own.
             const Tb value = V::table(40);
             t.assignColumnValue(4, &value);
         },
         40},
        {"makeColumnUnset", [](Tb& t) { t.makeColumnUnset(4); }, TABLE_MODEL_UNSET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingAllocator recording;
        recording.sizeLimit = INT_MAX;
        {
            fndma_SequentialAllocator arena(&recording);
            // Gets no rows here; the last callable given to failAtEachAllocation fills it.
            Tb table(kColumns.data(), 5, tableModelLookup(), mode,
                     AggregateChecks::allocatorFor(mode, arena, &recording));
            const int failures = AggregateChecks::failAtEachAllocation(
                recording, [&] { c.apply(table); },
                [&] {
                    for (int r = 0; r < table.numRows(); ++r) {
                        const void* value = table.elemRef(r, 4).d_data_p;
                        // For assignColumnValue row 0 may hold seed 5 or 40, row 1 unset or 40,
                        // and row 2 seed 12 or 40. Rows before the failure have the new value and
                        // later ones the old, so either is accepted, but nothing else.
                        const int oldSeed = kTableModelStart[static_cast<std::size_t>(r)][4];
                        EXPECT_TRUE(V::holds(value, T::TABLE, oldSeed, nullptr) ||
                                    V::holds(value, T::TABLE, c.newSeed, nullptr));
                    }
                },
                [&] {
                    // A failed attempt can leave old and new values mixed, so the starting rows
                    // are rebuilt. The reset comes first because build expects a table without
                    // rows.
                    table.reset(kColumns.data(), 5, tableModelLookup());
                    build(table, kColumns, kTableModelStart);
                });
            EXPECT_TRUE(mode != A::DIRECT || failures > 0);
        }
        EXPECT_EQ(recording.unknownFrees, 0);
        EXPECT_TRUE(recording.live.empty());
    }
}

// A table that cannot be built returns everything it took, its private
// allocator included.
TEST_P(TableModel, FailedConstructionReturnsEverything) {
    const int mode = GetParam();
    if (mode == A::SHARED_ARENA) GTEST_SKIP() << "the caller releases the arena";
    // Lives outside the constructions and uses none of their allocators, so only the new table's
    // memory is measured.
    Tb source(kColumns.data(), 5, tableModelLookup(), A::DIRECT);
    build(source, kColumns, kTableModelStart);
    // Each one destroys its table at once, so an attempt that succeeds has to give everything back
    // through the destructor, just as a failed one has to through its cleanup.
    const std::function<void(fndma_Allocator*)> constructions[] = {
        [&](fndma_Allocator* a) { Tb t(mode, a); },
        [&](fndma_Allocator* a) { Tb t(mode, 64, a); },
        [&](fndma_Allocator* a) { Tb t(kColumns.data(), 5, tableModelLookup(), mode, a); },
        [&](fndma_Allocator* a) { Tb t(*source.rowDef(), mode, 16, a); },
        [&](fndma_Allocator* a) { Tb t(source, mode, a); },
    };
    for (const auto& construct : constructions) {
        AggregateChecks::everyFailedConstructionReturnsEverything(construct);
    }
}

}  // namespace
}  // namespace OstraneLP
