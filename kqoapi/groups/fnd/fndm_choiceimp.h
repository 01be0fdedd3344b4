#pragma once

#include <ostream>

#include "kqoapi/groups/fnd/fndm_choiceheader.h"

namespace OstraneLP {

// A choice: a choice header that owns its catalog. The catalog lives in the
// internal allocator of the allocation mode (fndm_AggregateImp: the caller's
// allocator, or a private multipool or arena made on it), which also holds
// selected values too large for the header.
//
// Preconditions go through the assertion handler and a call it lets pass is
// refused with nothing changed. Constructions that fail release everything
// they took; assignment and reset leave the choice as it was when they fail.
// The object relocates by its bytes (the CHOICE descriptor moves it that way).
class fndm_ChoiceImp : public fndm_ChoiceHeader {
public:
    using DescriptorTable = fndm_ChoiceCatalogUtil::DescriptorTable;

    // No selection types; mode DIRECT when none is given. A null allocator
    // means the default allocator.
    explicit fndm_ChoiceImp(fndma_Allocator* allocator = nullptr);
    fndm_ChoiceImp(int mode, fndma_Allocator* allocator);
    // Selection i of type selectionTypes[i] (0..31), described by
    // descriptorTable.
    fndm_ChoiceImp(const int* selectionTypes, int count, DescriptorTable descriptorTable,
                   int mode = 0, fndma_Allocator* allocator = nullptr);
    // other's selection types and a copy of its selection.
    fndm_ChoiceImp(const fndm_ChoiceImp& other, fndma_Allocator* allocator = nullptr);
    fndm_ChoiceImp(const fndm_ChoiceImp& other, int mode, fndma_Allocator* allocator);
    ~fndm_ChoiceImp();

    // Keeps this choice's mode and original allocator; other may be a value
    // inside this choice.
    fndm_ChoiceImp& operator=(const fndm_ChoiceImp& other);
    // No selection and the given selection types.
    void reset(const int* selectionTypes, int numSelections, DescriptorTable descriptorTable);
    // No selection and no selection types.
    void removeAll();

    int allocationMode() const;
    fndma_Allocator* originalAllocator() const { return d_originalAllocator_p; }
    fndma_Allocator* internalAllocator() const { return valueAllocator(); }

    // "Selection Types: [" and the type names, then the header's print.
    std::ostream& print(std::ostream& stream, int level, int spacesPerLevel) const;

    // A catalog in the internal allocator of mode, made for it on allocator;
    // a private internal allocator is released again if the catalog fails.
    static fndm_ChoiceCatalog* createCatalog(const int* selectionTypes, int count,
                                             DescriptorTable descriptorTable, int mode,
                                             fndma_Allocator* allocator);
    static fndm_ChoiceCatalog* copyCatalog(const fndm_ChoiceCatalog& other, int mode,
                                           fndma_Allocator* allocator);
    // Frees the catalog unless flags has bit value 2, then a private internal
    // allocator (one that is not originalAllocator).
    static void releaseCatalog(fndm_ChoiceCatalog* catalog, int flags,
                               fndma_Allocator* originalAllocator,
                               fndma_Allocator* internalAllocator);

private:
    fndma_Allocator* d_originalAllocator_p;
};

}  // namespace OstraneLP
