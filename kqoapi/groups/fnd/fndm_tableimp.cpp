/*
 * Keeps a table as an array of pointers to row blocks taken from a pool, so reordering rows moves
 * pointers and never values. Insertions and replacements first build their new rows behind the
 * existing ones through appendBuiltRows, and only then put them in place by rotating or
 * overwriting pointers. Assignment, reset and removeAll build a complete second table and exchange
 * it with this one, and the old contents go with the local object. Reading, comparing and
 * column-wide work is passed to the row definition, one row block or the whole pointer array at a
 * time.
 */
#include "kqoapi/groups/fnd/fndm_tableimp.h"

#include <algorithm>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_relocate.h"
#include "kqoapi/groups/fnd/fndma_growthutil.h"
#include "kqoapi/groups/fnd/fndma_sizearith.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {

fndm_TableImp::fndm_TableImp(int mode, fndma_Allocator* allocator)
    : fndm_TableImp(mode, DEFAULT_INITIAL_MEMORY, allocator) {}

// The order of construction matters: the aggregate must exist first, because the pool takes its
// block size from the definition and both members take their memory from the internal allocator.
fndm_TableImp::fndm_TableImp(int mode, int initialMemory, fndma_Allocator* allocator)
    : fndm_AggregateImp(mode, initialMemory, allocator),
      d_rowPool(rowDef()->rowBlockSize(), internalAllocator()),
      d_rows(internalAllocator()) {}

fndm_TableImp::fndm_TableImp(const int* types, int count, DescriptorTable descriptorTable, int mode,
                             fndma_Allocator* allocator)
    : fndm_TableImp(types, count, descriptorTable, mode, DEFAULT_INITIAL_MEMORY, allocator) {}

fndm_TableImp::fndm_TableImp(const int* types, int count, DescriptorTable descriptorTable, int mode,
                             int initialMemory, fndma_Allocator* allocator)
    : fndm_AggregateImp(types, count, descriptorTable, mode, initialMemory, allocator),
      d_rowPool(rowDef()->rowBlockSize(), internalAllocator()),
      d_rows(internalAllocator()) {}

fndm_TableImp::fndm_TableImp(const fndm_RowDef& rowDef, int mode, fndma_Allocator* allocator)
    : fndm_TableImp(rowDef, mode, DEFAULT_INITIAL_MEMORY, allocator) {}

// The parameter hides the method of the same name; this-> selects the table's own definition, not
// the caller's.
fndm_TableImp::fndm_TableImp(const fndm_RowDef& rowDef, int mode, int initialMemory,
                             fndma_Allocator* allocator)
    : fndm_AggregateImp(rowDef, mode, initialMemory, allocator),
      d_rowPool(this->rowDef()->rowBlockSize(), internalAllocator()),
      d_rows(internalAllocator()) {}

fndm_TableImp::fndm_TableImp(const fndm_TableImp& other, int mode, fndma_Allocator* allocator)
    : fndm_TableImp(other, mode, DEFAULT_INITIAL_MEMORY, allocator) {}

fndm_TableImp::fndm_TableImp(const fndm_TableImp& other, int mode, int initialMemory,
                             fndma_Allocator* allocator)
    : fndm_TableImp(*other.rowDef(), mode, initialMemory, allocator) {
    // Should a row fail, the rows built so far are gone again and the
    // members and the aggregate release the rest in reverse order.
    copyRowsOf(other);
}

// Runs before the members are destroyed, while the row blocks and the pointer array still exist.
fndm_TableImp::~fndm_TableImp() {
    destroyRowsForMode();
}

void fndm_TableImp::destroyRowsForMode() {
    // Other modes release the values with their allocator as a whole.
    if (allocationMode() != DIRECT) return;
    // Only the values are destroyed; the blocks are not handed back singly, as the pool is about
    // to go as a whole.
    for (void* row : d_rows) fndm_RowDef::destroyRowElements(row);
}

void fndm_TableImp::copyRowsOf(const fndm_TableImp& other) {
    appendBuiltRows(other.numRows(), [&](void* block, int i) {
        rowDef()->constructRowCopy(block, other.d_rows[static_cast<std::size_t>(i)], 0);
    });
}

// The copy is complete before the exchange, so other may lie inside a row of this table: the old
// rows, and other with them, are destroyed only when the local copy goes out of scope.
fndm_TableImp& fndm_TableImp::operator=(const fndm_TableImp& other) {
    if (this == &other) return *this;
    fndm_TableImp copy(other, allocationMode(), originalAllocator());
    fndm_Relocate::exchange(*this, copy);
    return *this;
}

// The new table has the same mode and original allocator, but its initial memory is the default
// one, whatever size this table was created with.
void fndm_TableImp::reset(const int* types, int count, DescriptorTable descriptorTable) {
    fndm_TableImp fresh(types, count, descriptorTable, allocationMode(), originalAllocator());
    fndm_Relocate::exchange(*this, fresh);
}

void fndm_TableImp::removeAll() {
    fndm_TableImp empty(allocationMode(), originalAllocator());
    fndm_Relocate::exchange(*this, empty);
}

// Written as a subtraction because start + count could overflow. With 5 rows, start 3 and count 2
// pass (3 <= 3), count 3 fails (3 <= 2 is false), and start 5 with count 0 is a valid empty range.
bool fndm_TableImp::isRowRange(int start, int count) const {
    return start >= 0 && count >= 0 && start <= numRows() - count;
}

// A row block leads to its own definition, so the source row may belong to another table as long
// as the column types agree.
bool fndm_TableImp::hasColumnTypesOf(const void* srcRow) const {
    return srcRow != nullptr && rowDef()->haveSameTypes(*fndm_RowDef::rowDef(srcRow));
}

int fndm_TableImp::columnType(int column) const {
    FNDS_ASSERT(0 <= column && column < numColumns());
    if (column < 0 || column >= numColumns()) return fndm_ElemType::VOID;
    return rowDef()->columnEntry(column).d_elemAttr->d_elemEnum;
}

void* fndm_TableImp::row(int row) const {
    FNDS_ASSERT(0 <= row && row < numRows());
    if (row < 0 || row >= numRows()) return nullptr;
    return d_rows[static_cast<std::size_t>(row)];
}

// A refused row gives a reference with both pointers null; the column is passed on to the row
// definition as it is.
fndm_ElemRef fndm_TableImp::elemRef(int row, int column) const {
    void* block = this->row(row);
    if (block == nullptr) return {nullptr, nullptr};
    return rowDef()->elemRef(block, column);
}

// Gives the insertions and replacements their all-or-nothing behaviour. The build function must
// leave nothing constructed in its block when it throws, because that block goes back to the pool
// without its values being destroyed.
template <class BUILD>
void fndm_TableImp::appendBuiltRows(int count, const BUILD& build) {
    const int oldLength = numRows();
    // Room for the pointers is made before any row is built, so the push_back below cannot fail
    // and lose a finished block.
    fndma_GrowthUtil::reserve(d_rows, fndma_SizeArith::add(oldLength, count));
    d_rowPool.reserveCapacity(count);
    try {
        for (int i = 0; i < count; ++i) {
            void* block = d_rowPool.allocate();
            try {
                build(block, i);
            } catch (...) {
                d_rowPool.deallocate(block);
                throw;
            }
            d_rows.push_back(block);  // within the reserved capacity
        }
    } catch (...) {
        // Rows finished before the failure are already in the array. With 3 old rows and a failure
        // in the third new one, indexes 3 and 4 are destroyed and the length returns to 3.
        for (std::size_t i = static_cast<std::size_t>(oldLength); i < d_rows.size(); ++i) {
            destroyRowBlock(d_rows[i]);
        }
        d_rows.resize(static_cast<std::size_t>(oldLength));
        throw;
    }
}

// Rows A B C with X Y appended and dstIndex 1 become A X Y B C. Just pointers move, so nothing is
// allocated here, and a dstIndex equal to the old length changes nothing.
void fndm_TableImp::moveAppendedRows(int dstIndex, int count) {
    std::rotate(d_rows.begin() + dstIndex, d_rows.end() - count, d_rows.end());
}

// The values go first, while the block still belongs to the row. The mode is not consulted, unlike
// in destroyRowsForMode.
void fndm_TableImp::destroyRowBlock(void* row) {
    fndm_RowDef::destroyRowElements(row);
    d_rowPool.deallocate(row);
}

void fndm_TableImp::insertNullRows(int dstIndex, int rowCount) {
    FNDS_ASSERT(0 <= dstIndex);
    FNDS_ASSERT(dstIndex <= numRows());
    FNDS_ASSERT(0 <= rowCount);
    if (dstIndex < 0 || dstIndex > numRows() || rowCount < 0) return;
    // The new rows are built at the end, so the existing ones keep their indexes until all of them
    // have succeeded.
    appendBuiltRows(rowCount, [&](void* block, int) { rowDef()->constructRow(block); });
    moveAppendedRows(dstIndex, rowCount);
}

void* fndm_TableImp::insertRow(int dstIndex, const void* srcRow) {
    FNDS_ASSERT(0 <= dstIndex);
    FNDS_ASSERT(dstIndex <= numRows());
    FNDS_ASSERT(hasColumnTypesOf(srcRow));
    if (dstIndex < 0 || dstIndex > numRows() || !hasColumnTypesOf(srcRow)) return nullptr;
    // The copy is finished before any pointer is rotated; srcRow may therefore be a row of this
    // table, whose block stays where it is.
    appendBuiltRows(1, [&](void* block, int) { rowDef()->constructRowCopy(block, srcRow, 0); });
    moveAppendedRows(dstIndex, 1);
    return d_rows[static_cast<std::size_t>(dstIndex)];
}

void fndm_TableImp::insertRows(int dstIndex, const fndm_TableImp& srcTable, int srcIndex,
                               int rowCount) {
    FNDS_ASSERT(0 <= dstIndex);
    FNDS_ASSERT(dstIndex <= numRows());
    FNDS_ASSERT(0 <= rowCount);
    FNDS_ASSERT(srcTable.isRowRange(srcIndex, rowCount));
    FNDS_ASSERT(rowDef()->haveSameTypes(*srcTable.rowDef()));
    // A negative rowCount needs no test of its own, since isRowRange refuses it.
    if (dstIndex < 0 || dstIndex > numRows() || !srcTable.isRowRange(srcIndex, rowCount) ||
        !rowDef()->haveSameTypes(*srcTable.rowDef())) {
        return;
    }
    // The source rows are read by index and their blocks never move, so the
    // source may be this table while its pointer array grows.
    appendBuiltRows(rowCount, [&](void* block, int i) {
        rowDef()->constructRowCopy(block, srcTable.d_rows[static_cast<std::size_t>(srcIndex + i)],
                                   0);
    });
    // Rotating only now keeps the source indexes valid throughout the copying. Inserting rows 1
    // and 2 of A B C into the same table at 0 first gives A B C B C, then B C A B C.
    moveAppendedRows(dstIndex, rowCount);
}

void fndm_TableImp::replaceRow(int dstIndex, const void* srcRow) {
    FNDS_ASSERT(0 <= dstIndex && dstIndex < numRows());
    FNDS_ASSERT(hasColumnTypesOf(srcRow));
    if (dstIndex < 0 || dstIndex >= numRows() || !hasColumnTypesOf(srcRow)) return;
    // The copy must exist before the old row is destroyed, because srcRow may be that very row.
    appendBuiltRows(1, [&](void* block, int) { rowDef()->constructRowCopy(block, srcRow, 0); });
    const std::size_t slot = static_cast<std::size_t>(dstIndex);
    destroyRowBlock(d_rows[slot]);
    // The copy's pointer takes over the slot and its duplicate at the end is dropped: replacing B
    // in A B C by X goes through A B C X to A X C.
    d_rows[slot] = d_rows.back();
    d_rows.pop_back();
}

void fndm_TableImp::replaceRows(int dstIndex, const fndm_TableImp& srcTable, int srcIndex,
                                int rowCount) {
    FNDS_ASSERT(0 <= dstIndex);
    FNDS_ASSERT(0 <= rowCount);
    FNDS_ASSERT(isRowRange(dstIndex, rowCount));
    FNDS_ASSERT(srcTable.isRowRange(srcIndex, rowCount));
    FNDS_ASSERT(rowDef()->haveSameTypes(*srcTable.rowDef()));
    if (!isRowRange(dstIndex, rowCount) || !srcTable.isRowRange(srcIndex, rowCount) ||
        !rowDef()->haveSameTypes(*srcTable.rowDef())) {
        return;
    }
    // The length before the copies are appended: copy i lies at length + i, and the array returns
    // to this length at the end.
    const std::size_t length = d_rows.size();
    appendBuiltRows(rowCount, [&](void* block, int i) {
        rowDef()->constructRowCopy(block, srcTable.d_rows[static_cast<std::size_t>(srcIndex + i)],
                                   0);
    });
    // All copies exist by now, so source and target ranges may overlap. In A B C D, replacing two
    // rows from index 1 with the two from index 0 gives A A B D.
    for (std::size_t i = 0; i < static_cast<std::size_t>(rowCount); ++i) {
        const std::size_t slot = static_cast<std::size_t>(dstIndex) + i;
        destroyRowBlock(d_rows[slot]);
        d_rows[slot] = d_rows[length + i];
    }
    // Drops only the trailing pointers; their blocks now belong to the replaced slots and must not
    // be destroyed here.
    d_rows.resize(length);
}

void fndm_TableImp::removeRows(int startIndex, int rowCount) {
    FNDS_ASSERT(0 <= startIndex);
    FNDS_ASSERT(0 <= rowCount);
    FNDS_ASSERT(isRowRange(startIndex, rowCount));
    if (!isRowRange(startIndex, rowCount)) return;
    const auto first = d_rows.begin() + startIndex;
    for (auto row = first; row != first + rowCount; ++row) destroyRowBlock(*row);
    // The pointers behind the gap close up: removing 2 rows at index 1 of 5 turns rows 3 and 4
    // into rows 1 and 2.
    d_rows.erase(first, first + rowCount);
}

void fndm_TableImp::makeRowsUnset(int startIndex, int rowCount) {
    FNDS_ASSERT(0 <= startIndex);
    FNDS_ASSERT(0 <= rowCount);
    FNDS_ASSERT(isRowRange(startIndex, rowCount));
    if (!isRowRange(startIndex, rowCount)) return;
    for (int i = startIndex; i < startIndex + rowCount; ++i) {
        // The rows stay in the table and keep their blocks; just their values change.
        fndm_RowDef::makeAllUnset(d_rows[static_cast<std::size_t>(i)]);
    }
}

bool fndm_TableImp::isAnyInColumnSet(int column) const {
    FNDS_ASSERT(0 <= column && column < numColumns());
    if (column < 0 || column >= numColumns()) return false;
    for (void* row : d_rows) {
        const fndm_ElemRef ref = rowDef()->elemRef(row, column);
        if (!ref.d_elemAttr_p->isUnset(ref.d_data_p)) return true;
    }
    return false;
}

// Not the opposite of isAnyInColumnSet: a column with mixed values answers true to both, and a
// table without rows answers false to both.
bool fndm_TableImp::isAnyInColumnUnset(int column) const {
    FNDS_ASSERT(0 <= column && column < numColumns());
    if (column < 0 || column >= numColumns()) return false;
    for (void* row : d_rows) {
        const fndm_ElemRef ref = rowDef()->elemRef(row, column);
        if (ref.d_elemAttr_p->isUnset(ref.d_data_p)) return true;
    }
    return false;
}

bool fndm_TableImp::isAnySet() const {
    return std::any_of(d_rows.begin(), d_rows.end(), [&](const void* row) {
        return fndm_RowDef::isAnySet(row, 0, numColumns());
    });
}

bool fndm_TableImp::isAnyUnset() const {
    return std::any_of(d_rows.begin(), d_rows.end(), [&](const void* row) {
        return fndm_RowDef::isAnyUnset(row, 0, numColumns());
    });
}

// Row order counts, and two tables without rows still differ when their column types do. The types
// are compared before any row is.
bool fndm_TableImp::isEqual(const fndm_TableImp& other) const {
    if (this == &other) return true;
    if (numRows() != other.numRows() || !rowDef()->haveSameTypes(*other.rowDef())) return false;
    for (std::size_t i = 0; i < d_rows.size(); ++i) {
        if (!fndm_RowDef::areEqual(d_rows[i], other.d_rows[i])) return false;
    }
    return true;
}

// The row definition walks the pointer array itself; column and value are handed on without a
// check here.
void fndm_TableImp::copyColumnValue(int column, const void* value) {
    fndm_RowDef::copyColumnValue(d_rows.data(), numRows(), column, value);
}

void fndm_TableImp::assignColumnValue(int column, const void* value) {
    fndm_RowDef::assignColumnValue(d_rows.data(), numRows(), column, value);
}

void fndm_TableImp::makeColumnUnset(int column) {
    fndm_RowDef::makeColumnUnset(d_rows.data(), numRows(), column);
}

std::ostream& fndm_TableImp::print(std::ostream& stream, int level, int spacesPerLevel) const {
    const fndu_Print::Block block = fndu_Print::openBlock(stream, level, spacesPerLevel);
    std::vector<int> types;
    for (int i = 0; i < numColumns(); ++i) types.push_back(columnType(i));
    fndm_ElemType::printList(stream, "Column Types:", types, block.innerLevel, block.innerSpaces);
    for (std::size_t i = 0; i < d_rows.size(); ++i) {
        fndu_Print::indent(stream, block.innerLevel, block.innerSpaces);
        stream << "Row " << i << ": ";
        // The final false leaves out the type names, which the column list above has already
        // given.
        fndm_RowDef::printRow(stream, d_rows[i], -block.innerLevel, block.innerSpaces, false);
    }
    // Unlike a row's, a table's one-line closing is indented like its
    // opening, not set off by a blank.
    fndu_Print::indent(stream, block.level, spacesPerLevel);
    stream << '}';
    // A negative spacesPerLevel asks for one-line output, which gets no newline at its end.
    if (spacesPerLevel >= 0) stream << '\n';
    return stream << std::flush;
}

}  // namespace OstraneLP
