#include "kqoapi/groups/fnd/fndm_listattr.h"

#include <cstring>
#include <new>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_listimp.h"

namespace OstraneLP {
namespace {

fndm_ListImp& list(void* obj) {
    return *static_cast<fndm_ListImp*>(obj);
}

const fndm_ListImp& list(const void* obj) {
    return *static_cast<const fndm_ListImp*>(obj);
}

void unsetConstruct(void* obj, int allocationMode, fndma_Allocator* allocator) {
    new (obj) fndm_ListImp(allocationMode, allocator);
}

void copyConstruct(void* obj, const void* src, int allocationMode, fndma_Allocator* allocator) {
    new (obj) fndm_ListImp(list(src).row(), allocationMode, allocator);
}

void destroy(void* obj) {
    list(obj).~fndm_ListImp();
}

void assign(void* obj, const void* src) {
    list(obj) = list(src);
}

// Nothing in a list points back at the list object itself, so it relocates
// by its bytes.
void move(void* obj, void* src) {
    std::memcpy(obj, src, sizeof(fndm_ListImp));
}

void makeUnset(void* obj) {
    list(obj).removeAllElements();
}

bool isUnset(const void* obj) {
    return list(obj).length() == 0;
}

bool areEqual(const void* lhs, const void* rhs) {
    return list(lhs).isEqual(list(rhs));
}

std::ostream& print(const void* obj, std::ostream& stream, int level, int spacesPerLevel) {
    return list(obj).print(stream, level, spacesPerLevel);
}

}  // namespace

const fndm_ElemAttr fndm_ListAttr::LIST_ATTR = {fndm_ElemType::LIST,
                                                static_cast<int>(sizeof(fndm_ListImp)),
                                                static_cast<int>(alignof(fndm_ListImp)),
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
