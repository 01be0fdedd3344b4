#pragma once

#include "kqoapi/groups/fnd/fndm_elemattr.h"

namespace OstraneLP {

// The descriptor of TABLE: the value is a fndm_TableImp, relocated bytewise.
// An element built in a row takes the row's flags as its allocation mode,
// so a table inside an arena stays in the arena.
struct fndm_TableAttr {
    static const fndm_ElemAttr TABLE_ATTR;
};

}  // namespace OstraneLP
