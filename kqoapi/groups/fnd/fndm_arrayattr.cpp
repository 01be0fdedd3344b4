/*
 * Defines the descriptor table entry of each array element type. Every entry pairs an element type
 * code with the operations and the vector type for one scalar representation, so generic code can
 * handle an array value through function pointers without knowing what it holds.
 */
#include "kqoapi/groups/fnd/fndm_arrayattr.h"

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_valueops.h"

namespace OstraneLP {
namespace {

// Takes both the operations and the value type from the one TYPE, so the two cannot disagree
// within an entry.
template <class TYPE>
constexpr fndm_ElemAttr array(int type) {
    return fndm_makeElemAttr<fndm_ArrayOps<TYPE>, fndm_Array<TYPE>>(type);
}

}  // namespace

// constinit makes compilation fail unless the entry is a constant, so other static initialisers
// can use it whatever order they run in.
constinit const fndm_ElemAttr fndm_ArrayAttr::CHAR_ARRAY_ATTR =
    array<char>(fndm_ElemType::CHAR_ARRAY);
constinit const fndm_ElemAttr fndm_ArrayAttr::SHORT_ARRAY_ATTR =
    array<short>(fndm_ElemType::SHORT_ARRAY);
constinit const fndm_ElemAttr fndm_ArrayAttr::INT_ARRAY_ATTR = array<int>(fndm_ElemType::INT_ARRAY);
constinit const fndm_ElemAttr fndm_ArrayAttr::INT64_ARRAY_ATTR =
    array<std::int64_t>(fndm_ElemType::INT64_ARRAY);
constinit const fndm_ElemAttr fndm_ArrayAttr::FLOAT_ARRAY_ATTR =
    array<float>(fndm_ElemType::FLOAT_ARRAY);
constinit const fndm_ElemAttr fndm_ArrayAttr::DOUBLE_ARRAY_ATTR =
    array<double>(fndm_ElemType::DOUBLE_ARRAY);
constinit const fndm_ElemAttr fndm_ArrayAttr::STRING_ARRAY_ATTR =
    array<fndm_String>(fndm_ElemType::STRING_ARRAY);
constinit const fndm_ElemAttr fndm_ArrayAttr::DATETIME_ARRAY_ATTR =
    array<fndt_Datetime>(fndm_ElemType::DATETIME_ARRAY);
constinit const fndm_ElemAttr fndm_ArrayAttr::DATE_ARRAY_ATTR =
    array<fndt_Date>(fndm_ElemType::DATE_ARRAY);
constinit const fndm_ElemAttr fndm_ArrayAttr::TIME_ARRAY_ATTR =
    array<fndt_Time>(fndm_ElemType::TIME_ARRAY);
// std::vector<bool> packs its elements into bits, so they have no bool address to point to.
constinit const fndm_ElemAttr fndm_ArrayAttr::BOOL_ARRAY_ATTR =
    array<bool>(fndm_ElemType::BOOL_ARRAY);
constinit const fndm_ElemAttr fndm_ArrayAttr::DATETIMETZ_ARRAY_ATTR =
    array<fndt_DatetimeTz>(fndm_ElemType::DATETIMETZ_ARRAY);
constinit const fndm_ElemAttr fndm_ArrayAttr::DATETZ_ARRAY_ATTR =
    array<fndt_DateTz>(fndm_ElemType::DATETZ_ARRAY);
constinit const fndm_ElemAttr fndm_ArrayAttr::TIMETZ_ARRAY_ATTR =
    array<fndt_TimeTz>(fndm_ElemType::TIMETZ_ARRAY);

}  // namespace OstraneLP
