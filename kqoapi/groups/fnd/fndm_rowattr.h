#pragma once

#include "kqoapi/groups/fnd/fndm_elemattr.h"

namespace OstraneLP {

// The descriptor of ROW: the value is a row block itself (its header and
// data). Rows are made by their definitions, so the five operations that
// build, copy, destroy or relocate a value are absent and a row cannot be a
// column of another row.
struct fndm_RowAttr {
    static const fndm_ElemAttr ROW_ATTR;
};

}  // namespace OstraneLP
