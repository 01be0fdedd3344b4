#include "kqoapi/groups/fnd/fndm_tableattr.h"

#include <cstring>
#include <new>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_tableimp.h"

namespace OstraneLP {
namespace {

fndm_TableImp& table(void* obj) {
    return *static_cast<fndm_TableImp*>(obj);
}

const fndm_TableImp& table(const void* obj) {
    return *static_cast<const fndm_TableImp*>(obj);
}

void unsetConstruct(void* obj, int allocationMode, fndma_Allocator* allocator) {
    new (obj) fndm_TableImp(allocationMode, allocator);
}

void copyConstruct(void* obj, const void* src, int allocationMode, fndma_Allocator* allocator) {
    new (obj) fndm_TableImp(table(src), allocationMode, allocator);
}

void destroy(void* obj) {
    table(obj).~fndm_TableImp();
}

void assign(void* obj, const void* src) {
    table(obj) = table(src);
}

void move(void* obj, void* src) {
    std::memcpy(obj, src, sizeof(fndm_TableImp));
}

void makeUnset(void* obj) {
    table(obj).removeAll();
}

bool isUnset(const void* obj) {
    return table(obj).numRows() == 0 && table(obj).numColumns() == 0;
}

bool areEqual(const void* lhs, const void* rhs) {
    return table(lhs).isEqual(table(rhs));
}

std::ostream& print(const void* obj, std::ostream& stream, int level, int spacesPerLevel) {
    return table(obj).print(stream, level, spacesPerLevel);
}

}  // namespace

const fndm_ElemAttr fndm_TableAttr::TABLE_ATTR = {fndm_ElemType::TABLE,
                                                  static_cast<int>(sizeof(fndm_TableImp)),
                                                  static_cast<int>(alignof(fndm_TableImp)),
                                                  &unsetConstruct,
                                                  &copyConstruct,
                                                  &destroy,
                                                  &assign,
                                                  &move,
                                                  &makeUnset,
                                                  &isUnset,
                                                  &areEqual,
                                                  &print};

}  // namespace OstraneLP
