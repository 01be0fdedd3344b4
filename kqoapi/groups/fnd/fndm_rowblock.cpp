/*
 * Builds, copies, grows, compacts and frees the memory blocks that hold rows. A block's first
 * bytes point to its definition, whose offset map locates the values, so the static functions need
 * only the row's address. Creation allocates a block, stores the header and then constructs the
 * columns in order; a failure unwinds the columns built so far and then the block. Growth and
 * compaction replace the block, so they update the caller's pointer and the size kept in the
 * definition.
 */
#include <algorithm>
#include <cstring>

#include "kqoapi/groups/fnd/fndm_rowdef.h"
#include "kqoapi/groups/fnd/fndma_deallocatorguard.h"
#include "kqoapi/groups/fnd/fndma_growthutil.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_logicerror.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {

bool fndm_RowDef::canHold(const fndm_ElemAttr* attr) {
    return attr != nullptr && attr->unsetConstruct != nullptr && attr->copyConstruct != nullptr &&
           attr->destroy != nullptr && attr->assign != nullptr && attr->move != nullptr &&
           attr->makeUnset != nullptr && attr->isUnset != nullptr && attr->areEqual != nullptr &&
           attr->print != nullptr;
}

void fndm_RowDef::refuse(const char* text) {
    throw fnds_LogicError(text, nullptr, 0);
}

fndm_RowDef* fndm_RowDef::rowDef(const void* row) {
    return *static_cast<fndm_RowDef* const*>(row);
}

void fndm_RowDef::storeHeader(void* block) {
    *static_cast<fndm_RowDef**>(block) = this;
}

// Offsets count from the end of the header: a column at offset 4 lies 12 bytes into the block.
void* fndm_RowDef::valueAddress(void* row, int i) const {
    return static_cast<char*>(row) + ROW_HEADER_SIZE + d_offsetMap[i].d_offset;
}

const void* fndm_RowDef::valueAddress(const void* row, int i) const {
    return static_cast<const char*>(row) + ROW_HEADER_SIZE + d_offsetMap[i].d_offset;
}

void fndm_RowDef::destroyValues(void* row, int start, int count) const {
    for (int i = start; i < start + count; ++i) {
        d_offsetMap[i].d_elemAttr->destroy(valueAddress(row, i));
    }
}

void fndm_RowDef::constructRow(void* block) {
    FNDS_ASSERT(block);
    if (block == nullptr) refuse("block");
    // All descriptors are checked before the first write, since the loop below calls
    // unsetConstruct, and on failure destroy, without testing them.
    for (const Entry& entry : d_offsetMap) {
        FNDS_ASSERT(canHold(entry.d_elemAttr));
        if (!canHold(entry.d_elemAttr)) refuse("canHold(entry.d_elemAttr)");
    }
    storeHeader(block);
    int built = 0;
    try {
        for (; built < length(); ++built) {
            d_offsetMap[built].d_elemAttr->unsetConstruct(valueAddress(block, built), d_flags,
                                                          d_allocator_p);
        }
    } catch (...) {
        // The count goes up only after a column is finished, so if column 2 throws, columns 0 and
        // 1 are destroyed and column 2 is not. The block itself stays with the caller.
        destroyValues(block, 0, built);
        throw;
    }
}

void fndm_RowDef::constructRowCopy(void* block, const void* srcRow, int srcStart) {
    FNDS_ASSERT(block && srcRow);
    if (block == nullptr || srcRow == nullptr) refuse("block && srcRow");
    const fndm_RowDef* original = rowDef(srcRow);
    // This check must come before the type comparison, which indexes the source's map at srcStart
    // + i.
    FNDS_ASSERT(original->isRange(srcStart, length()));
    if (!original->isRange(srcStart, length())) refuse("original->isRange(srcStart, length())");
    // A copy into a slot of another type would write past the slot.
    for (int i = 0; i < length(); ++i) {
        const Entry& originalEntry = original->d_offsetMap[srcStart + i];
        const Entry& entry = d_offsetMap[i];
        FNDS_ASSERT(originalEntry.d_elemAttr->d_elemEnum == entry.d_elemAttr->d_elemEnum);
        if (originalEntry.d_elemAttr->d_elemEnum != entry.d_elemAttr->d_elemEnum) {
            refuse("originalEntry.d_elemAttr->d_elemEnum == entry.d_elemAttr->d_elemEnum");
        }
    }
    storeHeader(block);
    int built = 0;
    try {
        for (; built < length(); ++built) {
            d_offsetMap[built].d_elemAttr->copyConstruct(
                valueAddress(block, built), original->valueAddress(srcRow, srcStart + built),
                d_flags, d_allocator_p);
        }
    } catch (...) {
        destroyValues(block, 0, built);
        throw;
    }
}

void* fndm_RowDef::createRow() {
    void* block = d_allocator_p->allocate(d_rowBlockSize);
    if (block == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
    // The guard gives the block back if construction throws; releasing it afterwards hands
    // ownership to the caller.
    fndma_DeallocatorGuard guard(block, d_allocator_p);
    constructRow(block);
    guard.release();
    return block;
}

void* fndm_RowDef::createRow(const void* srcRow, int srcStart) {
    void* block = d_allocator_p->allocate(d_rowBlockSize);
    if (block == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
    fndma_DeallocatorGuard guard(block, d_allocator_p);
    constructRowCopy(block, srcRow, srcStart);
    guard.release();
    return block;
}

void fndm_RowDef::destroyRowElements(void* row) {
    FNDS_ASSERT(row);
    if (row == nullptr) return;
    const fndm_RowDef* def = rowDef(row);
    FNDS_ASSERT(def);
    if (def == nullptr) return;
    def->destroyValues(row, 0, def->length());
}

void fndm_RowDef::destroyRow(void* row) {
    destroyRowElements(row);
    // Destroying the values leaves the header in place, so the definition can still be read here
    // to find the allocator.
    if (row == nullptr || rowDef(row) == nullptr) return;
    rowDef(row)->d_allocator_p->deallocate(row);
}

void fndm_RowDef::ensureBlockSize(void** row_pp, int newEnd) {
    FNDS_ASSERT(row_pp);
    FNDS_ASSERT(row_pp == nullptr || *row_pp);
    FNDS_ASSERT(newEnd >= 0);
    if (row_pp == nullptr || *row_pp == nullptr || newEnd < 0) return;
    fndm_RowDef* def = rowDef(*row_pp);
    // For a block of 16 bytes and newEnd 20, needed is 20 + 15 = 35 rounded down to 32, and one
    // doubling reaches it.
    const int needed = blockSizeFor(newEnd);  // bad_alloc past INT_MAX, never a small block
    if (def->d_rowBlockSize >= needed) return;
    const int size = fndma_GrowthUtil::doubleUntil(std::max(def->d_rowBlockSize, 1), needed);
    void* block = def->d_allocator_p->allocate(size);
    if (block == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
    // Copies the header and the data up to the current end. d_totalSize must therefore still
    // describe the old block: with new columns already counted, the copy could read past it. No
    // value is destroyed, because ownership moves with the bytes.
    std::memcpy(block, *row_pp, static_cast<std::size_t>(def->d_totalSize) + ROW_HEADER_SIZE);
    def->d_allocator_p->deallocate(*row_pp);
    def->d_rowBlockSize = size;
    *row_pp = block;
}

void fndm_RowDef::compactRow(void** row_pp) {
    FNDS_ASSERT(row_pp && *row_pp);
    if (row_pp == nullptr || *row_pp == nullptr) return;
    fndm_RowDef* def = rowDef(*row_pp);
    // The temporary definition has the same columns and allocator but the compact offsets. If
    // creating the new row throws, the old row and its definition are unchanged.
    fndm_RowDef compact(*def, def->d_flags, def->d_allocator_p);
    void* block = compact.createRow(*row_pp, 0);
    // This has to precede the swap below, because destroying the old values needs their old
    // offsets.
    if ((def->d_flags & ARENA_FLAG) == 0) destroyRow(*row_pp);
    // Everything that points at the definition stays valid: it keeps its
    // address and takes the compact layout.
    def->d_offsetMap.swap(compact.d_offsetMap);
    def->d_totalSize = compact.d_totalSize;
    def->d_rowBlockSize = compact.d_rowBlockSize;
    // The new block's header still points to the local definition, which dies on return, so it is
    // redirected to the lasting one.
    def->storeHeader(block);
    *row_pp = block;
}

}  // namespace OstraneLP
