/*
 * Implements a list by forwarding element operations to the static functions of fndm_RowDef on the
 * single row d_row. Insertions pass the address of d_row, so the row code can put another block in
 * its place, while removals and unsets pass the pointer itself. Strings and inner lists are first
 * built in local storage and then handed to moveIn, which places or destroys them.
 */
#include "kqoapi/groups/fnd/fndm_listimp.h"

#include <new>
#include <utility>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_listattr.h"
#include "kqoapi/groups/fnd/fndm_string.h"
#include "kqoapi/groups/fnd/fnds_assert.h"

namespace OstraneLP {
namespace {

// Pseudo types are negative and are refused here, because the type is used as an index into
// lookupTable().
bool isElementType(int type) {
    return type >= 0 && type < fndm_ElemType::NUM_TYPES;
}

}  // namespace

fndm_ListImp::fndm_ListImp(int mode, fndma_Allocator* allocator)
    : fndm_ListImp(mode, DEFAULT_INITIAL_MEMORY, allocator) {}

// The base is constructed first, so rowDef() is ready when the row is created from it.
fndm_ListImp::fndm_ListImp(int mode, int initialMemory, fndma_Allocator* allocator)
    : fndm_AggregateImp(mode, initialMemory, allocator), d_row(rowDef()->createRow()) {}

// Takes only the row from other; mode and allocator come from the arguments.
fndm_ListImp::fndm_ListImp(const fndm_ListImp& other, int mode, fndma_Allocator* allocator)
    : fndm_ListImp(other.d_row, mode, allocator) {}

fndm_ListImp::fndm_ListImp(const void* srcRow, int mode, fndma_Allocator* allocator)
    : fndm_AggregateImp(srcRow, mode, allocator), d_row(rowDef()->createRow(srcRow, 0)) {}

fndm_ListImp::~fndm_ListImp() {
    FNDS_ASSERT(d_row);
    // Only a direct list frees its values one by one; the others go with
    // their allocator.
    if (d_row != nullptr && allocationMode() == DIRECT) fndm_RowDef::destroyRow(d_row);
}

fndm_ListImp& fndm_ListImp::operator=(const fndm_ListImp& other) {
    if (d_row == other.d_row) return *this;
    // Built before anything changes, so a failure leaves this list as it was
    // and other may be one of this list's own elements.
    fndm_ListImp copy(other.d_row, allocationMode(), originalAllocator());
    // The copy has this list's mode and allocator, so the swap keeps both. The old row, which may
    // contain other, is freed when copy goes out of scope, so other must not be read after this.
    swapList(copy);
    return *this;
}

// The base holds the definition that describes d_row, so the two have to be exchanged together.
void fndm_ListImp::swapList(fndm_ListImp& other) {
    swapAggregate(other);
    std::swap(d_row, other.d_row);
}

int fndm_ListImp::length() const {
    return rowDef()->length();
}

fndm_ElemRef fndm_ListImp::elemRef(int index) const {
    return rowDef()->elemRef(d_row, index);
}

// Takes charge of value whatever happens: it is relocated on success, and destroyed on a refusal
// or an exception. Callers must therefore not destroy their local storage themselves.
void* fndm_ListImp::moveIn(int index, void* value, const fndm_ElemAttr* attr) {
    void* slot = nullptr;
    try {
        slot = fndm_RowDef::insertUnconstructedElement(&d_row, index, attr);
    } catch (...) {
        attr->destroy(value);
        throw;
    }
    if (slot == nullptr) {
        attr->destroy(value);
        return nullptr;
    }
    // The slot already belongs to the row but holds no value yet, so nothing that can fail may
    // come before this move.
    attr->move(slot, value);
    return slot;
}

void* fndm_ListImp::insertString(int index, std::string_view text) {
    alignas(fndm_String) unsigned char storage[sizeof(fndm_String)];
    new (storage) fndm_String(text, internalAllocator());
    return moveIn(index, storage, fndm_ElemAttr::lookupTable()[fndm_ElemType::STRING]);
}

// The copy is finished before the row changes, so a list can take in its own row: inserting the
// row of [1, 2] at 0 gives [[1, 2], 1, 2].
void* fndm_ListImp::insertList(int index, const void* srcRow) {
    FNDS_ASSERT(srcRow);
    if (srcRow == nullptr) return nullptr;
    alignas(fndm_ListImp) unsigned char storage[sizeof(fndm_ListImp)];
    // An inner list lives in this list's internal allocator: in a private or
    // shared arena it is an arena list, else a direct one.
    new (storage) fndm_ListImp(srcRow, allocationMode() & ARENA_FLAG, internalAllocator());
    return moveIn(index, storage, &fndm_ListAttr::LIST_ATTR);
}

void* fndm_ListImp::insertElement(int index, int type) {
    FNDS_ASSERT(isElementType(type));
    if (!isElementType(type)) return nullptr;
    return fndm_RowDef::insertUnsetElement(&d_row, index, fndm_ElemAttr::lookupTable()[type]);
}

void* fndm_ListImp::insertElementCopy(int index, const void* srcValue, int type) {
    FNDS_ASSERT(isElementType(type));
    if (!isElementType(type)) return nullptr;
    return fndm_RowDef::insertElementCopy(&d_row, index, srcValue,
                                          fndm_ElemAttr::lookupTable()[type]);
}

int fndm_ListImp::insertElements(int dstIndex, const void* srcRow, int srcIndex, int count) {
    return fndm_RowDef::insertElementsFromRow(&d_row, dstIndex, srcRow, srcIndex, count);
}

void fndm_ListImp::removeElement(int index) {
    fndm_RowDef::removeElement(d_row, index);
}

void fndm_ListImp::removeElements(int startIndex, int count) {
    fndm_RowDef::removeElements(d_row, startIndex, count);
}

void fndm_ListImp::removeAllElements() {
    fndm_RowDef::removeAllElements(d_row);
}

void fndm_ListImp::replaceElements(int dstIndex, const void* srcRow, int srcIndex, int count) {
    fndm_RowDef::replaceElements(d_row, dstIndex, srcRow, srcIndex, count);
}

void fndm_ListImp::makeUnset(int startIndex, int count) {
    fndm_RowDef::makeUnset(d_row, startIndex, count);
}

void fndm_ListImp::makeAllUnset() {
    fndm_RowDef::makeAllUnset(d_row);
}

bool fndm_ListImp::isAnySet(int startIndex, int count) const {
    return fndm_RowDef::isAnySet(d_row, startIndex, count);
}

bool fndm_ListImp::isAnyUnset(int startIndex, int count) const {
    return fndm_RowDef::isAnyUnset(d_row, startIndex, count);
}

// Compares the row blocks alone; allocation mode and allocators play no part.
bool fndm_ListImp::isEqual(const fndm_ListImp& other) const {
    return fndm_RowDef::areEqual(d_row, other.d_row);
}

std::ostream& fndm_ListImp::print(std::ostream& stream, int level, int spacesPerLevel) const {
    return fndm_RowDef::printRow(stream, d_row, level, spacesPerLevel, true);
}

}  // namespace OstraneLP
