#pragma once

#include <ostream>

#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

// The constant descriptor of one element type: size and alignment for row
// layout, and the operations every container calls instead of switching on
// the type. obj, src, lhs and rhs are untyped addresses of storage of the
// type's size and alignment.
struct fndm_ElemAttr {
    int d_elemEnum;
    int d_size;
    int d_alignment;

    void (*unsetConstruct)(void* obj, int allocationMode, fndma_Allocator* allocator);
    void (*copyConstruct)(void* obj, const void* src, int allocationMode,
                          fndma_Allocator* allocator);
    void (*destroy)(void* obj);
    void (*assign)(void* obj, const void* src);
    // Relocates the live value at src into the raw storage obj; src is raw
    // storage afterwards.
    void (*move)(void* obj, void* src);
    void (*makeUnset)(void* obj);
    bool (*isUnset)(const void* obj);
    bool (*areEqual)(const void* lhs, const void* rhs);
    std::ostream& (*print)(const void* obj, std::ostream& stream, int level, int spacesPerLevel);

    // The entry of type 0 of the 35-entry table; index it with -3..31.
    static const fndm_ElemAttr* const* lookupTable();
    // The descriptor of one scalar value of type: the type's own for a scalar,
    // its base type's for an array, VOID's for anything else.
    static const fndm_ElemAttr* lookupScalar(int type);

    // The slots of the aggregate types (ROW, LIST, TABLE, CHOICE,
    // CHOICE_ARRAY_ITEM, CHOICE_ARRAY) hold their containers' descriptors, with
    // this platform's sizes, from the first use of the table on. This
    // replaces the slot of descriptor.d_elemEnum by a copy of descriptor (a
    // test lends a slot a descriptor of its own and puts the original back);
    // any other type is refused through the assertion handler.
    static void installAggregate(const fndm_ElemAttr& descriptor);
};

}  // namespace OstraneLP
