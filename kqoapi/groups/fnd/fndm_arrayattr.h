#pragma once

#include "kqoapi/groups/fnd/fndm_elemattr.h"

namespace OstraneLP {

// The descriptors of the fourteen array types, each over an fndm_Array of its
// base type's representation.
struct fndm_ArrayAttr {
    static const fndm_ElemAttr CHAR_ARRAY_ATTR;
    static const fndm_ElemAttr SHORT_ARRAY_ATTR;
    static const fndm_ElemAttr INT_ARRAY_ATTR;
    static const fndm_ElemAttr INT64_ARRAY_ATTR;
    static const fndm_ElemAttr FLOAT_ARRAY_ATTR;
    static const fndm_ElemAttr DOUBLE_ARRAY_ATTR;
    static const fndm_ElemAttr STRING_ARRAY_ATTR;
    static const fndm_ElemAttr DATETIME_ARRAY_ATTR;
    static const fndm_ElemAttr DATE_ARRAY_ATTR;
    static const fndm_ElemAttr TIME_ARRAY_ATTR;
    static const fndm_ElemAttr BOOL_ARRAY_ATTR;
    static const fndm_ElemAttr DATETIMETZ_ARRAY_ATTR;
    static const fndm_ElemAttr DATETZ_ARRAY_ATTR;
    static const fndm_ElemAttr TIMETZ_ARRAY_ATTR;
};

}  // namespace OstraneLP
