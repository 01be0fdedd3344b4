/*
 * Maps element type numbers to the descriptors through which containers handle their values. The
 * pointer table itself never changes: scalar and array entries lead straight to their descriptors,
 * while the six aggregate entries lead to writable slots that start zeroed. lookupTable and
 * installAggregate both make sure that the slots are filled before going on. Replacing a slot
 * changes its contents, not its address, so pointers taken from the table earlier see the new
 * descriptor.
 */
#include "kqoapi/groups/fnd/fndm_elemattr.h"

#include "kqoapi/groups/fnd/fndm_arrayattr.h"
#include "kqoapi/groups/fnd/fndm_choicearrayattr.h"
#include "kqoapi/groups/fnd/fndm_choiceattr.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_listattr.h"
#include "kqoapi/groups/fnd/fndm_rowattr.h"
#include "kqoapi/groups/fnd/fndm_scalarattr.h"
#include "kqoapi/groups/fnd/fndm_tableattr.h"
#include "kqoapi/groups/fnd/fnds_assert.h"

namespace OstraneLP {
namespace {

// The aggregate slots take their containers' descriptors on first use of
// the table (installAggregates); until then nothing can reach them.
constinit fndm_ElemAttr gChoiceArrayItemAttr = {};
constinit fndm_ElemAttr gRowAttr = {};
constinit fndm_ElemAttr gListAttr = {};
constinit fndm_ElemAttr gTableAttr = {};
constinit fndm_ElemAttr gChoiceAttr = {};
constinit fndm_ElemAttr gChoiceArrayAttr = {};

// The position is the type number plus 3: CHOICE_ARRAY_ITEM (-3) is entry 0, CHAR (0) is entry 3
// and CHOICE_ARRAY (31) is entry 34. Entries must stay in type order, because a misplaced one
// still compiles and gives its neighbour's descriptor.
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

// The table gives only const access, so writes find their slot here. The cases must match the slot
// entries of the table; null means that the type has no slot.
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

void storeAggregate(const fndm_ElemAttr& descriptor) {
    fndm_ElemAttr* slot = aggregateSlot(descriptor.d_elemEnum);
    FNDS_ASSERT(slot);
    if (slot == nullptr) return;
    *slot = descriptor;
}

// Done once, by the first caller of the table in any thread. Referring to the
// containers' descriptors here also links the containers into every program
// that can reach an aggregate slot.
bool installAggregates() {
    for (const fndm_ElemAttr* descriptor :
         {&fndm_ChoiceAttr::CHOICE_ARRAY_ITEM_ATTR, &fndm_RowAttr::ROW_ATTR,
          &fndm_ListAttr::LIST_ATTR, &fndm_TableAttr::TABLE_ATTR, &fndm_ChoiceAttr::CHOICE_ATTR,
          &fndm_ChoiceArrayAttr::CHOICE_ARRAY_ATTR}) {
        // This calls storeAggregate and not installAggregate, which would enter
        // ensureAggregatesInstalled again while its static is still being initialized.
        storeAggregate(*descriptor);
    }
    // The result exists only so that the call can initialize a static variable.
    return true;
}

void ensureAggregatesInstalled() {
    // The language runs this initializer once and makes other threads wait until it has finished;
    // later calls only pass the check.
    [[maybe_unused]] static const bool installed = installAggregates();
}

}  // namespace

const fndm_ElemAttr* const* fndm_ElemAttr::lookupTable() {
    ensureAggregatesInstalled();
    return kTable + fndm_ElemType::NUM_PSEUDO_TYPES;
}

const fndm_ElemAttr* fndm_ElemAttr::lookupScalar(int type) {
    // INT_ARRAY (12) becomes INT (2) and gets INT's descriptor. TABLE (21) becomes LIST (20),
    // which is no scalar, so it ends at VOID, as does a number out of range.
    if (fndm_ElemType::isArrayType(type)) type = fndm_ElemType::baseTypeOf(type);
    if (!fndm_ElemType::isScalarType(type)) return &fndm_ScalarAttr::VOID_ATTR;
    return lookupTable()[type];
}

void fndm_ElemAttr::installAggregate(const fndm_ElemAttr& descriptor) {
    // The regular descriptors go in first; otherwise the first later use of the table would
    // install them over the descriptor stored here.
    ensureAggregatesInstalled();
    storeAggregate(descriptor);
}

}  // namespace OstraneLP
