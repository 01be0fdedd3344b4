#pragma once

#include <ostream>
#include <vector>

#include "kqoapi/groups/fnd/fndm_elemattr.h"
#include "kqoapi/groups/fnd/fndma_stlallocator.h"

namespace OstraneLP {

// The selection types of a choice, or of every item of a choice array: entry
// i is the descriptor of selection i. A catalog lives in, and grows in, the
// internal allocator of its aggregate, which is also where selected values
// too large for a header's storage go.
using fndm_ChoiceCatalog =
    std::vector<const fndm_ElemAttr*, fndma_StlAllocator<const fndm_ElemAttr*>>;

struct fndm_ChoiceCatalogUtil {
    using DescriptorTable = const fndm_ElemAttr* const*;

    // The descriptors descriptorTable[selectionTypes[i]]. Types outside
    // 0..31, and descriptors that cannot hold a value in a choice, are
    // reported through the assertion handler; if it lets them pass the result
    // is empty, never a partial list.
    static std::vector<const fndm_ElemAttr*> descriptorsOf(const int* selectionTypes, int count,
                                                           DescriptorTable descriptorTable);

    // A new catalog allocated from allocator (null: the default allocator)
    // holding those descriptors; nothing is left allocated on failure.
    static fndm_ChoiceCatalog* create(const int* selectionTypes, int count,
                                      DescriptorTable descriptorTable, fndma_Allocator* allocator);
    // A new catalog in allocator with the entries of other.
    static fndm_ChoiceCatalog* copy(const fndm_ChoiceCatalog& other, fndma_Allocator* allocator);
    // Destroys catalog and frees it from its own allocator.
    static void destroy(fndm_ChoiceCatalog* catalog);
    // Replaces the entries of catalog by descriptors; catalog is unchanged
    // when its growth fails.
    static void assign(fndm_ChoiceCatalog& catalog,
                       const std::vector<const fndm_ElemAttr*>& descriptors);

    static fndma_Allocator* allocator(const fndm_ChoiceCatalog& catalog) {
        return catalog.get_allocator().allocator();
    }
    // The same length and the very same descriptors in the same order.
    static bool areEqual(const fndm_ChoiceCatalog& lhs, const fndm_ChoiceCatalog& rhs);

    // "Selection Types: [" and the type names, as fndm_ElemType::printList.
    static void printTypes(std::ostream& stream, const fndm_ChoiceCatalog& catalog, int level,
                           int spacesPerLevel);
};

}  // namespace OstraneLP
