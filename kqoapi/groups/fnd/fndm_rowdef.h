#pragma once

#include <ostream>
#include <vector>

#include "kqoapi/groups/fnd/fndm_elemattr.h"
#include "kqoapi/groups/fnd/fndm_elemref.h"
#include "kqoapi/groups/fnd/fndma_stlallocator.h"

namespace OstraneLP {

// The shape of a row: one entry a column (its descriptor and its byte offset
// in the row's data area) and the end of that area, together with the
// operations on the row blocks of that shape. Offsets follow the descriptors'
// sizes and alignments on this platform. Every end is computed in checked
// 32-bit arithmetic: a layout that would not fit throws bad_alloc before
// anything changes.
//
// A row block starts with the pointer to its definition; column i lives at
// block + ROW_HEADER_SIZE + offset(i). Operations that may move a block take
// the address of the caller's block pointer. Pointers into a row are valid
// only until the next insertion. Operations that change the columns
// (insertion, removal, compaction) are for a row that owns its definition;
// rows that share one, a table's, only change their values.
class fndm_RowDef {
public:
    struct Entry {
        const fndm_ElemAttr* d_elemAttr;
        int d_offset;
    };
    using DescriptorTable = const fndm_ElemAttr* const*;

    // A row block starts with the pointer to its definition; element data
    // follow at this offset, aligned for every element type.
    static constexpr int ROW_HEADER_SIZE = 8;
    // The only allocation-mode bit a definition keeps: values live in an arena
    // that is released wholesale, so removing all elements and compacting
    // leave them undestroyed and the old block unfreed.
    static constexpr int ARENA_FLAG = 2;

    explicit fndm_RowDef(int flags = 0, fndma_Allocator* allocator = nullptr);
    // Columns of those types, laid out by alignment.
    fndm_RowDef(const int* typeIndexes, int count, DescriptorTable descriptorTable, int flags,
                fndma_Allocator* allocator = nullptr);
    // All columns of other, laid out by alignment.
    fndm_RowDef(const fndm_RowDef& other, int flags, fndma_Allocator* allocator = nullptr);
    // Columns start.. start + count - 1 of other at their offsets in other, with
    // other's end: the shape of a scratch copy of part of one of other's rows.
    fndm_RowDef(const fndm_RowDef& other, int start, int count, int flags,
                fndma_Allocator* allocator = nullptr);
    // Rows point at their definition: it neither copies nor moves.
    fndm_RowDef(const fndm_RowDef&) = delete;
    fndm_RowDef& operator=(const fndm_RowDef&) = delete;

    // Places one entry per type, descriptorTable[typeIndexes[i]], at the end
    // of the data area; returns count.
    int appendEntries(const int* typeIndexes, int count, DescriptorTable descriptorTable);
    // The new entries take positions position.. in the map, but their data
    // are placed at the end of the data area whatever their position.
    int insertEntries(int position, const int* typeIndexes, int count,
                      DescriptorTable descriptorTable);
    int insertEntriesFrom(int position, const fndm_RowDef& other, int otherPosition, int count);
    void resetEntries(const int* typeIndexes, int count, DescriptorTable descriptorTable);
    // The compact layout: greater alignments first, within one alignment the
    // highest column first.
    void layoutByAlignment();

    int sizeAfterAppending(const int* typeIndexes, int count,
                           DescriptorTable descriptorTable) const;
    int sizeAfterAppendingFrom(const fndm_RowDef& other, int otherPosition, int count) const;
    void recomputeEnd();

    bool haveSameTypes(const fndm_RowDef& other) const;
    std::ostream& print(std::ostream& stream, int level, int spacesPerLevel) const;

    // Column i of the row block row.
    fndm_ElemRef elemRef(void* row, int i) const;
    const Entry& columnEntry(int i) const;
    const Entry* entryAddress(int i) const { return &columnEntry(i); }
    int length() const { return static_cast<int>(d_offsetMap.size()); }
    int numEntries() const { return length(); }
    int totalSize() const { return d_totalSize; }
    int flags() const { return d_flags; }
    fndma_Allocator* allocator() const { return d_allocator_p; }
    int rowBlockSize() const { return d_rowBlockSize; }

    // offset rounded up to alignment (1, 2, 4 or 8).
    static int alignUp(int offset, int alignment);
    // The block size for a data area ending at end: end + 8 rounded up to 8.
    static int blockSizeFor(int end);

    // ---- Row blocks of this definition.
    // A block of rowBlockSize() bytes: stores this definition in the header and
    // builds every column unset. Columns built before a failure are destroyed.
    void constructRow(void* block);
    // Column i a copy of column srcStart + i of srcRow, which must have those
    // types; bound to this definition's allocator.
    void constructRowCopy(void* block, const void* srcRow, int srcStart);
    // A new block from this definition's allocator, unset or a copy; the block
    // is returned to the allocator if construction fails.
    void* createRow();
    void* createRow(const void* srcRow, int srcStart);

    // ---- Operations on a row, whose definition is in its header.
    static fndm_RowDef* rowDef(const void* row);
    static void destroyRowElements(void* row);
    // Destroys the values and returns the block to the definition's allocator.
    static void destroyRow(void* row);
    // Makes the block hold a data area ending at newEnd, doubling the block
    // size as needed; the values move bytewise.
    static void ensureBlockSize(void** row, int newEnd);
    // Lays the columns out by alignment in a new block; the definition stays
    // at its address. Only for a row that does not share its definition.
    static void compactRow(void** row);

    // Each insertion places its columns at the aligned end of the data area
    // and their entries at dstIndex..; it returns the number inserted (0, with
    // nothing changed, when refused) or the new element's address.
    static int insertElements(void** row, int dstIndex, const int* typeIndexes, int count,
                              DescriptorTable descriptorTable);
    // srcRow may be the row itself.
    static int insertElementsFromRow(void** row, int dstIndex, const void* srcRow, int srcIndex,
                                     int count);
    // Raw storage for a value the caller moves in bytewise.
    static void* insertUnconstructedElement(void** row, int index, const fndm_ElemAttr* attr);
    // srcValue may lie in the row itself.
    static void* insertElementCopy(void** row, int index, const void* srcValue,
                                   const fndm_ElemAttr* attr);
    static void* insertUnsetElement(void** row, int index, const fndm_ElemAttr* attr);
    // Overlapping ranges of one row are copied as they were before the call.
    static void replaceElements(void* dstRow, int dstIndex, const void* srcRow, int srcIndex,
                                int count);
    // Removal leaves a hole: the other columns keep their offsets.
    static void removeElement(void* row, int index);
    static void removeElements(void* row, int startIndex, int count);
    static void removeAllElements(void* row);

    static void makeAllUnset(void* row);
    static void makeUnset(void* row, int startIndex, int count);
    static bool isAnySet(const void* row, int startIndex, int count);
    static bool isAnyUnset(const void* row, int startIndex, int count);
    static bool isEmpty(const void* row);
    // Same column types and equal values.
    static bool areEqual(const void* lhs, const void* rhs);
    static std::ostream& printRow(std::ostream& stream, const void* row, int level,
                                  int spacesPerLevel, bool withTypes);

    // ---- Column c of numRows rows sharing one definition (a table's).
    // A plain value is copied bytewise; one that owns memory is assigned.
    static void copyColumnValue(void* const* rows, int numRows, int column, const void* value);
    // Assigned to the first row, then from the first row to the others.
    static void assignColumnValue(void* const* rows, int numRows, int column, const void* value);
    static void makeColumnUnset(void* const* rows, int numRows, int column);

private:
    // The descriptors of the new entries, checked.
    std::vector<const fndm_ElemAttr*> descriptorsOf(const int* typeIndexes, int count,
                                                    DescriptorTable descriptorTable) const;
    std::vector<const fndm_ElemAttr*> descriptorsOf(const fndm_RowDef& other, int otherPosition,
                                                    int count) const;
    int insertPlaced(int position, const std::vector<const fndm_ElemAttr*>& descriptors);
    static int endAfterPlacing(int end, const std::vector<const fndm_ElemAttr*>& descriptors);
    // Capacity for newLength entries by the growth rule of the library's
    // growable arrays: the capacity (1 when 0) doubled until it holds them.
    void reserveEntries(int newLength);
    // The entry of attr at the aligned end; the end moves past it. The map
    // must have room: nothing here allocates.
    Entry placeAtEnd(const fndm_ElemAttr* attr);
    void insertReservedEntry(int position, const Entry& entry);
    // Whether rows can hold values of attr: every operation is present (the
    // descriptors of ROW and CHOICE_ARRAY_ITEM cannot build a value).
    static bool canHold(const fndm_ElemAttr* attr);
    // A construction whose precondition the assertion handler let pass goes no
    // further: the block would be left half built.
    [[noreturn]] static void refuse(const char* text);
    void storeHeader(void* block);
    void destroyValues(void* row, int start, int count) const;
    void* valueAddress(void* row, int i) const;
    const void* valueAddress(const void* row, int i) const;
    bool isRange(int start, int count) const;
    // Room for one more value of attr in *row: checks, reserves the entry and
    // grows the block. Returns false when refused.
    static bool makeRoomForOne(void** row, int index, const fndm_ElemAttr* attr);
    // Destroys and erases the entries position.. position + count - 1 and
    // restores the end (undoing a partial insertion).
    void undoInsertion(void* row, int position, int count, int oldEnd);

    std::vector<Entry, fndma_StlAllocator<Entry>> d_offsetMap;
    int d_totalSize = 0;
    int d_flags;
    fndma_Allocator* d_allocator_p;
    int d_rowBlockSize;
};

}  // namespace OstraneLP
