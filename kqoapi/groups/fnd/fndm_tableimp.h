#pragma once

#include <ostream>
#include <vector>

#include "kqoapi/groups/fnd/fndm_aggregateimp.h"
#include "kqoapi/groups/fnd/fndm_elemref.h"
#include "kqoapi/groups/fnd/fndma_pool.h"
#include "kqoapi/groups/fnd/fndma_stlallocator.h"

namespace OstraneLP {

// A table: rows that all share the aggregate's definition (the columns). Row
// blocks are objects of a pool sized to the definition's block size; the
// columns change only by replacing the whole table, so rows never grow.
//
// Index and count preconditions go through the assertion handler; an
// operation the handler lets pass is refused with nothing changed (null or
// false). Insertions, replacements, assignment, reset and removeAll build
// everything before they change the table, so a failed allocation leaves it
// as it was; making values unset and the column-wide changes go value by
// value, so a failure there leaves each value whole, old or new. The object
// relocates by its bytes (the TABLE descriptor moves it that way).
class fndm_TableImp : public fndm_AggregateImp {
public:
    using DescriptorTable = fndm_RowDef::DescriptorTable;

    // No columns, no rows. A null allocator means the default allocator; the
    // initial memory is reserved in a private allocator (4 bytes without it).
    explicit fndm_TableImp(int mode = DIRECT, fndma_Allocator* allocator = nullptr);
    fndm_TableImp(int mode, int initialMemory, fndma_Allocator* allocator);
    // Columns descriptorTable[types[i]] laid out by alignment, no rows.
    fndm_TableImp(const int* types, int count, DescriptorTable descriptorTable, int mode,
                  fndma_Allocator* allocator = nullptr);
    fndm_TableImp(const int* types, int count, DescriptorTable descriptorTable, int mode,
                  int initialMemory, fndma_Allocator* allocator);
    // The columns of rowDef, no rows.
    fndm_TableImp(const fndm_RowDef& rowDef, int mode, fndma_Allocator* allocator = nullptr);
    fndm_TableImp(const fndm_RowDef& rowDef, int mode, int initialMemory,
                  fndma_Allocator* allocator);
    // A copy of other's columns and rows in the given mode.
    fndm_TableImp(const fndm_TableImp& other, int mode = DIRECT,
                  fndma_Allocator* allocator = nullptr);
    fndm_TableImp(const fndm_TableImp& other, int mode, int initialMemory,
                  fndma_Allocator* allocator);
    // Values are destroyed one by one only in mode DIRECT; the rest goes with
    // the pool and the internal allocator.
    ~fndm_TableImp();

    // Keeps this table's mode and original allocator; other may be a value
    // inside this table.
    fndm_TableImp& operator=(const fndm_TableImp& other);
    // Replaces the whole table by an empty one with those columns.
    void reset(const int* types, int count, DescriptorTable descriptorTable);
    // Replaces the whole table by one with no columns and no rows.
    void removeAll();

    int numRows() const { return static_cast<int>(d_rows.size()); }
    int numColumns() const { return rowDef()->length(); }
    // The type of column (0 <= column < numColumns()); VOID when refused.
    int columnType(int column) const;
    // The row block of row (0 <= row < numRows()); null when refused.
    void* row(int row) const;
    fndm_ElemRef elemRef(int row, int column) const;

    // rowCount rows of unset values at dstIndex.
    void insertNullRows(int dstIndex, int rowCount);
    // A copy of the row block srcRow, which must have this table's column
    // types and may be one of this table's rows; returns the new row.
    void* insertRow(int dstIndex, const void* srcRow);
    // Copies of rowCount rows of srcTable from srcIndex, which may be this
    // table: the copies are made before any is inserted.
    void insertRows(int dstIndex, const fndm_TableImp& srcTable, int srcIndex, int rowCount);
    // The row at dstIndex becomes a copy of srcRow (which may be any row of
    // this table, that one included); the old row is destroyed.
    void replaceRow(int dstIndex, const void* srcRow);
    void replaceRows(int dstIndex, const fndm_TableImp& srcTable, int srcIndex, int rowCount);
    // Destroys the values of those rows (in every mode) and drops them.
    void removeRows(int startIndex, int rowCount);
    void makeRowsUnset(int startIndex, int rowCount);

    bool isAnyInColumnSet(int column) const;
    bool isAnyInColumnUnset(int column) const;
    bool isAnySet() const;
    bool isAnyUnset() const;
    // Same row count, same column types and equal rows.
    bool isEqual(const fndm_TableImp& other) const;

    // Column-wide changes on every row: a plain value copied bytewise, or
    // assigned to the first row and from it to the others; or made unset.
    void copyColumnValue(int column, const void* value);
    void assignColumnValue(int column, const void* value);
    void makeColumnUnset(int column);

    // "Column Types: [" and the type names, then "Row i: " and each row
    // without type names.
    std::ostream& print(std::ostream& stream, int level, int spacesPerLevel) const;

private:
    using Rows = std::vector<void*, fndma_StlAllocator<void*>>;

    bool isRowRange(int start, int count) const;
    bool hasColumnTypesOf(const void* srcRow) const;
    // Builds count rows with build(block, i) and appends them after the
    // existing rows; if one fails, the others are destroyed, their blocks go
    // back to the pool and the table is as it was.
    template <class BUILD>
    void appendBuiltRows(int count, const BUILD& build);
    // Moves the count rows last appended to dstIndex.
    void moveAppendedRows(int dstIndex, int count);
    void destroyRowBlock(void* row);
    // Destroys the values of every row when the mode says values go one by
    // one.
    void destroyRowsForMode();
    void copyRowsOf(const fndm_TableImp& other);

    fndma_Pool d_rowPool;
    Rows d_rows;
};

}  // namespace OstraneLP
