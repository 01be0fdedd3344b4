/*
 * Builds the LIST descriptor from the generic aggregate operations, giving them two free functions
 * that empty a list and test for zero length, since the template takes plain function pointers.
 */
#include "kqoapi/groups/fnd/fndm_listattr.h"

#include "kqoapi/groups/fnd/fndm_aggregateops.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_listimp.h"

namespace OstraneLP {
namespace {

void removeAllElements(fndm_ListImp& list) {
    list.removeAllElements();
}

bool hasNoElements(const fndm_ListImp& list) {
    return list.length() == 0;
}

}  // namespace

const fndm_ElemAttr fndm_ListAttr::LIST_ATTR =
    fndm_AggregateOps<fndm_ListImp, &removeAllElements, &hasNoElements>::descriptor(
        fndm_ElemType::LIST);

}  // namespace OstraneLP
