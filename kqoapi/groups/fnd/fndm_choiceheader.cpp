/*
 * Holds one optional value of a type picked from a catalog, either in the header's own storage or
 * in a separate block whose address sits in that storage. The descriptor of the current selection
 * decides which, so the selector, the catalog and the bytes must agree. Selecting a type builds
 * the new value before the old one is cleared, unless the descriptor is unchanged and the value
 * can be reused. Clearing and reading look the descriptor up again through the catalog, which
 * therefore must keep its entries as long as a selection exists.
 */
#include "kqoapi/groups/fnd/fndm_choiceheader.h"

#include <algorithm>
#include <cstring>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_scalarattr.h"
#include "kqoapi/groups/fnd/fndma_deallocatorguard.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"
#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {

static_assert(sizeof(void*) <= fndm_ChoiceHeader::VALUE_STORAGE_SIZE,
              "the storage holds the address of a value kept outside the header");

fndm_ChoiceHeader::fndm_ChoiceHeader(fndm_ChoiceCatalog* catalog, int mode)
    : d_catalog_p(catalog), d_flags(mode & ARENA_FLAG) {
    FNDS_ASSERT(catalog);
}

// The copy shares the source's catalog instead of duplicating it, so the catalog must outlive
// both. For a source without a selection nothing is allocated.
fndm_ChoiceHeader::fndm_ChoiceHeader(const fndm_ChoiceHeader& other, int mode)
    : d_catalog_p(other.d_catalog_p), d_flags(mode & ARENA_FLAG) {
    makeSelectionCopy(other.d_selector, other.valueAddress());
}

fndm_ChoiceHeader::fndm_ChoiceHeader(const fndm_ChoiceHeader& other)
    : fndm_ChoiceHeader(other, other.d_flags) {}

// Being noexcept lets a growing vector move headers to new storage instead of copying their
// values.
fndm_ChoiceHeader::fndm_ChoiceHeader(fndm_ChoiceHeader&& other) noexcept
    : d_catalog_p(other.d_catalog_p), d_flags(other.d_flags) {
    takeFrom(other);
}

fndm_ChoiceHeader::~fndm_ChoiceHeader() {
    clear();
}

fndm_ChoiceHeader& fndm_ChoiceHeader::operator=(const fndm_ChoiceHeader& other) {
    if (this == &other) return *this;
    FNDS_ASSERT(canCopySelectionOf(other));
    if (!canCopySelectionOf(other)) return *this;
    // This header's catalog and flags stay, whereas the move assignment takes over both from
    // other.
    makeSelectionCopy(other.d_selector, other.valueAddress());
    return *this;
}

fndm_ChoiceHeader& fndm_ChoiceHeader::operator=(fndm_ChoiceHeader&& other) noexcept {
    if (this == &other) return *this;
    // Must precede takeFrom, which overwrites the catalog and the bytes needed to release the old
    // value.
    clear();
    takeFrom(other);
    return *this;
}

// Copying the bytes carries over either a value in place or the address of one outside, so a value
// in place has to tolerate relocation by its bytes. The target must hold no selection, or its
// value would be lost. Resetting other's selector keeps its destructor from releasing the value a
// second time.
void fndm_ChoiceHeader::takeFrom(fndm_ChoiceHeader& other) {
    d_catalog_p = other.d_catalog_p;
    d_flags = other.d_flags;
    d_selector = other.d_selector;
    std::memcpy(d_storage.d_bytes, other.d_storage.d_bytes, VALUE_STORAGE_SIZE);
    other.d_selector = -1;
    std::memset(other.d_storage.d_bytes, 0, sizeof(void*));
}

int fndm_ChoiceHeader::numSelections() const {
    return d_catalog_p != nullptr ? static_cast<int>(d_catalog_p->size()) : 0;
}

bool fndm_ChoiceHeader::isSelector(int index) const {
    return -1 <= index && index < numSelections();
}

const fndm_ElemAttr* fndm_ChoiceHeader::selectionDescriptor(int index) const {
    FNDS_ASSERT(-1 <= index && index < numSelections());
    if (!isSelector(index)) return nullptr;
    if (index == -1) return &fndm_ScalarAttr::VOID_ATTR;
    return (*d_catalog_p)[static_cast<std::size_t>(index)];
}

int fndm_ChoiceHeader::selectionType(int index) const {
    const fndm_ElemAttr* attr = selectionDescriptor(index);
    return attr != nullptr ? attr->d_elemEnum : static_cast<int>(fndm_ElemType::VOID);
}

const fndm_ElemAttr* fndm_ChoiceHeader::currentDescriptor() const {
    if (d_selector == -1) return &fndm_ScalarAttr::VOID_ATTR;
    return (*d_catalog_p)[static_cast<std::size_t>(d_selector)];
}

fndma_Allocator* fndm_ChoiceHeader::valueAllocator() const {
    return fndm_ChoiceCatalogUtil::allocator(*d_catalog_p);
}

void* fndm_ChoiceHeader::outOfPlaceValue() const {
    void* value;
    std::memcpy(&value, d_storage.d_bytes, sizeof value);
    return value;
}

void* fndm_ChoiceHeader::valueAddress() {
    if (d_selector == -1 || isInPlace(currentDescriptor())) return d_storage.d_bytes;
    return outOfPlaceValue();
}

const void* fndm_ChoiceHeader::valueAddress() const {
    return const_cast<fndm_ChoiceHeader*>(this)->valueAddress();
}

void fndm_ChoiceHeader::clear() {
    if (d_selector == -1) return;
    const fndm_ElemAttr* attr = currentDescriptor();
    // In an arena the value's memory goes with the arena, but a value kept
    // outside the header is still handed back.
    const bool destroy = (d_flags & ARENA_FLAG) == 0;
    if (isInPlace(attr)) {
        if (destroy) attr->destroy(d_storage.d_bytes);
    } else {
        void* value = outOfPlaceValue();
        if (destroy) attr->destroy(value);
        valueAllocator()->deallocate(value);
    }
    d_selector = -1;
    std::memset(d_storage.d_bytes, 0, sizeof(void*));
}

template <class BUILD>
void* fndm_ChoiceHeader::replaceSelection(int newSelector, const fndm_ElemAttr* attr,
                                          const BUILD& build) {
    if (!isInPlace(attr)) {
        fndma_Allocator* allocator = valueAllocator();
        void* value = allocator->allocate(std::max(attr->d_size, 1));
        if (value == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
        fndma_DeallocatorGuard guard(value, allocator);
        build(value);
        guard.release();
        // clear() still needs the old bytes, which may hold the old block's address, so the new
        // address goes in afterwards.
        clear();
        std::memcpy(d_storage.d_bytes, &value, sizeof value);
        d_selector = newSelector;
        return value;
    }
    // Built beside the header first: the source of a copy may lie inside the
    // current value, and a failure must leave the current value in place.
    Storage scratch;
    build(scratch.d_bytes);
    clear();
    // The move relocates the value, which leaves nothing in scratch to destroy.
    attr->move(d_storage.d_bytes, scratch.d_bytes);
    d_selector = newSelector;
    return d_storage.d_bytes;
}

void* fndm_ChoiceHeader::makeSelection(int newSelector) {
    const fndm_ElemAttr* attr = selectionDescriptor(newSelector);
    if (attr == nullptr) return nullptr;
    if (newSelector == -1) {
        clear();
        return d_storage.d_bytes;
    }
    // Compares descriptors, not indexes: in a catalog with the same descriptor at 0 and 1, going
    // from 0 to 1 resets the existing value and changes only the selector.
    if (d_selector != -1 && attr == currentDescriptor()) {
        void* value = valueAddress();
        attr->makeUnset(value);
        d_selector = newSelector;
        return value;
    }
    return replaceSelection(newSelector, attr, [&](void* address) {
        attr->unsetConstruct(address, d_flags, valueAllocator());
    });
}

void* fndm_ChoiceHeader::makeSelectionCopy(int newSelector, const void* value) {
    FNDS_ASSERT(newSelector >= -1);
    const fndm_ElemAttr* attr = selectionDescriptor(newSelector);
    if (attr == nullptr) return nullptr;
    if (newSelector == -1) {
        clear();
        return d_storage.d_bytes;
    }
    FNDS_ASSERT(value);
    if (value == nullptr) return nullptr;
    if (d_selector != -1 && attr == currentDescriptor()) {
        void* current = valueAddress();
        attr->assign(current, value);
        d_selector = newSelector;
        return current;
    }
    return replaceSelection(newSelector, attr, [&](void* address) {
        attr->copyConstruct(address, value, d_flags, valueAllocator());
    });
}

// Selections are matched by index: other's selection 2 needs an entry 2 here, with the same
// descriptor or one of equal type number and size. Selector 3 against a catalog of 3 entries is
// refused.
bool fndm_ChoiceHeader::canCopySelectionOf(const fndm_ChoiceHeader& other) const {
    if (other.d_selector == -1) return true;
    if (other.d_selector >= numSelections()) return false;
    const fndm_ElemAttr* mine = (*d_catalog_p)[static_cast<std::size_t>(other.d_selector)];
    const fndm_ElemAttr* theirs = other.currentDescriptor();
    return mine == theirs ||
           (mine->d_elemEnum == theirs->d_elemEnum && mine->d_size == theirs->d_size);
}

bool fndm_ChoiceHeader::isEqual(const fndm_ChoiceHeader& other) const {
    if (d_selector != other.d_selector) return false;
    // Items of one array share their catalog, so the address test settles it for them. Two headers
    // without a selection are still unequal when their catalogs differ.
    if (d_catalog_p != other.d_catalog_p &&
        (d_catalog_p == nullptr || other.d_catalog_p == nullptr ||
         !fndm_ChoiceCatalogUtil::areEqual(*d_catalog_p, *other.d_catalog_p))) {
        return false;
    }
    return currentDescriptor()->areEqual(valueAddress(), other.valueAddress());
}

std::ostream& fndm_ChoiceHeader::print(std::ostream& stream, int level, int spacesPerLevel) const {
    const fndu_Print::Block block = fndu_Print::openBlock(stream, level, spacesPerLevel);
    fndu_Print::indent(stream, block.innerLevel, block.innerSpaces);
    const fndm_ElemAttr* attr = currentDescriptor();
    if (d_selector == -1) {
        stream << "VOID";
    } else if (attr->d_elemEnum >= 0 && attr->d_elemEnum < fndm_ElemType::NUM_TYPES) {
        stream << fndm_ElemType::name(attr->d_elemEnum);
    } else {
        stream << attr->d_elemEnum;
    }
    stream << ' ';
    attr->print(valueAddress(), stream, -block.innerLevel, block.innerSpaces);
    return fndu_Print::closeBlock(stream, block);
}

}  // namespace OstraneLP
