#pragma once

#include "kqoapi/groups/fnd/fndm_elemattr.h"

namespace OstraneLP {

// The descriptor of CHOICE_ARRAY: the value is a fndm_ChoiceArrayImp,
// relocated bytewise.
struct fndm_ChoiceArrayAttr {
    static const fndm_ElemAttr CHOICE_ARRAY_ATTR;
};

}  // namespace OstraneLP
