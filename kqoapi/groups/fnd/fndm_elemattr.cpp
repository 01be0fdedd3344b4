#include "kqoapi/groups/fnd/fndm_elemattr.h"

#include <vector>

#include "kqoapi/groups/fnd/fndm_arrayattr.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_scalarattr.h"
#include "kqoapi/groups/fnd/fnds_assert.h"

namespace OstraneLP {
namespace {

// This platform's sizes of the aggregate objects, from their member lists;
// each container states its own when it installs its descriptor.
struct RowMirror {
    void* d_rowDef_p;
};
struct ChoiceHeaderMirror {
    void* d_catalog_p;
    int d_selector;
    int d_flags;
    alignas(8) unsigned char d_storage[56];
};
struct ChoiceMirror {
    ChoiceHeaderMirror d_header;
    void* d_originalAllocator_p;
};
struct AggregateMirror {
    int d_allocationMode;
    void* d_originalAllocator_p;
    void* d_internalAllocator_p;
    void* d_rowDef_p;
};
struct ListMirror {
    AggregateMirror d_aggregate;
    void* d_row_p;
};
struct TableMirror {
    AggregateMirror d_aggregate;
    void* d_pool[4];
    std::vector<void*> d_rows;
};
struct ChoiceArrayMirror {
    AggregateMirror d_aggregate;
    int d_catalogMode;
    std::vector<ChoiceHeaderMirror> d_items;
};

// Until its container installs the real operations, a call reports itself
// through the assertion handler rather than jumping through a null pointer.
void reportMissingContainer() {
    const bool aggregateContainerInstalled = false;
    FNDS_ASSERT(aggregateContainerInstalled);
}

struct MissingOps {
    static void unsetConstruct(void*, int, fndma_Allocator*) { reportMissingContainer(); }
    static void copyConstruct(void*, const void*, int, fndma_Allocator*) {
        reportMissingContainer();
    }
    static void destroy(void*) { reportMissingContainer(); }
    static void assign(void*, const void*) { reportMissingContainer(); }
    static void move(void*, void*) { reportMissingContainer(); }
    static void makeUnset(void*) { reportMissingContainer(); }
    static bool isUnset(const void*) {
        reportMissingContainer();
        return true;
    }
    static bool areEqual(const void*, const void*) {
        reportMissingContainer();
        return false;
    }
    static std::ostream& print(const void*, std::ostream& stream, int, int) {
        reportMissingContainer();
        return stream;
    }
};

template <class MIRROR>
constexpr fndm_ElemAttr provisional(int type) {
    return {type,
            static_cast<int>(sizeof(MIRROR)),
            static_cast<int>(alignof(MIRROR)),
            &MissingOps::unsetConstruct,
            &MissingOps::copyConstruct,
            &MissingOps::destroy,
            &MissingOps::assign,
            &MissingOps::move,
            &MissingOps::makeUnset,
            &MissingOps::isUnset,
            &MissingOps::areEqual,
            &MissingOps::print};
}

constinit fndm_ElemAttr gChoiceArrayItemAttr =
    provisional<ChoiceHeaderMirror>(fndm_ElemType::CHOICE_ARRAY_ITEM);
constinit fndm_ElemAttr gRowAttr = provisional<RowMirror>(fndm_ElemType::ROW);
constinit fndm_ElemAttr gListAttr = provisional<ListMirror>(fndm_ElemType::LIST);
constinit fndm_ElemAttr gTableAttr = provisional<TableMirror>(fndm_ElemType::TABLE);
constinit fndm_ElemAttr gChoiceAttr = provisional<ChoiceMirror>(fndm_ElemType::CHOICE);
constinit fndm_ElemAttr gChoiceArrayAttr =
    provisional<ChoiceArrayMirror>(fndm_ElemType::CHOICE_ARRAY);

constinit const fndm_ElemAttr* const
    kTable[fndm_ElemType::NUM_PSEUDO_TYPES + fndm_ElemType::NUM_TYPES] = {
        &gChoiceArrayItemAttr,
        &gRowAttr,
        &fndm_ScalarAttr::VOID_ATTR,
        &fndm_ScalarAttr::CHAR_ATTR,
        &fndm_ScalarAttr::SHORT_ATTR,
        &fndm_ScalarAttr::INT_ATTR,
        &fndm_ScalarAttr::INT64_ATTR,
        &fndm_ScalarAttr::FLOAT_ATTR,
        &fndm_ScalarAttr::DOUBLE_ATTR,
        &fndm_ScalarAttr::STRING_ATTR,
        &fndm_ScalarAttr::DATETIME_ATTR,
        &fndm_ScalarAttr::DATE_ATTR,
        &fndm_ScalarAttr::TIME_ATTR,
        &fndm_ArrayAttr::CHAR_ARRAY_ATTR,
        &fndm_ArrayAttr::SHORT_ARRAY_ATTR,
        &fndm_ArrayAttr::INT_ARRAY_ATTR,
        &fndm_ArrayAttr::INT64_ARRAY_ATTR,
        &fndm_ArrayAttr::FLOAT_ARRAY_ATTR,
        &fndm_ArrayAttr::DOUBLE_ARRAY_ATTR,
        &fndm_ArrayAttr::STRING_ARRAY_ATTR,
        &fndm_ArrayAttr::DATETIME_ARRAY_ATTR,
        &fndm_ArrayAttr::DATE_ARRAY_ATTR,
        &fndm_ArrayAttr::TIME_ARRAY_ATTR,
        &gListAttr,
        &gTableAttr,
        &fndm_ScalarAttr::BOOL_ATTR,
        &fndm_ScalarAttr::DATETIMETZ_ATTR,
        &fndm_ScalarAttr::DATETZ_ATTR,
        &fndm_ScalarAttr::TIMETZ_ATTR,
        &fndm_ArrayAttr::BOOL_ARRAY_ATTR,
        &fndm_ArrayAttr::DATETIMETZ_ARRAY_ATTR,
        &fndm_ArrayAttr::DATETZ_ARRAY_ATTR,
        &fndm_ArrayAttr::TIMETZ_ARRAY_ATTR,
        &gChoiceAttr,
        &gChoiceArrayAttr,
};

fndm_ElemAttr* aggregateSlot(int type) {
    switch (type) {
        case fndm_ElemType::CHOICE_ARRAY_ITEM:
            return &gChoiceArrayItemAttr;
        case fndm_ElemType::ROW:
            return &gRowAttr;
        case fndm_ElemType::LIST:
            return &gListAttr;
        case fndm_ElemType::TABLE:
            return &gTableAttr;
        case fndm_ElemType::CHOICE:
            return &gChoiceAttr;
        case fndm_ElemType::CHOICE_ARRAY:
            return &gChoiceArrayAttr;
        default:
            return nullptr;
    }
}

}  // namespace

const fndm_ElemAttr* const* fndm_ElemAttr::lookupTable() {
    return kTable + fndm_ElemType::NUM_PSEUDO_TYPES;
}

const fndm_ElemAttr* fndm_ElemAttr::lookupScalar(int type) {
    if (fndm_ElemType::isArrayType(type)) type = fndm_ElemType::baseTypeOf(type);
    if (!fndm_ElemType::isScalarType(type)) return &fndm_ScalarAttr::VOID_ATTR;
    return lookupTable()[type];
}

void fndm_ElemAttr::installAggregate(const fndm_ElemAttr& descriptor) {
    fndm_ElemAttr* slot = aggregateSlot(descriptor.d_elemEnum);
    FNDS_ASSERT(slot);
    if (slot == nullptr) return;
    *slot = descriptor;
}

}  // namespace OstraneLP
