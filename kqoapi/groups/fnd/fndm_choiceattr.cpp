/*
 * Supplies the operations behind the two choice descriptors. A whole choice goes through the
 * shared aggregate operations with two callbacks, while an array item is driven by small functions
 * that cast the untyped address to a fndm_ChoiceHeader and forward to it.
 */
#include "kqoapi/groups/fnd/fndm_choiceattr.h"

#include "kqoapi/groups/fnd/fndm_aggregateops.h"
#include "kqoapi/groups/fnd/fndm_choiceimp.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"

namespace OstraneLP {
namespace {

// The selection types go too, although a choice without a selection already
// counts as unset.
void removeAll(fndm_ChoiceImp& choice) {
    choice.removeAll();
}

bool hasNoSelection(const fndm_ChoiceImp& choice) {
    return choice.isUnset();
}

const fndm_ChoiceHeader& header(const void* obj) {
    return *static_cast<const fndm_ChoiceHeader*>(obj);
}

// Drops the selection only. The catalog stays untouched because the other items of the array use
// it too.
void makeItemUnset(void* obj) {
    static_cast<fndm_ChoiceHeader*>(obj)->clear();
}

bool isItemUnset(const void* obj) {
    return header(obj).isUnset();
}

bool areItemsEqual(const void* lhs, const void* rhs) {
    return header(lhs).isEqual(header(rhs));
}

std::ostream& printItem(const void* obj, std::ostream& stream, int level, int spacesPerLevel) {
    return header(obj).print(stream, level, spacesPerLevel);
}

}  // namespace

const fndm_ElemAttr fndm_ChoiceAttr::CHOICE_ATTR =
    fndm_AggregateOps<fndm_ChoiceImp, &removeAll, &hasNoSelection>::descriptor(
        fndm_ElemType::CHOICE);

// canBeSelected refuses a descriptor that lacks any of its operations, so the null entries also
// keep an item from being a selection of another choice.
const fndm_ElemAttr fndm_ChoiceAttr::CHOICE_ARRAY_ITEM_ATTR = {
    fndm_ElemType::CHOICE_ARRAY_ITEM,
    static_cast<int>(sizeof(fndm_ChoiceHeader)),
    static_cast<int>(alignof(fndm_ChoiceHeader)),
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    &makeItemUnset,
    &isItemUnset,
    &areItemsEqual,
    &printItem};

}  // namespace OstraneLP
