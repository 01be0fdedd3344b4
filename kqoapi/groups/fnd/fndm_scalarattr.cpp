/*
 * Defines the descriptor objects through which rows handle VOID and scalar values without knowing
 * their C++ types. Each one joins a type code with the size, alignment and operations of one C++
 * type, built by fndm_makeElemAttr. VOID has its own set of operations that touch no memory.
 */
#include "kqoapi/groups/fnd/fndm_scalarattr.h"

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_valueops.h"

namespace OstraneLP {
namespace {

// Operations for a value without bytes. The pointers are ignored, so they may point at the end of
// a block or at a neighbouring column's value.
struct VoidOps {
    static void unsetConstruct(void*, int, fndma_Allocator*) {}
    static void copyConstruct(void*, const void*, int, fndma_Allocator*) {}
    static void destroy(void*) {}
    static void assign(void*, const void*) {}
    static void move(void*, void*) {}
    static void makeUnset(void*) {}
    // A VOID value is unset at all times, and any two are equal, so VOID columns never make two
    // rows differ.
    static bool isUnset(const void*) { return true; }
    static bool areEqual(const void*, const void*) { return true; }
    // Never indented, whatever the level.
    static std::ostream& print(const void*, std::ostream& stream, int, int spacesPerLevel) {
        return fndu_PrintValue::printWith(stream, 0, spacesPerLevel, [&] { stream << "<Void>"; });
    }
};

// VOID occupies nothing; alignment 1 lets it sit anywhere.
struct VoidValue {};

// TYPE fixes the operations and the representation, while type is just the code stored with them;
// the two must be paired correctly at each use below.
template <class TYPE>
constexpr fndm_ElemAttr scalar(int type) {
    return fndm_makeElemAttr<fndm_ScalarOps<TYPE>, TYPE>(type);
}

constexpr fndm_ElemAttr voidAttr() {
    fndm_ElemAttr attr = fndm_makeElemAttr<VoidOps, VoidValue>(fndm_ElemType::VOID);
    // An empty struct still has a sizeof of at least 1 in C++, so the size is set by hand. A VOID
    // column placed at end 12 then leaves the end at 12.
    attr.d_size = 0;
    return attr;
}

}  // namespace

// constinit makes the compiler reject anything but constant initialization, so static initializers
// in other source files can use these descriptors whatever order they run in.
constinit const fndm_ElemAttr fndm_ScalarAttr::VOID_ATTR = voidAttr();
constinit const fndm_ElemAttr fndm_ScalarAttr::CHAR_ATTR = scalar<char>(fndm_ElemType::CHAR);
constinit const fndm_ElemAttr fndm_ScalarAttr::SHORT_ATTR = scalar<short>(fndm_ElemType::SHORT);
constinit const fndm_ElemAttr fndm_ScalarAttr::INT_ATTR = scalar<int>(fndm_ElemType::INT);
constinit const fndm_ElemAttr fndm_ScalarAttr::INT64_ATTR =
    scalar<std::int64_t>(fndm_ElemType::INT64);
constinit const fndm_ElemAttr fndm_ScalarAttr::FLOAT_ATTR = scalar<float>(fndm_ElemType::FLOAT);
constinit const fndm_ElemAttr fndm_ScalarAttr::DOUBLE_ATTR = scalar<double>(fndm_ElemType::DOUBLE);
constinit const fndm_ElemAttr fndm_ScalarAttr::STRING_ATTR =
    scalar<fndm_String>(fndm_ElemType::STRING);
constinit const fndm_ElemAttr fndm_ScalarAttr::DATETIME_ATTR =
    scalar<fndt_Datetime>(fndm_ElemType::DATETIME);
constinit const fndm_ElemAttr fndm_ScalarAttr::DATE_ATTR = scalar<fndt_Date>(fndm_ElemType::DATE);
constinit const fndm_ElemAttr fndm_ScalarAttr::TIME_ATTR = scalar<fndt_Time>(fndm_ElemType::TIME);
constinit const fndm_ElemAttr fndm_ScalarAttr::BOOL_ATTR = scalar<bool>(fndm_ElemType::BOOL);
constinit const fndm_ElemAttr fndm_ScalarAttr::DATETIMETZ_ATTR =
    scalar<fndt_DatetimeTz>(fndm_ElemType::DATETIMETZ);
constinit const fndm_ElemAttr fndm_ScalarAttr::DATETZ_ATTR =
    scalar<fndt_DateTz>(fndm_ElemType::DATETZ);
constinit const fndm_ElemAttr fndm_ScalarAttr::TIMETZ_ATTR =
    scalar<fndt_TimeTz>(fndm_ElemType::TIMETZ);

}  // namespace OstraneLP
