/*
 * Lets a value be handled through a void pointer, with one set of operations for a single scalar
 * and a parallel set for an array of that scalar. Each operation casts the address back to its own
 * type, so a caller must pair an object only with the operations made for its type. The
 * constructing operations and move write into raw storage that the caller provides, while the
 * others expect a live object. fndm_makeElemAttr gathers the function addresses with the size and
 * alignment into one record, which is all that generic code needs to store, copy, compare and
 * print the value.
 */
#pragma once

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <type_traits>

#include "kqoapi/groups/fnd/fndm_array.h"
#include "kqoapi/groups/fnd/fndm_elemattr.h"
#include "kqoapi/groups/fnd/fndm_scalarvalue.h"
#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fndu_printvalue.h"

namespace OstraneLP {

// The nine descriptor operations of one scalar representation. Only STRING
// takes an allocator; the allocation mode belongs to the aggregates.
template <class TYPE>
struct fndm_ScalarOps {
    // Chosen at compile time, so the branch not taken is never instantiated for TYPE. That way the
    // string needs no unset constant and the other scalars need no allocator constructor, clear or
    // length.
    static constexpr bool IS_STRING = std::is_same_v<TYPE, fndm_String>;

    static TYPE& value(void* obj) { return *static_cast<TYPE*>(obj); }
    static const TYPE& value(const void* obj) { return *static_cast<const TYPE*>(obj); }

    static void unsetConstruct(void* obj, int, fndma_Allocator* allocator) {
        if constexpr (IS_STRING) {
            new (obj) fndm_String(allocator);
        } else {
            new (obj) TYPE(fndm_ScalarValue::unset<TYPE>());
        }
    }
    static void copyConstruct(void* obj, const void* src, int, fndma_Allocator* allocator) {
        if constexpr (IS_STRING) {
            // The copy uses the allocator passed in, not one taken from src.
            new (obj) fndm_String(value(src), allocator);
        } else {
            new (obj) TYPE(value(src));
        }
    }
    static void destroy(void* obj) { value(obj).~TYPE(); }
    static void assign(void* obj, const void* src) { value(obj) = value(src); }
    // Runs neither a constructor nor a destructor: the bytes of src become obj. obj must therefore
    // hold no live value beforehand, and src must not be destroyed afterwards.
    static void move(void* obj, void* src) { std::memcpy(obj, src, sizeof(TYPE)); }
    static void makeUnset(void* obj) {
        if constexpr (IS_STRING) {
            value(obj).clear();
        } else {
            value(obj) = fndm_ScalarValue::unset<TYPE>();
        }
    }
    static bool isUnset(const void* obj) {
        if constexpr (IS_STRING) {
            // A string has no separate unset mark: an empty string is an unset one.
            return value(obj).length() == 0;
        } else {
            // The unset state is one reserved value of TYPE, so storing that very value makes the
            // object unset.
            return value(obj) == fndm_ScalarValue::unset<TYPE>();
        }
    }
    static bool areEqual(const void* lhs, const void* rhs) { return value(lhs) == value(rhs); }
    static std::ostream& print(const void* obj, std::ostream& stream, int level,
                               int spacesPerLevel) {
        // printWith receives the layout arguments and the lambda writes just the bare value. The
        // lambda captures by reference, so it must run before print returns.
        return fndu_PrintValue::printWith(stream, level, spacesPerLevel,
                                          [&] { fndm_ScalarValue::write(stream, value(obj)); });
    }
};

// The nine descriptor operations of the array of one scalar representation.
template <class TYPE>
struct fndm_ArrayOps {
    using Array = fndm_Array<TYPE>;
    using Allocator = typename Array::allocator_type;

    static Array& array(void* obj) { return *static_cast<Array*>(obj); }
    static const Array& array(const void* obj) { return *static_cast<const Array*>(obj); }

    static void unsetConstruct(void* obj, int, fndma_Allocator* allocator) {
        // The null allocator is resolved here, before the array's allocator adapter is built
        // around it.
        new (obj) Array(Allocator(fndma_Default::allocator(allocator)));
    }
    static void copyConstruct(void* obj, const void* src, int, fndma_Allocator* allocator) {
        new (obj) Array(array(src), Allocator(fndma_Default::allocator(allocator)));
    }
    static void destroy(void* obj) { array(obj).~Array(); }
    static void assign(void* obj, const void* src) {
        // Assigning an object to itself returns early and leaves the elements untouched.
        if (obj == src) return;
        array(obj) = array(src);
    }
    static void move(void* obj, void* src) { std::memcpy(obj, src, sizeof(Array)); }
    static void makeUnset(void* obj) { array(obj).clear(); }
    // As with strings, an array without elements counts as unset, so the two states cannot be told
    // apart.
    static bool isUnset(const void* obj) { return array(obj).empty(); }
    static bool areEqual(const void* lhs, const void* rhs) {
        const Array& left = array(lhs);
        const Array& right = array(rhs);
        // The sizes must be compared first: this form of std::equal has no end for the right side
        // and would read past a shorter one.
        return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin());
    }
    static std::ostream& print(const void* obj, std::ostream& stream, int level,
                               int spacesPerLevel) {
        const Array& values = array(obj);
        // An array of char is printed as one quoted text rather than as a list of characters. It
        // is passed with its size, so it needs no terminating zero.
        if constexpr (std::is_same_v<TYPE, char>) {
            return fndu_PrintValue::printQuotedText(
                stream, std::string_view(values.data(), values.size()), level, spacesPerLevel);
        } else if constexpr (std::is_same_v<TYPE, int> || std::is_same_v<TYPE, std::int64_t>) {
            return fndu_PrintValue::printValue(stream, std::span<const TYPE>(values), level,
                                               spacesPerLevel);
        } else {
            return fndu_PrintValue::printSequence(
                stream, values, level, spacesPerLevel,
                [&](const TYPE& element) { fndm_ScalarValue::write(stream, element); });
        }
    }
};

// A descriptor record from an operations class.
template <class OPS, class VALUE>
constexpr fndm_ElemAttr fndm_makeElemAttr(int type) {
    // The entries are matched by position, so their order must follow the fields of fndm_ElemAttr.
    // VALUE must be the type that OPS casts to: TYPE itself for fndm_ScalarOps, fndm_Array of TYPE
    // for fndm_ArrayOps.
    return {type,
            static_cast<int>(sizeof(VALUE)),
            static_cast<int>(alignof(VALUE)),
            &OPS::unsetConstruct,
            &OPS::copyConstruct,
            &OPS::destroy,
            &OPS::assign,
            &OPS::move,
            &OPS::makeUnset,
            &OPS::isUnset,
            &OPS::areEqual,
            &OPS::print};
}

}  // namespace OstraneLP
