#pragma once

#include "kqoapi/groups/fnd/fndm_elemattr.h"

namespace OstraneLP {

// One element's data together with the descriptor that knows its type.
struct fndm_ElemRef {
    void* d_data_p;
    const fndm_ElemAttr* d_elemAttr_p;
};

}  // namespace OstraneLP
