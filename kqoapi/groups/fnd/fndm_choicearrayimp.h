#pragma once

#include <ostream>
#include <vector>

#include "kqoapi/groups/fnd/fndm_choiceheader.h"
#include "kqoapi/groups/fnd/fndma_stlallocator.h"

namespace OstraneLP {

// A sequence of choice items sharing one catalog: each item is a choice
// header on the array's catalog, so every item may select any of the same
// types on its own. Items, catalog and selected values too large for an item
// live in the internal allocator of the allocation mode (fndm_AggregateImp).
//
// Index and count preconditions go through the assertion handler and a call
// it lets pass is refused with nothing changed. Constructions that fail
// release everything they took; insertions and assignment leave the array as
// it was when they fail. The object relocates by its bytes (the CHOICE_ARRAY
// descriptor moves it that way).
class fndm_ChoiceArrayImp {
public:
    using DescriptorTable = fndm_ChoiceCatalogUtil::DescriptorTable;

    // No selection types and no items; mode DIRECT when none is given. A
    // null allocator means the default allocator.
    explicit fndm_ChoiceArrayImp(fndma_Allocator* allocator = nullptr);
    fndm_ChoiceArrayImp(int mode, fndma_Allocator* allocator);
    // Selection i of type selectionTypes[i] (0..31), described by
    // descriptorTable; no items.
    fndm_ChoiceArrayImp(const int* selectionTypes, int count, DescriptorTable descriptorTable,
                        int mode = 0, fndma_Allocator* allocator = nullptr);
    // other's selection types and a copy of each item's selection.
    fndm_ChoiceArrayImp(const fndm_ChoiceArrayImp& other, fndma_Allocator* allocator = nullptr);
    fndm_ChoiceArrayImp(const fndm_ChoiceArrayImp& other, int mode, fndma_Allocator* allocator);
    ~fndm_ChoiceArrayImp();

    // Keeps this array's mode and original allocator; other may be a value
    // inside this array.
    fndm_ChoiceArrayImp& operator=(const fndm_ChoiceArrayImp& other);

    int numItems() const { return static_cast<int>(d_items.size()); }
    int numSelections() const { return static_cast<int>(d_catalog_p->size()); }
    // The type of selection index; -1 for -1 and when refused.
    int selectionType(int index) const;
    // Item index (0 <= index < numItems()), null when refused; valid until
    // the next insertion.
    fndm_ChoiceHeader* item(int index);
    const fndm_ChoiceHeader* item(int index) const;

    // count items with no selection at index.
    void insertNullItems(int index, int count);
    // A copy of src's selection as a new item at index. src may be one of
    // this array's items; any other src must name a selection of the same
    // type in this array's catalog. Returns the new item, null when refused.
    fndm_ChoiceHeader* insertItem(int index, const fndm_ChoiceHeader& src);
    void removeAllItems();
    // No items and no selection types.
    void removeAll();

    // The same items and catalogs holding the same descriptors in order.
    bool isEqual(const fndm_ChoiceArrayImp& other) const;
    // "Selection Types: [" and the type names, then "Item i: " and each
    // item's header print.
    std::ostream& print(std::ostream& stream, int level, int spacesPerLevel) const;

    int allocationMode() const { return d_allocationMode; }
    fndma_Allocator* originalAllocator() const { return d_originalAllocator_p; }
    fndma_Allocator* internalAllocator() const { return d_internalAllocator_p; }
    const fndm_ChoiceCatalog& catalog() const { return *d_catalog_p; }

private:
    using Items = std::vector<fndm_ChoiceHeader, fndma_StlAllocator<fndm_ChoiceHeader>>;

    // The allocators and no catalog yet: the constructors that delegate here
    // build the rest, and should they fail the destructor releases it.
    struct AllocatorsOnly {};
    fndm_ChoiceArrayImp(AllocatorsOnly, int mode, fndma_Allocator* allocator);
    fndm_ChoiceHeader nullItem() const;
    bool isItemIndex(int index) const { return 0 <= index && index < numItems(); }

    int d_allocationMode;
    fndma_Allocator* d_originalAllocator_p;
    fndma_Allocator* d_internalAllocator_p;
    fndm_ChoiceCatalog* d_catalog_p = nullptr;
    Items d_items;
};

}  // namespace OstraneLP
