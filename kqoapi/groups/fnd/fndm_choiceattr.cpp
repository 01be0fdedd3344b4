#include "kqoapi/groups/fnd/fndm_choiceattr.h"

#include <cstring>
#include <new>

#include "kqoapi/groups/fnd/fndm_choiceimp.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"

namespace OstraneLP {
namespace {

fndm_ChoiceImp& choice(void* obj) {
    return *static_cast<fndm_ChoiceImp*>(obj);
}

const fndm_ChoiceImp& choice(const void* obj) {
    return *static_cast<const fndm_ChoiceImp*>(obj);
}

const fndm_ChoiceHeader& header(const void* obj) {
    return *static_cast<const fndm_ChoiceHeader*>(obj);
}

void unsetConstruct(void* obj, int allocationMode, fndma_Allocator* allocator) {
    new (obj) fndm_ChoiceImp(allocationMode, allocator);
}

void copyConstruct(void* obj, const void* src, int allocationMode, fndma_Allocator* allocator) {
    new (obj) fndm_ChoiceImp(choice(src), allocationMode, allocator);
}

void destroy(void* obj) {
    choice(obj).~fndm_ChoiceImp();
}

void assign(void* obj, const void* src) {
    choice(obj) = choice(src);
}

void move(void* obj, void* src) {
    std::memcpy(obj, src, sizeof(fndm_ChoiceImp));
}

// The selection types go too, although a choice without a selection already
// counts as unset.
void makeUnset(void* obj) {
    choice(obj).removeAll();
}

bool isUnset(const void* obj) {
    return header(obj).isUnset();
}

bool areEqual(const void* lhs, const void* rhs) {
    return header(lhs).isEqual(header(rhs));
}

std::ostream& print(const void* obj, std::ostream& stream, int level, int spacesPerLevel) {
    return choice(obj).print(stream, level, spacesPerLevel);
}

void makeItemUnset(void* obj) {
    static_cast<fndm_ChoiceHeader*>(obj)->clear();
}

std::ostream& printItem(const void* obj, std::ostream& stream, int level, int spacesPerLevel) {
    return header(obj).print(stream, level, spacesPerLevel);
}

}  // namespace

const fndm_ElemAttr fndm_ChoiceAttr::CHOICE_ATTR = {fndm_ElemType::CHOICE,
                                                    static_cast<int>(sizeof(fndm_ChoiceImp)),
                                                    static_cast<int>(alignof(fndm_ChoiceImp)),
                                                    &unsetConstruct,
                                                    &copyConstruct,
                                                    &destroy,
                                                    &assign,
                                                    &move,
                                                    &makeUnset,
                                                    &isUnset,
                                                    &areEqual,
                                                    &print};

const fndm_ElemAttr fndm_ChoiceAttr::CHOICE_ARRAY_ITEM_ATTR = {
    fndm_ElemType::CHOICE_ARRAY_ITEM,
    static_cast<int>(sizeof(fndm_ChoiceHeader)),
    static_cast<int>(alignof(fndm_ChoiceHeader)),
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    &makeItemUnset,
    &isUnset,
    &areEqual,
    &printItem};

}  // namespace OstraneLP
