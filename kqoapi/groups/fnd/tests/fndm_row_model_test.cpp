// A random sequence of operations on two rows, checked after every step
// against a model that keeps each column's type and the seed of its value.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_rowdef.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"
#include "kqoapi/groups/fnd/tests/row_values.h"

namespace OstraneLP {
namespace {

using T = fndm_ElemType;
using R = fndm_RowDef;

// Marks a column without a value in the model. check() expects isUnset to hold for exactly the
// columns that carry it.
constexpr int ROW_MODEL_UNSET = -1;
// Insertions are refused once a row has this many columns, but the test precedes the insertion:
// with 11 columns, case 2 may still add three and reach 14.
constexpr int MAX_COLUMNS = 12;

// Equality compares type and seed, which lets the comparison of two models predict whether the two
// rows are equal.
struct Column {
    int type;
    int seed;
    bool operator==(const Column&) const = default;
};
using RowModelModel = std::vector<Column>;

const fndm_ElemAttr* rowModelAttr(int type) {
    return fndm_ElemAttr::lookupTable()[type];
}

// Pairs a real row with its model. The definition is declared before the row because the
// initializer of d_row calls createRow on it.
class RowModel {
public:
    explicit RowModel(fndma_Allocator* allocator)
        : d_def(0, allocator), d_row(d_def.createRow()), d_allocator_p(allocator) {}
    // The body runs before the members are destroyed, so the row goes while its definition still
    // exists.
    ~RowModel() { R::destroyRow(d_row); }

    // A reference to the pointer itself, because operations that grow or compact the row may
    // replace the block and store its new address here.
    void*& row() { return d_row; }
    RowModelModel& model() { return d_model; }
    int length() const { return static_cast<int>(d_model.size()); }

    // Compares the row with the model column by column. The length and type checks are fatal
    // because the code after them indexes and casts on their strength.
    void check() const {
        ASSERT_EQ(R::rowDef(d_row), &d_def);
        ASSERT_EQ(d_def.length(), length());
        // The block may be larger than its contents need, since it keeps spare room, but never
        // smaller.
        EXPECT_GE(d_def.rowBlockSize(), R::blockSizeFor(d_def.totalSize()));
        for (int i = 0; i < length(); ++i) {
            SCOPED_TRACE(i);
            const R::Entry& entry = d_def.columnEntry(i);
            ASSERT_EQ(entry.d_elemAttr->d_elemEnum, d_model[i].type);
            EXPECT_EQ(entry.d_offset % entry.d_elemAttr->d_alignment, 0);
            EXPECT_LE(entry.d_offset + entry.d_elemAttr->d_size, d_def.totalSize());
            // No two columns may share bytes: one has to end at or before the start of the other,
            // whichever comes first.
            for (int j = i + 1; j < length(); ++j) {
                const R::Entry& other = d_def.columnEntry(j);
                EXPECT_TRUE(entry.d_offset + entry.d_elemAttr->d_size <= other.d_offset ||
                            other.d_offset + other.d_elemAttr->d_size <= entry.d_offset);
            }
            const void* value = d_def.elemRef(d_row, i).d_data_p;
            EXPECT_EQ(entry.d_elemAttr->isUnset(value), d_model[i].seed == ROW_MODEL_UNSET);
            // Rebuilds the expected value from the seed in scratch storage, which must hold the
            // largest type in use. It is destroyed again below, or its blocks would count as
            // leaked at the end of the test.
            alignas(16) unsigned char expected[128];
            entry.d_elemAttr->unsetConstruct(expected, 0, d_allocator_p);
            if (d_model[i].seed != ROW_MODEL_UNSET)
                RowValues::set(expected, d_model[i].type, d_model[i].seed);
            EXPECT_TRUE(entry.d_elemAttr->areEqual(value, expected));
            entry.d_elemAttr->destroy(expected);
        }
    }

private:
    R d_def;
    void* d_row;
    RowModelModel d_model;
    fndma_Allocator* d_allocator_p;
};

// Draws operations from one seeded generator, so a failing run can be repeated. Adding or
// reordering a draw changes the whole sequence after it.
class RowModelDriver {
public:
    explicit RowModelDriver(unsigned seed) : d_random(seed) {}

    // n must be at least 1, since the range 0 to n - 1 would otherwise be empty; callers leave
    // early or add one to keep to this.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(d_random); }
    int type() { return RowValues::TYPES[below(static_cast<int>(std::size(RowValues::TYPES)))]; }

    // Applies one random operation to dst and the same change to its model; other serves only as a
    // source. A step whose draw doesn't fit the rows returns with both unchanged.
    void step(RowModel& dst, RowModel& other) {
        RowModelModel& m = dst.model();
        void*& row = dst.row();
        const int n = dst.length();
        const bool room = n < MAX_COLUMNS;
        // Draws 0 to 12; the value 12 has no case of its own and falls to the default, the removal
        // of a single column.
        d_lastOperation = below(13);
        switch (d_lastOperation) {
            case 0:
                if (n == 0) return;
                {
                    const int i = below(n);
                    // The model stores the canonical seed because case 10 takes equal models to
                    // mean equal rows, so seeds that give the same value must not differ.
                    m[i].seed = RowValues::canonicalSeed(m[i].type, below(1000));
                    RowValues::set(row, i, m[i].type, m[i].seed);
                }
                return;
            case 1: {
                const int start = below(n + 1);
                // start may equal n, which leaves count 0, so empty ranges at the very end are
                // tried too.
                const int count = below(n - start + 1);
                R::makeUnset(row, start, count);
                for (int i = start; i < start + count; ++i) m[i].seed = ROW_MODEL_UNSET;
                return;
            }
            case 2: {
                if (!room) return;
                const int index = below(n + 1);
                std::vector<int> types(static_cast<std::size_t>(1 + below(3)));
                for (int& t : types) t = type();
                ASSERT_EQ(
                    R::insertElements(&row, index, types.data(), static_cast<int>(types.size()),
                                      fndm_ElemAttr::lookupTable()),
                    static_cast<int>(types.size()));
                for (std::size_t k = 0; k < types.size(); ++k) {
                    m.insert(m.begin() + index + static_cast<int>(k),
                             Column{types[k], ROW_MODEL_UNSET});
                }
                return;
            }
            case 3: {
                if (!room) return;
                const int index = below(n + 1);
                const int t = type();
                ASSERT_NE(R::insertUnsetElement(&row, index, rowModelAttr(t)), nullptr);
                m.insert(m.begin() + index, Column{t, ROW_MODEL_UNSET});
                return;
            }
            case 4:
            case 5: {
                // The source may be dst itself, so value can point into the very block that the
                // insertion moves.
                RowModel& source = below(2) == 0 ? dst : other;
                if (!room || source.length() == 0) return;
                const int from = below(source.length());
                // Copied by value: when source is dst, the insertion into m below could invalidate
                // a reference to this entry.
                const Column column = source.model()[from];
                const void* value = R::rowDef(source.row())->elemRef(source.row(), from).d_data_p;
                const int index = below(n + 1);
                ASSERT_NE(R::insertElementCopy(&row, index, value, rowModelAttr(column.type)),
                          nullptr);
                m.insert(m.begin() + index, column);
                return;
            }
            case 6: {
                RowModel& source = below(2) == 0 ? dst : other;
                const int start = below(source.length() + 1);
                // Trims the count to the room left, for example to 1 when dst has 11 columns and 5
                // were drawn. The outer max covers a row already past the limit, where the
                // difference is negative.
                const int count =
                    std::max(0, std::min(below(source.length() - start + 1), MAX_COLUMNS - n));
                // Taken before the row and the model change, because source may be dst.
                const RowModelModel copied(source.model().begin() + start,
                                           source.model().begin() + start + count);
                const int index = below(n + 1);
                EXPECT_EQ(R::insertElementsFromRow(&row, index, source.row(), start, count), count);
                m.insert(m.begin() + index, copied.begin(), copied.end());
                return;
            }
            case 7: {
                const int start = below(n + 1);
                const int count = below(n - start + 1);
                R::removeElements(row, start, count);
                m.erase(m.begin() + start, m.begin() + start + count);
                return;
            }
            case 8: {
                RowModel& source = below(2) == 0 ? dst : other;
                const int count = 1 + below(3);
                if (n < count || source.length() < count) return;
                const int to = below(n - count + 1);
                const int from = below(source.length() - count + 1);
                // Replacement needs matching types column by column, so a draw that doesn't match
                // is dropped.
                for (int k = 0; k < count; ++k) {
                    if (m[to + k].type != source.model()[from + k].type) return;
                }
                // The ranges may overlap within one row, so the expected values are those from
                // before the replacement.
                const RowModelModel copied(source.model().begin() + from,
                                           source.model().begin() + from + count);
                R::replaceElements(row, to, source.row(), from, count);
                std::copy(copied.begin(), copied.end(), m.begin() + to);
                return;
            }
            case 9:
                R::compactRow(&row);
                return;
            case 10: {
                // Copies the definition and the row together, then also checks that areEqual on
                // the two live rows agrees with their models.
                R copyDef(*R::rowDef(row), 0, R::rowDef(row)->allocator());
                void* copy = copyDef.createRow(row, 0);
                EXPECT_TRUE(R::areEqual(copy, row));
                EXPECT_EQ(R::areEqual(row, other.row()), m == other.model());
                R::destroyRow(copy);
                return;
            }
            case 11:
                // Clears the row in only one of four such draws, so that rows stay filled long
                // enough for the other operations to matter.
                if (below(4) != 0) return;
                R::removeAllElements(row);
                m.clear();
                return;
            default: {
                if (n == 0) return;
                const int index = below(n);
                R::removeElement(row, index);
                m.erase(m.begin() + index);
                return;
            }
        }
    }

    int lastOperation() const { return d_lastOperation; }

private:
    std::mt19937 d_random;
    int d_lastOperation = -1;
};

TEST(fndm_RowModel, RandomOperationsMatchTheModelAndReturnEveryBlock) {
    CountingAllocator alloc;
    {
        RowModel a(&alloc);
        RowModel b(&alloc);
        RowModelDriver driver(20261212);
        for (int stepIndex = 0; stepIndex < 4000; ++stepIndex) {
            SCOPED_TRACE(stepIndex);
            // The two rows take turns at random as the target, and the other one becomes the
            // possible source.
            const bool first = driver.below(2) == 0;
            driver.step(first ? a : b, first ? b : a);
            SCOPED_TRACE("operation " + std::to_string(driver.lastOperation()));
            a.check();
            b.check();
            // A fatal assertion returns only from the function it is in, so the loop has to look
            // for failures itself. Stopping at the first keeps one mismatch from being reported
            // again at each later step.
            if (::testing::Test::HasFatalFailure() || ::testing::Test::HasFailure()) break;
        }
    }
    EXPECT_TRUE(alloc.live.empty());
    EXPECT_EQ(alloc.unknownFrees, 0);
}

}  // namespace
}  // namespace OstraneLP
