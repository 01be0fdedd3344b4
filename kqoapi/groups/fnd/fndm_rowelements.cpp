/*
 * Inserts, replaces and removes columns of a row, a memory block whose values are found through
 * the offset map of its fndm_RowDef. A new value goes after the current end, d_totalSize, whatever
 * its column index, so map order and byte order can differ. Insertions reserve map entries and
 * block space first, then place the value; growing or compacting may move the block, so the
 * methods take void** and read *row_pp again afterwards. Removing single columns or ranges drops
 * their map entries but leaves the end where it was, while removeAllElements sets it back to zero.
 */
#include <cstdint>
#include <functional>

#include "kqoapi/groups/fnd/fndm_rowdef.h"
#include "kqoapi/groups/fnd/fndma_deallocatorguard.h"
#include "kqoapi/groups/fnd/fndma_sizearith.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {
namespace {

// A block larger than this for its column count is compacted before a copy
// is inserted.
constexpr std::int64_t SPARSE_BYTES_PER_COLUMN = 128;

// The range is half open: a block at 1000 with size 64 covers 1000 to 1063. std::less is used
// because it orders pointers into unrelated blocks, for which the built-in < gives no specified
// result.
bool liesIn(const void* address, const void* block, int size) {
    const auto* begin = static_cast<const char*>(block);
    const auto* p = static_cast<const char*>(address);
    return !std::less<const char*>()(p, begin) && std::less<const char*>()(p, begin + size);
}

// Turns a null result of the allocator into an exception, so callers can use the block without a
// check of their own.
void* allocateOrThrow(fndma_Allocator* allocator, int size) {
    void* block = allocator->allocate(size);
    if (block == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
    return block;
}

}  // namespace

// Takes back the first count columns of an insertion that failed partway. The values are destroyed
// while their map entries still exist, since the entries hold their offsets; resetting the end
// also gives back the space of a value that was placed but never entered in the map.
void fndm_RowDef::undoInsertion(void* row, int position, int count, int oldEnd) {
    destroyValues(row, position, count);
    d_offsetMap.erase(d_offsetMap.begin() + position, d_offsetMap.begin() + position + count);
    d_totalSize = oldEnd;
}

bool fndm_RowDef::makeRoomForOne(void** row_pp, int index, const fndm_ElemAttr* attr) {
    FNDS_ASSERT(row_pp && *row_pp);
    if (row_pp == nullptr || *row_pp == nullptr) return false;
    fndm_RowDef* def = rowDef(*row_pp);
    FNDS_ASSERT(index >= 0 && index <= def->length());
    FNDS_ASSERT(canHold(attr));
    if (index < 0 || index > def->length() || !canHold(attr)) return false;
    // With the end at 13, an alignment of 8 and a size of 8, the value starts at 16 and the new
    // end is 24. The sum goes through fndma_SizeArith, as does the entry count.
    const int newEnd =
        fndma_SizeArith::add(alignUp(def->d_totalSize, attr->d_alignment), attr->d_size);
    // Both reservations come before any value is placed, so a failure here leaves the row's
    // columns as they were. The later insertReservedEntry relies on the entry reserved here.
    def->reserveEntries(fndma_SizeArith::add(def->length(), 1));
    ensureBlockSize(row_pp, newEnd);
    return true;
}

int fndm_RowDef::insertElements(void** row_pp, int dstIndex, const int* typeIndexes, int count,
                                DescriptorTable descriptorTable) {
    FNDS_ASSERT(row_pp && *row_pp);
    if (row_pp == nullptr || *row_pp == nullptr) return 0;
    fndm_RowDef* def = rowDef(*row_pp);
    FNDS_ASSERT(dstIndex >= 0 && dstIndex <= def->length());
    if (dstIndex < 0 || dstIndex > def->length()) return 0;
    const std::vector<const fndm_ElemAttr*> descriptors =
        def->descriptorsOf(typeIndexes, count, descriptorTable);
    // A descriptor list of another length means the type indexes did not all resolve; nothing has
    // been changed yet, so the row stays as it was.
    if (static_cast<int>(descriptors.size()) != count) return 0;
    for (const fndm_ElemAttr* attr : descriptors) {
        FNDS_ASSERT(canHold(attr));
        if (!canHold(attr)) return 0;
    }
    const int newEnd = endAfterPlacing(def->d_totalSize, descriptors);
    def->reserveEntries(fndma_SizeArith::add(def->length(), count));
    ensureBlockSize(row_pp, newEnd);
    // Read only now, because ensureBlockSize may have replaced the block.
    void* row = *row_pp;
    const int oldEnd = def->d_totalSize;
    for (int i = 0; i < count; ++i) {
        const Entry entry = def->placeAtEnd(descriptors[i]);
        try {
            entry.d_elemAttr->unsetConstruct(
                static_cast<char*>(row) + ROW_HEADER_SIZE + entry.d_offset, def->d_flags,
                def->d_allocator_p);
        } catch (...) {
            // Exactly i columns are in the map at this point. The one whose construction failed is
            // not, so it must not be destroyed; only its space is taken back.
            def->undoInsertion(row, dstIndex, i, oldEnd);
            throw;
        }
        def->insertReservedEntry(dstIndex + i, entry);
    }
    return count;
}

int fndm_RowDef::insertElementsFromRow(void** row_pp, int dstIndex, const void* srcRow,
                                       int srcIndex, int count) {
    FNDS_ASSERT(row_pp && *row_pp && srcRow);
    if (row_pp == nullptr || *row_pp == nullptr || srcRow == nullptr) return 0;
    fndm_RowDef* def = rowDef(*row_pp);
    const fndm_RowDef* src = rowDef(srcRow);
    FNDS_ASSERT(dstIndex >= 0 && dstIndex <= def->length());
    FNDS_ASSERT(src->isRange(srcIndex, count));
    if (dstIndex < 0 || dstIndex > def->length() || !src->isRange(srcIndex, count)) return 0;
    if (count == 0) return 0;
    // The copies are taken before the destination grows, so the source may be
    // the destination itself.
    fndm_RowDef scratchDef(*src, srcIndex, count, def->d_flags, def->d_allocator_p);
    // The scratch row holds just the copied range, numbered from 0: source columns 3 and 4 become
    // scratch columns 0 and 1. It uses the destination's flags and allocator, so its values can be
    // moved over.
    void* scratch = scratchDef.createRow(srcRow, srcIndex);
    try {
        def->reserveEntries(fndma_SizeArith::add(def->length(), count));
        ensureBlockSize(row_pp, def->sizeAfterAppendingFrom(scratchDef, 0, count));
    } catch (...) {
        // Nothing has been moved yet, so the scratch row still owns its copies and is destroyed
        // whole.
        destroyRow(scratch);
        throw;
    }
    void* row = *row_pp;
    for (int i = 0; i < count; ++i) {
        const Entry entry = def->placeAtEnd(scratchDef.d_offsetMap[i].d_elemAttr);
        entry.d_elemAttr->move(static_cast<char*>(row) + ROW_HEADER_SIZE + entry.d_offset,
                               scratchDef.valueAddress(scratch, i));
        def->insertReservedEntry(dstIndex + i, entry);
    }
    def->d_allocator_p->deallocate(scratch);  // its values were moved out
    return count;
}

// The returned slot is raw memory, yet the column already counts as part of the row. The caller
// must construct a value there before anything reads, unsets or destroys the column.
void* fndm_RowDef::insertUnconstructedElement(void** row_pp, int index, const fndm_ElemAttr* attr) {
    if (!makeRoomForOne(row_pp, index, attr)) return nullptr;
    fndm_RowDef* def = rowDef(*row_pp);
    def->insertReservedEntry(index, def->placeAtEnd(attr));
    return def->valueAddress(*row_pp, index);
}

void* fndm_RowDef::insertUnsetElement(void** row_pp, int index, const fndm_ElemAttr* attr) {
    if (!makeRoomForOne(row_pp, index, attr)) return nullptr;
    fndm_RowDef* def = rowDef(*row_pp);
    const int oldEnd = def->d_totalSize;
    const Entry entry = def->placeAtEnd(attr);
    // The address is computed from the entry itself, since the map does not list the column until
    // its value has been constructed.
    void* value = static_cast<char*>(*row_pp) + ROW_HEADER_SIZE + entry.d_offset;
    try {
        attr->unsetConstruct(value, def->d_flags, def->d_allocator_p);
    } catch (...) {
        def->d_totalSize = oldEnd;
        throw;
    }
    def->insertReservedEntry(index, entry);
    return value;
}

void* fndm_RowDef::insertElementCopy(void** row_pp, int index, const void* srcValue,
                                     const fndm_ElemAttr* attr) {
    FNDS_ASSERT(row_pp && *row_pp && srcValue);
    if (row_pp == nullptr || *row_pp == nullptr || srcValue == nullptr) return nullptr;
    fndm_RowDef* def = rowDef(*row_pp);
    FNDS_ASSERT(index >= 0 && index <= def->length());
    FNDS_ASSERT(canHold(attr));
    if (index < 0 || index > def->length() || !canHold(attr)) return nullptr;

    // A source inside this row moves with the block when it is compacted or
    // grows: the copy is taken first and moved in once there is room.
    const bool ownValue = liesIn(srcValue, *row_pp, def->d_rowBlockSize);
    void* copy = nullptr;
    if (ownValue) {
        // At least one byte is requested, because a VOID value has size 0.
        copy = allocateOrThrow(def->d_allocator_p, std::max(attr->d_size, 1));
        // The guard covers the time before the copy exists: if copyConstruct throws, only raw
        // storage is freed. After release() the handler further down takes over and destroys the
        // copy as well.
        fndma_DeallocatorGuard storageGuard(copy, def->d_allocator_p);
        attr->copyConstruct(copy, srcValue, def->d_flags, def->d_allocator_p);
        storageGuard.release();
    }
    void* value = nullptr;
    try {
        // For 2 columns the limit is 256 bytes plus the header, and for an empty row the header
        // alone. The constant is 64 bits wide, so the product cannot overflow an int.
        if (def->d_rowBlockSize > def->length() * SPARSE_BYTES_PER_COLUMN + ROW_HEADER_SIZE) {
            compactRow(row_pp);
        }
        // The result can be ignored: the conditions under which it returns false were ruled out
        // above.
        makeRoomForOne(row_pp, index, attr);
        const int oldEnd = def->d_totalSize;
        const Entry entry = def->placeAtEnd(attr);
        value = static_cast<char*>(*row_pp) + ROW_HEADER_SIZE + entry.d_offset;
        if (ownValue) {
            attr->move(value, copy);
        } else {
            try {
                attr->copyConstruct(value, srcValue, def->d_flags, def->d_allocator_p);
            } catch (...) {
                def->d_totalSize = oldEnd;
                throw;
            }
        }
        def->insertReservedEntry(index, entry);
    } catch (...) {
        if (ownValue) {
            attr->destroy(copy);
            def->d_allocator_p->deallocate(copy);
        }
        throw;
    }
    // The value was moved into the row, so only the storage is left to free.
    if (ownValue) def->d_allocator_p->deallocate(copy);
    return value;
}

void fndm_RowDef::replaceElements(void* dstRow, int dstIndex, const void* srcRow, int srcIndex,
                                  int numElements) {
    FNDS_ASSERT(dstRow && srcRow);
    if (dstRow == nullptr || srcRow == nullptr) return;
    const fndm_RowDef* def = rowDef(dstRow);
    const fndm_RowDef* src = rowDef(srcRow);
    FNDS_ASSERT(dstIndex >= 0 && def->isRange(dstIndex, numElements));
    FNDS_ASSERT(srcIndex >= 0 && src->isRange(srcIndex, numElements));
    FNDS_ASSERT(numElements >= 0);
    if (!def->isRange(dstIndex, numElements) || !src->isRange(srcIndex, numElements)) return;
    if (dstRow == srcRow && dstIndex == srcIndex) return;
    // Checked before anything changes: a copy into a slot of another type
    // would write past the slot.
    for (int i = 0; i < numElements; ++i) {
        // Columns are compared by type code pair by pair, and one mismatch leaves the whole
        // destination unchanged.
        const Entry& srcMapEntry = src->d_offsetMap[srcIndex + i];
        const Entry& myMapEntry = def->d_offsetMap[dstIndex + i];
        FNDS_ASSERT(srcMapEntry.d_elemAttr->d_elemEnum == myMapEntry.d_elemAttr->d_elemEnum);
        if (srcMapEntry.d_elemAttr->d_elemEnum != myMapEntry.d_elemAttr->d_elemEnum) return;
    }
    if (numElements == 0) return;
    // The copies go through a scratch block first, so overlapping ranges of
    // one row read every source before any destination changes.
    void* scratch = allocateOrThrow(def->d_allocator_p, def->d_rowBlockSize);
    // Frees the block on every way out but destroys no values. The scratch block is as large as
    // the row's own, so each copy sits at the same offset as its destination column.
    fndma_DeallocatorGuard guard(scratch, def->d_allocator_p);
    int built = 0;
    try {
        for (; built < numElements; ++built) {
            def->d_offsetMap[dstIndex + built].d_elemAttr->copyConstruct(
                def->valueAddress(scratch, dstIndex + built),
                src->valueAddress(srcRow, srcIndex + built), def->d_flags, def->d_allocator_p);
        }
    } catch (...) {
        // Only the copies finished so far exist; the destination still has all its old values.
        def->destroyValues(scratch, dstIndex, built);
        throw;
    }
    for (int i = dstIndex; i < dstIndex + numElements; ++i) {
        const fndm_ElemAttr* attr = def->d_offsetMap[i].d_elemAttr;
        // The old value must release what it owns before the new one is moved over its bytes. This
        // loop starts only after every copy has succeeded.
        attr->destroy(def->valueAddress(dstRow, i));
        attr->move(def->valueAddress(dstRow, i), def->valueAddress(scratch, i));
    }
}

void fndm_RowDef::removeElement(void* row, int index) {
    FNDS_ASSERT(row);
    if (row == nullptr) return;
    fndm_RowDef* def = rowDef(row);
    FNDS_ASSERT(index >= 0);
    FNDS_ASSERT(index < def->length());
    if (index < 0 || index >= def->length()) return;
    // The value is destroyed before its entry is erased, because the entry is what locates it. The
    // end does not move, even when the last column goes.
    def->destroyValues(row, index, 1);
    def->d_offsetMap.erase(def->d_offsetMap.begin() + index);
}

void fndm_RowDef::removeElements(void* row, int startIndex, int numElements) {
    FNDS_ASSERT(row);
    if (row == nullptr) return;
    fndm_RowDef* def = rowDef(row);
    FNDS_ASSERT(startIndex >= 0);
    FNDS_ASSERT(numElements >= 0);
    FNDS_ASSERT(def->isRange(startIndex, numElements));
    if (!def->isRange(startIndex, numElements)) return;
    def->destroyValues(row, startIndex, numElements);
    def->d_offsetMap.erase(def->d_offsetMap.begin() + startIndex,
                           def->d_offsetMap.begin() + startIndex + numElements);
}

void fndm_RowDef::removeAllElements(void* row) {
    FNDS_ASSERT(row);
    if (row == nullptr) return;
    fndm_RowDef* def = rowDef(row);
    // With ARENA_FLAG set the values are dropped without being destroyed. The block itself is
    // kept, and the next insertion starts again at offset 0.
    if ((def->d_flags & ARENA_FLAG) == 0) def->destroyValues(row, 0, def->length());
    def->d_offsetMap.clear();
    def->d_totalSize = 0;
}

}  // namespace OstraneLP
