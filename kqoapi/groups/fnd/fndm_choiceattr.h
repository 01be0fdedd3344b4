#pragma once

#include "kqoapi/groups/fnd/fndm_elemattr.h"

namespace OstraneLP {

// The descriptors of CHOICE (the value is a fndm_ChoiceImp, relocated
// bytewise) and of CHOICE_ARRAY_ITEM (a fndm_ChoiceHeader inside a choice
// array). Items are made only by their array, so the item descriptor has no
// operation that builds, copies, destroys or relocates a value, and an item
// cannot be a column of a row.
struct fndm_ChoiceAttr {
    static const fndm_ElemAttr CHOICE_ATTR;
    static const fndm_ElemAttr CHOICE_ARRAY_ITEM_ATTR;
};

}  // namespace OstraneLP
