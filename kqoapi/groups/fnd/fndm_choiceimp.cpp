/*
 * Creates, copies, replaces and tears down a choice together with the catalog it owns. A
 * constructor first obtains an internal allocator for the mode and builds the catalog in it, then
 * passes that catalog to the header base, which starts without a selection. Teardown runs the
 * other way: the value, then the catalog, then a private allocator. Assignment prepares a whole
 * second choice and reset prepares its descriptors and room before either touches the current
 * state, so a failure leaves the choice as it was.
 */
#include "kqoapi/groups/fnd/fndm_choiceimp.h"

#include "kqoapi/groups/fnd/fndm_aggregateimp.h"
#include "kqoapi/groups/fnd/fndm_relocate.h"
#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {
namespace {

template <class BUILD>
fndm_ChoiceCatalog* inInternalAllocator(int mode, fndma_Allocator* allocator, const BUILD& build) {
    // Null is resolved before anything is compared: an internal allocator counts as private when
    // it differs from the original, so an unresolved null would make the shared default allocator
    // look private.
    fndma_Allocator* original = fndma_Default::allocator(allocator);
    // Choices start without a reservation: most hold one small value.
    fndma_Allocator* internal = fndm_AggregateImp::makeInternalAllocator(mode, 0, original);
    try {
        // On success the allocator stays in use by the catalog, and its release is left to
        // releaseCatalog.
        return build(internal);
    } catch (...) {
        fndm_AggregateImp::releaseInternalAllocator(internal, original);
        throw;
    }
}

}  // namespace

fndm_ChoiceCatalog* fndm_ChoiceImp::createCatalog(const int* selectionTypes, int count,
                                                  DescriptorTable descriptorTable, int mode,
                                                  fndma_Allocator* allocator) {
    return inInternalAllocator(mode, allocator, [&](fndma_Allocator* internal) {
        return fndm_ChoiceCatalogUtil::create(selectionTypes, count, descriptorTable, internal);
    });
}

fndm_ChoiceCatalog* fndm_ChoiceImp::copyCatalog(const fndm_ChoiceCatalog& other, int mode,
                                                fndma_Allocator* allocator) {
    return inInternalAllocator(mode, allocator, [&](fndma_Allocator* internal) {
        return fndm_ChoiceCatalogUtil::copy(other, internal);
    });
}

void fndm_ChoiceImp::releaseCatalog(fndm_ChoiceCatalog* catalog, int flags,
                                    fndma_Allocator* originalAllocator,
                                    fndma_Allocator* internalAllocator) {
    // With the arena flag the catalog is not destroyed one by one; its memory goes with the arena.
    // Otherwise it must be destroyed while its allocator still exists.
    if ((flags & ARENA_FLAG) == 0) fndm_ChoiceCatalogUtil::destroy(catalog);
    fndm_AggregateImp::releaseInternalAllocator(internalAllocator, originalAllocator);
}

fndm_ChoiceImp::fndm_ChoiceImp(fndma_Allocator* allocator)
    : fndm_ChoiceImp(nullptr, 0, nullptr, fndm_AggregateImp::DIRECT, allocator) {}

fndm_ChoiceImp::fndm_ChoiceImp(int mode, fndma_Allocator* allocator)
    : fndm_ChoiceImp(nullptr, 0, nullptr, mode, allocator) {}

fndm_ChoiceImp::fndm_ChoiceImp(const int* selectionTypes, int count,
                               DescriptorTable descriptorTable, int mode,
                               fndma_Allocator* allocator)
    : fndm_ChoiceHeader(createCatalog(selectionTypes, count, descriptorTable,
                                      fndm_AggregateImp::checkedMode(mode), allocator),
                        fndm_AggregateImp::checkedMode(mode)),
      d_originalAllocator_p(fndma_Default::allocator(allocator)) {}

fndm_ChoiceImp::fndm_ChoiceImp(const fndm_ChoiceImp& other, fndma_Allocator* allocator)
    : fndm_ChoiceImp(other, fndm_AggregateImp::DIRECT, allocator) {}

fndm_ChoiceImp::fndm_ChoiceImp(const fndm_ChoiceImp& other, int mode, fndma_Allocator* allocator)
    : fndm_ChoiceHeader(
          copyCatalog(*other.catalog(), fndm_AggregateImp::checkedMode(mode), allocator),
          fndm_AggregateImp::checkedMode(mode)),
      d_originalAllocator_p(fndma_Default::allocator(allocator)) {
    try {
        // The base operator is named explicitly because this class's own assignment would call
        // this constructor again without end. The selector is valid here since the catalog was
        // just copied from other.
        fndm_ChoiceHeader::operator=(other);
    } catch (...) {
        // The header's own destructor finds no selection; the catalog and a
        // private allocator are this constructor's to give back.
        releaseCatalog(catalog(), flags(), d_originalAllocator_p, internalAllocator());
        throw;
    }
}

fndm_ChoiceImp::~fndm_ChoiceImp() {
    fndma_Allocator* internal = internalAllocator();
    // The value goes first: its descriptor is in the catalog and a large value lies in the
    // catalog's allocator. The base destructor then finds no selection.
    clear();
    releaseCatalog(catalog(), flags(), d_originalAllocator_p, internal);
}

fndm_ChoiceImp& fndm_ChoiceImp::operator=(const fndm_ChoiceImp& other) {
    if (this == &other) return *this;
    // Built before anything changes: other may live inside the current value.
    fndm_ChoiceImp copy(other, allocationMode(), d_originalAllocator_p);
    // The copy was made with the same mode and original allocator, so this choice keeps both. The
    // old catalog and value leave with copy at the end of the scope, which keeps other alive until
    // then.
    fndm_Relocate::exchange(*this, copy);
    return *this;
}

void fndm_ChoiceImp::reset(const int* selectionTypes, int numSelections,
                           DescriptorTable descriptorTable) {
    FNDS_ASSERT(0 <= numSelections);
    if (numSelections < 0) return;
    const std::vector<const fndm_ElemAttr*> descriptors =
        fndm_ChoiceCatalogUtil::descriptorsOf(selectionTypes, numSelections, descriptorTable);
    // A list of any other length means that the types were refused.
    if (static_cast<int>(descriptors.size()) != numSelections) return;
    catalog()->reserve(descriptors.size());  // the only step that can fail
    // The value must go while the catalog still holds its descriptor; after assign the selector
    // would lead to a new type's descriptor.
    clear();
    fndm_ChoiceCatalogUtil::assign(*catalog(), descriptors);
}

void fndm_ChoiceImp::removeAll() {
    clear();
    catalog()->clear();
}

int fndm_ChoiceImp::allocationMode() const {
    // The header keeps only bit value 2 of the mode, so the private bit is worked out again from
    // the two allocators.
    const bool isPrivate = internalAllocator() != d_originalAllocator_p;
    return flags() | (isPrivate ? fndm_AggregateImp::PRIVATE_FLAG : 0);
}

std::ostream& fndm_ChoiceImp::print(std::ostream& stream, int level, int spacesPerLevel) const {
    const fndu_Print::Block block = fndu_Print::openBlock(stream, level, spacesPerLevel);
    fndm_ChoiceCatalogUtil::printTypes(stream, *catalog(), block.innerLevel, block.innerSpaces);
    fndm_ChoiceHeader::print(stream, block.innerLevel, block.innerSpaces);
    return fndu_Print::closeBlock(stream, block);
}

}  // namespace OstraneLP
