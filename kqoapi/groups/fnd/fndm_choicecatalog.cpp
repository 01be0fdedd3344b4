/*
 * Creates, copies, compares and frees the lists of descriptors that give selectors their meaning.
 * Type numbers are first turned into a complete, checked list of descriptors, and only then is a
 * catalog allocated and filled. The vector object and its entries come from the same allocator,
 * which the vector remembers, so a catalog can later be freed without being told where it came
 * from.
 */
#include "kqoapi/groups/fnd/fndm_choicecatalog.h"

#include <new>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndma_deallocatorguard.h"
#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {
namespace {

// A selected value is built, copied, destroyed and printed through its
// descriptor, in storage aligned to at most 8 bytes.
bool canBeSelected(const fndm_ElemAttr* attr) {
    // A size of 0 is accepted, an alignment of 16 is not. One missing operation is enough to
    // refuse, since the choice header calls through these pointers without checking them.
    return attr != nullptr && attr->d_size >= 0 &&
           (attr->d_alignment == 1 || attr->d_alignment == 2 || attr->d_alignment == 4 ||
            attr->d_alignment == 8) &&
           attr->unsetConstruct != nullptr && attr->copyConstruct != nullptr &&
           attr->destroy != nullptr && attr->assign != nullptr && attr->move != nullptr &&
           attr->makeUnset != nullptr && attr->isUnset != nullptr && attr->areEqual != nullptr &&
           attr->print != nullptr;
}

template <class FILL>
fndm_ChoiceCatalog* build(fndma_Allocator* allocator, const FILL& fill) {
    allocator = fndma_Default::allocator(allocator);
    void* memory = allocator->allocate(static_cast<int>(sizeof(fndm_ChoiceCatalog)));
    if (memory == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
    fndma_DeallocatorGuard guard(memory, allocator);
    auto* catalog = new (memory) fndm_ChoiceCatalog(allocator);
    try {
        fill(*catalog);
    } catch (...) {
        // The guard frees only the raw block, so the vector is destroyed here first to give back
        // its entries.
        catalog->~fndm_ChoiceCatalog();
        throw;
    }
    guard.release();
    return catalog;
}

}  // namespace

std::vector<const fndm_ElemAttr*> fndm_ChoiceCatalogUtil::descriptorsOf(
    const int* selectionTypes, int count, DescriptorTable descriptorTable) {
    FNDS_ASSERT(0 <= count);
    // A count of 0 may come with null pointers, which is how an array without types is built.
    FNDS_ASSERT(count <= 0 || (selectionTypes && descriptorTable));
    std::vector<const fndm_ElemAttr*> descriptors;
    if (count <= 0 || selectionTypes == nullptr || descriptorTable == nullptr) return descriptors;
    descriptors.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // A type past the table would read beyond it.
        FNDS_ASSERT(selectionTypes[i] >= 0);
        FNDS_ASSERT(selectionTypes[i] < fndm_ElemType::NUM_TYPES);
        // For types {3, 40} the descriptor of 3 is already in the list when 40 is refused;
        // returning an empty list drops it too.
        if (selectionTypes[i] < 0 || selectionTypes[i] >= fndm_ElemType::NUM_TYPES) return {};
        const fndm_ElemAttr* attr = descriptorTable[selectionTypes[i]];
        FNDS_ASSERT(canBeSelected(attr));
        if (!canBeSelected(attr)) return {};
        descriptors.push_back(attr);
    }
    return descriptors;
}

fndm_ChoiceCatalog* fndm_ChoiceCatalogUtil::create(const int* selectionTypes, int count,
                                                   DescriptorTable descriptorTable,
                                                   fndma_Allocator* allocator) {
    const std::vector<const fndm_ElemAttr*> descriptors =
        descriptorsOf(selectionTypes, count, descriptorTable);
    return build(allocator, [&](fndm_ChoiceCatalog& catalog) {
        catalog.reserve(descriptors.size());
        catalog.assign(descriptors.begin(), descriptors.end());
    });
}

fndm_ChoiceCatalog* fndm_ChoiceCatalogUtil::copy(const fndm_ChoiceCatalog& other,
                                                 fndma_Allocator* allocator) {
    return build(allocator, [&](fndm_ChoiceCatalog& catalog) {
        catalog.reserve(other.size());
        catalog.assign(other.begin(), other.end());
    });
}

void fndm_ChoiceCatalogUtil::destroy(fndm_ChoiceCatalog* catalog) {
    // Read before the destructor runs, as the allocator is stored in the vector itself.
    fndma_Allocator* owner = allocator(*catalog);
    catalog->~fndm_ChoiceCatalog();
    owner->deallocate(catalog);
}

void fndm_ChoiceCatalogUtil::assign(fndm_ChoiceCatalog& catalog,
                                    const std::vector<const fndm_ElemAttr*>& descriptors) {
    // The reservation is the one step that can fail, and it keeps the old entries; storing
    // pointers into ready capacity cannot throw.
    catalog.reserve(descriptors.size());
    catalog.assign(descriptors.begin(), descriptors.end());
}

bool fndm_ChoiceCatalogUtil::areEqual(const fndm_ChoiceCatalog& lhs,
                                      const fndm_ChoiceCatalog& rhs) {
    // Compares addresses, so two distinct descriptors with the same type number differ here, while
    // canCopySelectionOf may still accept them.
    return lhs == rhs;
}

void fndm_ChoiceCatalogUtil::printTypes(std::ostream& stream, const fndm_ChoiceCatalog& catalog,
                                        int level, int spacesPerLevel) {
    std::vector<int> types;
    types.reserve(catalog.size());
    for (const fndm_ElemAttr* attr : catalog) types.push_back(attr->d_elemEnum);
    fndm_ElemType::printList(stream, "Selection Types:", types, level, spacesPerLevel);
}

}  // namespace OstraneLP
