#pragma once

#include "kqoapi/groups/fnd/fndm_elemattr.h"

namespace OstraneLP {

// The descriptor of LIST: the value is a fndm_ListImp, relocated bytewise.
// The allocation mode an element is built with is the containing row's
// flags, so a list inside an arena stays in the arena.
struct fndm_ListAttr {
    static const fndm_ElemAttr LIST_ATTR;
};

}  // namespace OstraneLP
