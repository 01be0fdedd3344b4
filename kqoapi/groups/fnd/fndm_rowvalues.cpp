/*
 * Reads, compares, prints and resets the values of existing rows without changing their columns.
 * Each method finds the fndm_RowDef of a row, checks the range, and lets the descriptor of each
 * column work on the address that the offset map gives. The three column methods run down one
 * column of many rows and take the definition from rows[0] alone, so all rows passed together must
 * share that layout. Null rows and bad ranges end a call early, with false where a range query has
 * to answer.
 */
#include <cstring>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_rowdef.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {
namespace {

// Values that own nothing outside their bytes; anything else shared bytewise
// between rows would be freed once per row.
bool isPlainValue(const fndm_ElemAttr* attr) {
    // STRING counts as a scalar type but is excluded here, so it goes through assign like the
    // non-scalar types, while an INT is copied as bytes.
    return fndm_ElemType::isScalarType(attr->d_elemEnum) &&
           attr->d_elemEnum != fndm_ElemType::STRING;
}

}  // namespace

void fndm_RowDef::makeAllUnset(void* row) {
    FNDS_ASSERT(row);
    if (row == nullptr) return;
    makeUnset(row, 0, rowDef(row)->length());
}

// The slots stay constructed: each value is set to the unset state of its type, and columns and
// offsets do not change.
void fndm_RowDef::makeUnset(void* row, int startIndex, int numElements) {
    FNDS_ASSERT(row);
    if (row == nullptr) return;
    const fndm_RowDef* def = rowDef(row);
    FNDS_ASSERT(startIndex >= 0);
    FNDS_ASSERT(numElements >= 0);
    FNDS_ASSERT(def->isRange(startIndex, numElements));
    if (!def->isRange(startIndex, numElements)) return;
    for (int i = startIndex; i < startIndex + numElements; ++i) {
        def->d_offsetMap[i].d_elemAttr->makeUnset(def->valueAddress(row, i));
    }
}

// An empty range gives false here and in isAnyUnset too, so neither result is the negation of the
// other. A VOID column never counts as set.
bool fndm_RowDef::isAnySet(const void* row, int startIndex, int numElements) {
    FNDS_ASSERT(row);
    if (row == nullptr) return false;
    const fndm_RowDef* def = rowDef(row);
    FNDS_ASSERT(def->isRange(startIndex, numElements));
    if (!def->isRange(startIndex, numElements)) return false;
    for (int i = startIndex; i < startIndex + numElements; ++i) {
        if (!def->d_offsetMap[i].d_elemAttr->isUnset(def->valueAddress(row, i))) return true;
    }
    return false;
}

bool fndm_RowDef::isAnyUnset(const void* row, int startIndex, int numElements) {
    FNDS_ASSERT(row);
    if (row == nullptr) return false;
    const fndm_RowDef* def = rowDef(row);
    FNDS_ASSERT(startIndex >= 0);
    FNDS_ASSERT(numElements >= 0);
    FNDS_ASSERT(def->isRange(startIndex, numElements));
    if (!def->isRange(startIndex, numElements)) return false;
    for (int i = startIndex; i < startIndex + numElements; ++i) {
        if (def->d_offsetMap[i].d_elemAttr->isUnset(def->valueAddress(row, i))) return true;
    }
    return false;
}

// A null row counts as empty, unlike in the range queries, which answer false for null.
bool fndm_RowDef::isEmpty(const void* row) {
    FNDS_ASSERT(row);
    return row == nullptr || rowDef(row)->length() == 0;
}

bool fndm_RowDef::areEqual(const void* lhs, const void* rhs) {
    FNDS_ASSERT(lhs && rhs);
    // Identical pointers are equal without a look at the values.
    if (lhs == rhs) return true;
    if (lhs == nullptr || rhs == nullptr) return false;
    const fndm_RowDef* lhsDef = rowDef(lhs);
    const fndm_RowDef* rhsDef = rowDef(rhs);
    // This has to come first: the loop uses the length and the descriptors of lhs for both rows.
    if (!lhsDef->haveSameTypes(*rhsDef)) return false;
    for (int i = 0; i < lhsDef->length(); ++i) {
        const Entry& lhsEntry = lhsDef->d_offsetMap[i];
        // Each side uses its own offsets, so rows whose values lie in a different byte order, as
        // after insertions in the middle, can still be equal.
        if (!lhsEntry.d_elemAttr->areEqual(lhsDef->valueAddress(lhs, i),
                                           rhsDef->valueAddress(rhs, i))) {
            return false;
        }
    }
    return true;
}

std::ostream& fndm_RowDef::printRow(std::ostream& stream, const void* row, int level,
                                    int spacesPerLevel, bool withTypes) {
    FNDS_ASSERT(row);
    if (row == nullptr) return stream;
    const fndm_RowDef* def = rowDef(row);
    const fndu_Print::Block block = fndu_Print::openBlock(stream, level, spacesPerLevel);
    for (int i = 0; i < def->length(); ++i) {
        const fndm_ElemAttr* attr = def->d_offsetMap[i].d_elemAttr;
        fndu_Print::indent(stream, block.innerLevel, block.innerSpaces);
        if (withTypes) stream << fndm_ElemType::name(attr->d_elemEnum) << ' ';
        // The line was indented above, before the optional type name. The negated level asks the
        // value not to indent its first line again, while nested lines still get their depth.
        attr->print(def->valueAddress(row, i), stream, -block.innerLevel, block.innerSpaces);
    }
    return fndu_Print::closeBlock(stream, block);
}

void fndm_RowDef::copyColumnValue(void* const* rows, int numRows, int column, const void* value) {
    FNDS_ASSERT(numRows == 0 || (rows && value));
    if (numRows <= 0 || rows == nullptr || value == nullptr) return;
    const fndm_RowDef* def = rowDef(rows[0]);
    FNDS_ASSERT(column >= 0 && column < def->length());
    if (column < 0 || column >= def->length()) return;
    const fndm_ElemAttr* attr = def->d_offsetMap[column].d_elemAttr;
    for (int r = 0; r < numRows; ++r) {
        void* slot = def->valueAddress(rows[r], column);
        if (isPlainValue(attr)) {
            // memmove rather than memcpy, because value may itself be the slot of one of these
            // rows, and memcpy does not allow overlap.
            std::memmove(slot, value, static_cast<std::size_t>(attr->d_size));
        } else {
            attr->assign(slot, value);
        }
    }
}

void fndm_RowDef::assignColumnValue(void* const* rows, int numRows, int column, const void* value) {
    FNDS_ASSERT(numRows == 0 || (rows && value));
    if (numRows <= 0 || rows == nullptr || value == nullptr) return;
    const fndm_RowDef* def = rowDef(rows[0]);
    FNDS_ASSERT(column >= 0 && column < def->length());
    if (column < 0 || column >= def->length()) return;
    const fndm_ElemAttr* attr = def->d_offsetMap[column].d_elemAttr;
    void* first = def->valueAddress(rows[0], column);
    attr->assign(first, value);
    // The caller's value is read once, for row 0; the other rows are assigned from the slot of row
    // 0. With three rows, rows 1 and 2 both copy from it.
    for (int r = 1; r < numRows; ++r) attr->assign(def->valueAddress(rows[r], column), first);
}

void fndm_RowDef::makeColumnUnset(void* const* rows, int numRows, int column) {
    FNDS_ASSERT(numRows == 0 || rows);
    if (numRows <= 0 || rows == nullptr) return;
    const fndm_RowDef* def = rowDef(rows[0]);
    FNDS_ASSERT(column >= 0 && column < def->length());
    if (column < 0 || column >= def->length()) return;
    const fndm_ElemAttr* attr = def->d_offsetMap[column].d_elemAttr;
    for (int r = 0; r < numRows; ++r) attr->makeUnset(def->valueAddress(rows[r], column));
}

}  // namespace OstraneLP
