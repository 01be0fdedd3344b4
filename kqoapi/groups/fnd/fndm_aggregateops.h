#pragma once

#include <cstring>
#include <new>
#include <ostream>

#include "kqoapi/groups/fnd/fndm_elemattr.h"

namespace OstraneLP {

// The nine descriptor operations of an aggregate value TYPE (a list, table,
// choice or choice array): built in an allocation mode on an allocator,
// copied into a mode of its own, assigned, relocated by its bytes, compared
// with isEqual and printed with print. What unset means differs from one
// aggregate to the next and comes in as MAKE_UNSET and IS_UNSET.
template <class TYPE, void (*MAKE_UNSET)(TYPE&), bool (*IS_UNSET)(const TYPE&)>
struct fndm_AggregateOps {
    static TYPE& value(void* obj) { return *static_cast<TYPE*>(obj); }
    static const TYPE& value(const void* obj) { return *static_cast<const TYPE*>(obj); }

    static void unsetConstruct(void* obj, int allocationMode, fndma_Allocator* allocator) {
        new (obj) TYPE(allocationMode, allocator);
    }
    static void copyConstruct(void* obj, const void* src, int allocationMode,
                              fndma_Allocator* allocator) {
        new (obj) TYPE(value(src), allocationMode, allocator);
    }
    static void destroy(void* obj) { value(obj).~TYPE(); }
    static void assign(void* obj, const void* src) { value(obj) = value(src); }
    // Nothing in an aggregate points back at the object itself.
    static void move(void* obj, void* src) { std::memcpy(obj, src, sizeof(TYPE)); }
    static void makeUnset(void* obj) { MAKE_UNSET(value(obj)); }
    static bool isUnset(const void* obj) { return IS_UNSET(value(obj)); }
    static bool areEqual(const void* lhs, const void* rhs) {
        return value(lhs).isEqual(value(rhs));
    }
    static std::ostream& print(const void* obj, std::ostream& stream, int level,
                               int spacesPerLevel) {
        return value(obj).print(stream, level, spacesPerLevel);
    }

    static constexpr fndm_ElemAttr descriptor(int type) {
        return {type,
                static_cast<int>(sizeof(TYPE)),
                static_cast<int>(alignof(TYPE)),
                &unsetConstruct,
                &copyConstruct,
                &destroy,
                &assign,
                &move,
                &makeUnset,
                &isUnset,
                &areEqual,
                &print};
    }
};

}  // namespace OstraneLP
