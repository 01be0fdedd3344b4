/*
 * Keeps a growable run of choice headers that all point at one separately allocated catalog, with
 * both drawn from an internal allocator. Every constructor first goes through the allocator-only
 * one, then adds the catalog and, for a copy, the items. Items find their descriptors and their
 * allocator through the catalog, so it is made before them and has to outlive them. Insertion
 * checks its arguments and reserves room before any item is shifted.
 */
#include "kqoapi/groups/fnd/fndm_choicearrayimp.h"

#include <utility>

#include "kqoapi/groups/fnd/fndm_aggregateimp.h"
#include "kqoapi/groups/fnd/fndm_relocate.h"
#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fndma_growthutil.h"
#include "kqoapi/groups/fnd/fndma_sizearith.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {

// The mode and the original allocator have to be set before makeInternalAllocator reads them,
// which the declaration order of the members guarantees.
fndm_ChoiceArrayImp::fndm_ChoiceArrayImp(AllocatorsOnly, int mode, fndma_Allocator* allocator)
    : d_allocationMode(fndm_AggregateImp::checkedMode(mode)),
      d_originalAllocator_p(fndma_Default::allocator(allocator)),
      // Arrays start without a reservation, as choices do.
      d_internalAllocator_p(
          fndm_AggregateImp::makeInternalAllocator(d_allocationMode, 0, d_originalAllocator_p)),
      d_items(d_internalAllocator_p) {}

fndm_ChoiceArrayImp::fndm_ChoiceArrayImp(fndma_Allocator* allocator)
    : fndm_ChoiceArrayImp(nullptr, 0, nullptr, fndm_AggregateImp::DIRECT, allocator) {}

fndm_ChoiceArrayImp::fndm_ChoiceArrayImp(int mode, fndma_Allocator* allocator)
    : fndm_ChoiceArrayImp(nullptr, 0, nullptr, mode, allocator) {}

fndm_ChoiceArrayImp::fndm_ChoiceArrayImp(const int* selectionTypes, int count,
                                         DescriptorTable descriptorTable, int mode,
                                         fndma_Allocator* allocator)
    : fndm_ChoiceArrayImp(AllocatorsOnly{}, mode, allocator) {
    d_catalog_p = fndm_ChoiceCatalogUtil::create(selectionTypes, count, descriptorTable,
                                                 d_internalAllocator_p);
}

fndm_ChoiceArrayImp::fndm_ChoiceArrayImp(const fndm_ChoiceArrayImp& other,
                                         fndma_Allocator* allocator)
    : fndm_ChoiceArrayImp(other, fndm_AggregateImp::DIRECT, allocator) {}

fndm_ChoiceArrayImp::fndm_ChoiceArrayImp(const fndm_ChoiceArrayImp& other, int mode,
                                         fndma_Allocator* allocator)
    : fndm_ChoiceArrayImp(AllocatorsOnly{}, mode, allocator) {
    d_catalog_p = fndm_ChoiceCatalogUtil::copy(*other.d_catalog_p, d_internalAllocator_p);
    d_items.reserve(other.d_items.size());
    // Headers without a selection come first, on the new catalog, and take their values one by one
    // below. Copying other's headers directly would leave them pointing at other's catalog.
    d_items.assign(other.d_items.size(), nullItem());
    for (std::size_t i = 0; i < d_items.size(); ++i) {
        const fndm_ChoiceHeader& source = other.d_items[i];
        d_items[i].makeSelectionCopy(source.selector(), source.valueAddress());
    }
}

fndm_ChoiceArrayImp::~fndm_ChoiceArrayImp() {
    // Items go first: clearing one reads its descriptor and allocator from the catalog. Swapping
    // with an empty vector also returns the item storage here, because the member's own destructor
    // runs only after the internal allocator has been released.
    Items(d_items.get_allocator()).swap(d_items);  // the items and their storage
    if (d_catalog_p != nullptr && (d_allocationMode & fndm_ChoiceHeader::ARENA_FLAG) == 0) {
        fndm_ChoiceCatalogUtil::destroy(d_catalog_p);
    }
    fndm_AggregateImp::releaseInternalAllocator(d_internalAllocator_p, d_originalAllocator_p);
}

fndm_ChoiceArrayImp& fndm_ChoiceArrayImp::operator=(const fndm_ChoiceArrayImp& other) {
    if (this == &other) return *this;
    // Built before anything changes: other may live inside one of the items.
    fndm_ChoiceArrayImp copy(other, d_allocationMode, d_originalAllocator_p);
    // The items point at the separately allocated catalog and not at the array object, so swapping
    // the bytes keeps them valid. The old contents leave with copy's destructor.
    fndm_Relocate::exchange(*this, copy);
    return *this;
}

fndm_ChoiceHeader fndm_ChoiceArrayImp::nullItem() const {
    return fndm_ChoiceHeader(d_catalog_p, d_allocationMode);
}

int fndm_ChoiceArrayImp::selectionType(int index) const {
    FNDS_ASSERT(-1 <= index && index < numSelections());
    if (index < 0 || index >= numSelections()) return -1;
    return (*d_catalog_p)[static_cast<std::size_t>(index)]->d_elemEnum;
}

fndm_ChoiceHeader* fndm_ChoiceArrayImp::item(int index) {
    FNDS_ASSERT(isItemIndex(index));
    if (!isItemIndex(index)) return nullptr;
    return &d_items[static_cast<std::size_t>(index)];
}

const fndm_ChoiceHeader* fndm_ChoiceArrayImp::item(int index) const {
    return const_cast<fndm_ChoiceArrayImp*>(this)->item(index);
}

// With items A, B, C, an index of 1 and a count of 2 give A, two empty items, B, C; an index equal
// to numItems() appends.
void fndm_ChoiceArrayImp::insertNullItems(int index, int count) {
    FNDS_ASSERT(0 <= index && index <= numItems());
    FNDS_ASSERT(0 <= count);
    if (index < 0 || index > numItems() || count < 0) return;
    fndma_GrowthUtil::reserve(d_items, fndma_SizeArith::add(numItems(), count));
    // Within the reserved capacity: items without a selection are copied
    // and shifted without allocating.
    d_items.insert(d_items.begin() + index, static_cast<std::size_t>(count), nullItem());
}

fndm_ChoiceHeader* fndm_ChoiceArrayImp::insertItem(int index, const fndm_ChoiceHeader& src) {
    FNDS_ASSERT(0 <= index && index <= numItems());
    if (index < 0 || index > numItems()) return nullptr;
    // Starts on this array's catalog, so the copy assignment below keeps that catalog and takes
    // only the selection and value from src.
    fndm_ChoiceHeader copy = nullItem();
    FNDS_ASSERT(copy.canCopySelectionOf(src));
    if (!copy.canCopySelectionOf(src)) return nullptr;
    // The copy is complete before the items move: src may be one of them.
    copy = src;
    fndma_GrowthUtil::reserve(d_items, fndma_SizeArith::add(numItems(), 1));
    return &*d_items.insert(d_items.begin() + index, std::move(copy));
}

void fndm_ChoiceArrayImp::removeAllItems() {
    d_items.clear();
}

void fndm_ChoiceArrayImp::removeAll() {
    // Items before catalog: an item with a selection indexes the catalog while clearing and would
    // run past the end of an emptied one. The catalog object stays, so numSelections() can still
    // read it.
    d_items.clear();
    d_catalog_p->clear();
}

bool fndm_ChoiceArrayImp::isEqual(const fndm_ChoiceArrayImp& other) const {
    // Arrays whose types stand in a different order are unequal, since a selector only has meaning
    // within its catalog.
    if (numItems() != other.numItems() ||
        !fndm_ChoiceCatalogUtil::areEqual(*d_catalog_p, *other.d_catalog_p)) {
        return false;
    }
    for (std::size_t i = 0; i < d_items.size(); ++i) {
        if (!d_items[i].isEqual(other.d_items[i])) return false;
    }
    return true;
}

std::ostream& fndm_ChoiceArrayImp::print(std::ostream& stream, int level,
                                         int spacesPerLevel) const {
    const fndu_Print::Block block = fndu_Print::openBlock(stream, level, spacesPerLevel);
    fndm_ChoiceCatalogUtil::printTypes(stream, *d_catalog_p, block.innerLevel, block.innerSpaces);
    for (std::size_t i = 0; i < d_items.size(); ++i) {
        fndu_Print::indent(stream, block.innerLevel, block.innerSpaces);
        stream << "Item " << i << ": ";
        d_items[i].print(stream, -block.innerLevel, block.innerSpaces);
        stream << std::flush;
    }
    return fndu_Print::closeBlock(stream, block);
}

}  // namespace OstraneLP
