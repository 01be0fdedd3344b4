#pragma once

#include "kqoapi/groups/fnd/fndm_elemattr.h"

namespace OstraneLP {

// The descriptors of VOID and of the fourteen scalar types. Their sizes and
// alignments are those of this platform's representations.
struct fndm_ScalarAttr {
    static const fndm_ElemAttr VOID_ATTR;
    static const fndm_ElemAttr CHAR_ATTR;
    static const fndm_ElemAttr SHORT_ATTR;
    static const fndm_ElemAttr INT_ATTR;
    static const fndm_ElemAttr INT64_ATTR;
    static const fndm_ElemAttr FLOAT_ATTR;
    static const fndm_ElemAttr DOUBLE_ATTR;
    static const fndm_ElemAttr STRING_ATTR;
    static const fndm_ElemAttr DATETIME_ATTR;
    static const fndm_ElemAttr DATE_ATTR;
    static const fndm_ElemAttr TIME_ATTR;
    static const fndm_ElemAttr BOOL_ATTR;
    static const fndm_ElemAttr DATETIMETZ_ATTR;
    static const fndm_ElemAttr DATETZ_ATTR;
    static const fndm_ElemAttr TIMETZ_ATTR;
};

}  // namespace OstraneLP
