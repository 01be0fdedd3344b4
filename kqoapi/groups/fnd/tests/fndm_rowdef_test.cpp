/*
 * Pins down how a row definition gives columns their byte offsets and keeps the total size of the
 * data area. Two placement rules are exercised: resetEntries lays a whole set out compactly by
 * alignment, while appending and inserting put new columns behind the data already placed. Most
 * expected offsets are literal; a sweep over the element types computes them from the attribute
 * table. The last tests require that refused or overflowing requests leave the definition as it
 * was.
 */
#include "kqoapi/groups/fnd/fndm_rowdef.h"

#include <gtest/gtest.h>

#include <climits>
#include <new>
#include <sstream>
#include <vector>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_logicerror.h"

namespace OstraneLP {
namespace {

using T = fndm_ElemType;

// Offsets come back in column order, not in order of placement, so element i of an expected vector
// belongs to column i.
std::vector<int> rowdefOffsetsOf(const fndm_RowDef& def) {
    std::vector<int> offsets;
    for (int i = 0; i < def.length(); ++i) offsets.push_back(def.columnEntry(i).d_offset);
    return offsets;
}

// Every entry aligned, inside the data area and overlapping no other.
void expectSoundLayout(const fndm_RowDef& def) {
    for (int i = 0; i < def.length(); ++i) {
        const fndm_RowDef::Entry& a = def.columnEntry(i);
        EXPECT_EQ(a.d_offset % a.d_elemAttr->d_alignment, 0) << "column " << i;
        EXPECT_LE(a.d_offset + a.d_elemAttr->d_size, def.totalSize()) << "column " << i;
        for (int j = i + 1; j < def.length(); ++j) {
            const fndm_RowDef::Entry& b = def.columnEntry(j);
            const bool apart = a.d_offset + a.d_elemAttr->d_size <= b.d_offset ||
                               b.d_offset + b.d_elemAttr->d_size <= a.d_offset;
            // Touching ranges count as apart, and an entry of size zero occupies no byte, so it
            // may share its offset with a neighbour.
            EXPECT_TRUE(apart || a.d_elemAttr->d_size == 0 || b.d_elemAttr->d_size == 0)
                << i << " and " << j;
        }
    }
}

// DOUBLE takes 0 to 7 and INT 8 to 11; of the two CHARs, column 3 comes before column 0, giving 12
// and 13. The total of 14 has no padding at its end.
TEST(fndm_RowDef, LayoutByAlignmentPutsWiderFirstAndHigherColumnsFirstWithinAClass) {
    const int types[] = {T::CHAR, T::DOUBLE, T::INT, T::CHAR};
    fndm_RowDef def;
    def.resetEntries(types, 4, fndm_ElemAttr::lookupTable());
    EXPECT_EQ(rowdefOffsetsOf(def), (std::vector<int>{13, 0, 8, 12}));
    EXPECT_EQ(def.totalSize(), 14);
}

TEST(fndm_RowDef, AppendingPlacesAtTheAlignedEnd) {
    const int types[] = {T::CHAR, T::DOUBLE};
    fndm_RowDef def;
    // sizeAfterAppending only computes: the definition stays empty. CHAR ends at 1, which rounds
    // up to 8 for DOUBLE, so the size is 8 + 8 = 16.
    EXPECT_EQ(def.sizeAfterAppending(types, 2, fndm_ElemAttr::lookupTable()), 16);
    EXPECT_EQ(def.length(), 0);
    EXPECT_EQ(def.appendEntries(types, 2, fndm_ElemAttr::lookupTable()), 2);
    EXPECT_EQ(rowdefOffsetsOf(def), (std::vector<int>{0, 8}));
    EXPECT_EQ(def.totalSize(), 16);
}

// Every type that has a size, appended after one CHAR (an odd end) and laid
// out compactly among all others: the offsets follow this platform's
// alignments, whatever they are.
TEST(fndm_RowDef, EveryTypeIsAlignedAfterAnOddEnd) {
    std::vector<int> all;
    for (int type = -T::NUM_PSEUDO_TYPES; type < T::NUM_TYPES; ++type) {
        SCOPED_TRACE(type);
        const int types[] = {T::CHAR, type};
        fndm_RowDef def;
        def.appendEntries(types, 2, fndm_ElemAttr::lookupTable());
        const fndm_ElemAttr* attr = fndm_ElemAttr::lookupTable()[type];
        // Rounds the end of the CHAR, 1, up to the alignment: for 8 it is (1 + 7) / 8 * 8 = 8, for
        // 1 it stays 1.
        const int expected = (1 + attr->d_alignment - 1) / attr->d_alignment * attr->d_alignment;
        EXPECT_EQ(def.columnEntry(1).d_offset, expected);
        EXPECT_EQ(def.totalSize(), expected + attr->d_size);
        expectSoundLayout(def);
        all.push_back(type);
    }
    fndm_RowDef compact;
    compact.resetEntries(all.data(), static_cast<int>(all.size()), fndm_ElemAttr::lookupTable());
    expectSoundLayout(compact);
    int sum = 0;
    for (int i = 0; i < compact.length(); ++i) sum += compact.columnEntry(i).d_elemAttr->d_size;
    EXPECT_EQ(compact.totalSize(), sum);  // the compact layout leaves no holes
}

TEST(fndm_RowDef, InsertedColumnsLieAfterExistingData) {
    const int first[] = {T::INT, T::SHORT};
    const int inserted[] = {T::DOUBLE, T::CHAR};
    fndm_RowDef def;
    def.appendEntries(first, 2, fndm_ElemAttr::lookupTable());
    EXPECT_EQ(def.insertEntries(0, inserted, 2, fndm_ElemAttr::lookupTable()), 2);
    // INT and SHORT keep offsets 0 and 4 although their indexes move to 2 and 3. The old end, 6,
    // rounds up to 8 for DOUBLE, and CHAR follows at 16.
    EXPECT_EQ(rowdefOffsetsOf(def), (std::vector<int>{8, 16, 0, 4}));
    EXPECT_EQ(def.columnEntry(0).d_elemAttr->d_elemEnum, T::DOUBLE);
    EXPECT_EQ(def.columnEntry(3).d_elemAttr->d_elemEnum, T::SHORT);
    EXPECT_EQ(def.totalSize(), 17);

    fndm_RowDef other;
    EXPECT_EQ(other.sizeAfterAppendingFrom(def, 0, 2), 9);
    // Takes two columns starting at column 1 of def. Their offsets are worked out afresh: CHAR
    // moves from 16 to 0 and INT from 0 to 4.
    EXPECT_EQ(other.insertEntriesFrom(0, def, 1, 2), 2);  // CHAR, INT
    EXPECT_EQ(rowdefOffsetsOf(other), (std::vector<int>{0, 4}));
    EXPECT_EQ(other.totalSize(), 8);
    EXPECT_FALSE(other.haveSameTypes(def));
    fndm_RowDef same;
    // Offsets play no part in haveSameTypes: DOUBLE lies at 8 in def but at 0 here.
    same.insertEntriesFrom(0, def, 0, 4);
    EXPECT_TRUE(same.haveSameTypes(def));
}

TEST(fndm_RowDef, RecomputeEndReachesTheFurthestEntry) {
    const int types[] = {T::INT, T::VOID};
    fndm_RowDef def;
    def.appendEntries(types, 2, fndm_ElemAttr::lookupTable());
    def.recomputeEnd();
    EXPECT_EQ(def.totalSize(), 4);
    fndm_RowDef empty;
    empty.recomputeEnd();
    EXPECT_EQ(empty.totalSize(), 0);
}

TEST(fndm_RowDef, ElemRefAddressesTheDataAfterTheHeader) {
    const int types[] = {T::CHAR, T::INT64};
    fndm_RowDef def;
    def.appendEntries(types, 2, fndm_ElemAttr::lookupTable());
    alignas(8) char block[32];
    const fndm_ElemRef ref = def.elemRef(block, 1);
    // 8 bytes of header plus the offset 8 of column 1.
    EXPECT_EQ(static_cast<char*>(ref.d_data_p), block + 8 + 8);
    EXPECT_EQ(ref.d_elemAttr_p->d_elemEnum, T::INT64);
}

TEST(fndm_RowDef, PrintListsTypeAndOffsetPerColumn) {
    const int types[] = {T::CHAR, T::INT};
    fndm_RowDef def;
    def.appendEntries(types, 2, fndm_ElemAttr::lookupTable());
    std::ostringstream nested;
    def.print(nested, 1, 2);
    EXPECT_EQ(nested.str(), "  {\n    CHAR 0\n    INT 4\n  }\n");
    std::ostringstream negative;
    // A negative level drops the indentation of the first line only; the rest is printed as for
    // level 1.
    def.print(negative, -1, 2);
    EXPECT_EQ(negative.str(), "{\n    CHAR 0\n    INT 4\n  }\n");
}

TEST(fndm_RowDef, BadArgumentsAreReportedAndChangeNothing) {
    // Turns a failed assertion into an exception, so that the definition can be examined after the
    // refusals.
    fnds_AssertHandlerGuard guard(&fnds_Assert::failThrow);
    fndm_RowDef def;
    // INT is valid and comes first, yet the length must stay 0: one bad type refuses the whole
    // list.
    const int bad[] = {T::INT, 32};
    EXPECT_THROW(def.appendEntries(bad, 2, fndm_ElemAttr::lookupTable()), fnds_LogicError);
    const int good[] = {T::INT};
    EXPECT_THROW(def.insertEntries(2, good, 1, fndm_ElemAttr::lookupTable()), fnds_LogicError);
    EXPECT_THROW(def.appendEntries(good, -1, fndm_ElemAttr::lookupTable()), fnds_LogicError);
    EXPECT_THROW(def.insertEntriesFrom(0, def, 0, 1), fnds_LogicError);
    EXPECT_EQ(def.length(), 0);
    EXPECT_EQ(def.totalSize(), 0);
}

TEST(fndm_RowDef, ADataAreaPastIntMaxIsABadAllocNotAWrappedOffset) {
    fndm_ElemAttr huge = *fndm_ElemAttr::lookupTable()[T::CHAR];
    huge.d_size = INT_MAX - 2;
    const fndm_ElemAttr* table[T::NUM_TYPES] = {};
    table[T::CHAR] = &huge;
    table[T::INT] = fndm_ElemAttr::lookupTable()[T::INT];
    const int types[] = {T::CHAR, T::INT};
    fndm_RowDef def;
    def.appendEntries(types, 1, table);
    // INT_MAX - 2 rounded up to a multiple of 4 is already INT_MAX + 1, so the offset cannot be
    // represented even before the size is added.
    EXPECT_THROW(def.appendEntries(types + 1, 1, table), std::bad_alloc);
    EXPECT_THROW(def.sizeAfterAppending(types + 1, 1, table), std::bad_alloc);
    EXPECT_EQ(def.length(), 1);
    EXPECT_EQ(def.totalSize(), INT_MAX - 2);
}

}  // namespace
}  // namespace OstraneLP
