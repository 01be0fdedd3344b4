#pragma once

#include <ostream>

#include "kqoapi/groups/fnd/fndm_choicecatalog.h"

namespace OstraneLP {

// The selector and the value of a choice, or of one item of a choice array:
// at most one value, of one of the catalog's selection types. Several headers
// may share one catalog, which outlives them. A value of up to
// VALUE_STORAGE_SIZE bytes lives in the header; a larger one is allocated
// from the catalog's allocator and the storage holds its address.
//
// Selectors go through the assertion handler (-1 <= selector <
// numSelections()); a call the handler lets pass is refused with nothing
// changed. A failed allocation or construction leaves the previous selection
// in place. The header relocates by its bytes: nothing in it, nor in a
// value it holds, points into itself.
class fndm_ChoiceHeader {
public:
    static constexpr int VALUE_STORAGE_SIZE = 56;
    // Bit value 2 of an allocation mode: values live in an arena, so clearing
    // a selection does not run its destructor.
    static constexpr int ARENA_FLAG = 2;

    // No selection; only bit value 2 of mode is kept.
    fndm_ChoiceHeader(fndm_ChoiceCatalog* catalog, int mode);
    // other's catalog and a copy of other's selection, with this mode.
    fndm_ChoiceHeader(const fndm_ChoiceHeader& other, int mode);
    // other's catalog, flags and a copy of its selection.
    fndm_ChoiceHeader(const fndm_ChoiceHeader& other);
    // Takes other's catalog, flags and value bytewise; other is left with no
    // selection.
    fndm_ChoiceHeader(fndm_ChoiceHeader&& other) noexcept;
    ~fndm_ChoiceHeader();

    // A copy of other's selection, whose selector must name a selection of
    // the same type in this catalog; this header keeps its catalog and flags.
    fndm_ChoiceHeader& operator=(const fndm_ChoiceHeader& other);
    // Clears this selection, then takes other's catalog, flags and value
    // bytewise; other is left with no selection.
    fndm_ChoiceHeader& operator=(fndm_ChoiceHeader&& other) noexcept;

    int numSelections() const;
    // -1 for no selection.
    int selector() const { return d_selector; }
    // -1 gives the VOID descriptor; null when refused.
    const fndm_ElemAttr* selectionDescriptor(int index) const;
    // The type of selection index (VOID for -1 and when refused).
    int selectionType(int index) const;
    void* valueAddress();
    const void* valueAddress() const;

    // Destroys the value (unless flag 2 is set) and frees it when it lives
    // outside the header (always); no selection afterwards.
    void clear();
    // Selects newSelector with its unset value; reselecting the current
    // descriptor keeps the value's storage and makes it unset. Returns the
    // value's address, null when refused.
    void* makeSelection(int newSelector);
    // Selects newSelector with a copy of value, which is of that type and
    // may lie inside the current value; the current descriptor is assigned.
    void* makeSelectionCopy(int newSelector, const void* value);
    bool isUnset() const { return d_selector == -1; }
    void makeUnset() { clear(); }

    // Whether other's selection can be copied into this header: its selector
    // names a selection of the same type and size here.
    bool canCopySelectionOf(const fndm_ChoiceHeader& other) const;
    // Equal selectors, catalogs holding the same descriptors in order, and
    // equal values.
    bool isEqual(const fndm_ChoiceHeader& other) const;

    // "{", the selected type's name ("VOID" without selection) and the value,
    // "}".
    std::ostream& print(std::ostream& stream, int level, int spacesPerLevel) const;

    fndm_ChoiceCatalog* catalog() const { return d_catalog_p; }
    int flags() const { return d_flags; }
    // Where values too large for the header go: the catalog's allocator.
    fndma_Allocator* valueAllocator() const;

private:
    struct alignas(8) Storage {
        unsigned char d_bytes[VALUE_STORAGE_SIZE];
    };

    static bool isInPlace(const fndm_ElemAttr* attr) { return attr->d_size <= VALUE_STORAGE_SIZE; }
    const fndm_ElemAttr* currentDescriptor() const;
    bool isSelector(int index) const;
    // Replaces the current selection by the value build(address) constructs,
    // built completely (in a scratch storage or its own memory) before the
    // current value goes.
    template <class BUILD>
    void* replaceSelection(int newSelector, const fndm_ElemAttr* attr, const BUILD& build);
    // Takes other's members bytewise and leaves other with no selection.
    void takeFrom(fndm_ChoiceHeader& other);
    void* outOfPlaceValue() const;

    fndm_ChoiceCatalog* d_catalog_p;
    int d_selector = -1;
    int d_flags;
    Storage d_storage = {};
};

}  // namespace OstraneLP
