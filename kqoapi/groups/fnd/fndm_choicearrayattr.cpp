/*
 * Builds the CHOICE_ARRAY descriptor by handing two callbacks to the shared aggregate operations:
 * one empties an array, the other tells whether it is unset.
 */
#include "kqoapi/groups/fnd/fndm_choicearrayattr.h"

#include "kqoapi/groups/fnd/fndm_aggregateops.h"
#include "kqoapi/groups/fnd/fndm_choicearrayimp.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"

namespace OstraneLP {
namespace {

void removeAll(fndm_ChoiceArrayImp& array) {
    array.removeAll();
}

// Selection types alone, with no items, already make an array count as set.
bool hasNoItemsNorSelectionTypes(const fndm_ChoiceArrayImp& array) {
    return array.numItems() == 0 && array.numSelections() == 0;
}

}  // namespace

const fndm_ElemAttr fndm_ChoiceArrayAttr::CHOICE_ARRAY_ATTR =
    fndm_AggregateOps<fndm_ChoiceArrayImp, &removeAll, &hasNoItemsNorSelectionTypes>::descriptor(
        fndm_ElemType::CHOICE_ARRAY);

}  // namespace OstraneLP
