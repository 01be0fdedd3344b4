#include "kqoapi/groups/fnd/fndm_choicearrayattr.h"

#include <cstring>
#include <new>

#include "kqoapi/groups/fnd/fndm_choicearrayimp.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"

namespace OstraneLP {
namespace {

fndm_ChoiceArrayImp& array(void* obj) {
    return *static_cast<fndm_ChoiceArrayImp*>(obj);
}

const fndm_ChoiceArrayImp& array(const void* obj) {
    return *static_cast<const fndm_ChoiceArrayImp*>(obj);
}

void unsetConstruct(void* obj, int allocationMode, fndma_Allocator* allocator) {
    new (obj) fndm_ChoiceArrayImp(allocationMode, allocator);
}

void copyConstruct(void* obj, const void* src, int allocationMode, fndma_Allocator* allocator) {
    new (obj) fndm_ChoiceArrayImp(array(src), allocationMode, allocator);
}

void destroy(void* obj) {
    array(obj).~fndm_ChoiceArrayImp();
}

void assign(void* obj, const void* src) {
    array(obj) = array(src);
}

void move(void* obj, void* src) {
    std::memcpy(obj, src, sizeof(fndm_ChoiceArrayImp));
}

void makeUnset(void* obj) {
    array(obj).removeAll();
}

bool isUnset(const void* obj) {
    return array(obj).numItems() == 0 && array(obj).numSelections() == 0;
}

bool areEqual(const void* lhs, const void* rhs) {
    return array(lhs).isEqual(array(rhs));
}

std::ostream& print(const void* obj, std::ostream& stream, int level, int spacesPerLevel) {
    return array(obj).print(stream, level, spacesPerLevel);
}

}  // namespace

const fndm_ElemAttr fndm_ChoiceArrayAttr::CHOICE_ARRAY_ATTR = {
    fndm_ElemType::CHOICE_ARRAY,
    static_cast<int>(sizeof(fndm_ChoiceArrayImp)),
    static_cast<int>(alignof(fndm_ChoiceArrayImp)),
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
