#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "kqoapi/groups/fnd/fndat_formattingmode.h"

namespace OstraneLP {

// The compile-time description of a record for the BER codec. A record type
// lists its members, in ascending id order, from a static function:
//
//     struct Quote {
//         std::string symbol;
//         std::optional<std::int64_t> size;
//         static constexpr auto berMembers() {
//             return std::tuple{fndm_berMember(0, &Quote::symbol, fndat_FormattingMode::TEXT),
//                               fndm_berMember(1, &Quote::size)};
//         }
//     };
//
// The member id is the context-specific tag of the member. The kind of a
// member follows from its type (fndm_BerKind); std::optional marks a member
// that may be absent. An enumeration takes part through a function found by
// argument-dependent lookup, `int berFromInt(E* value, int number)`, which
// stores and returns 0 only for a number the enumeration has.

template <class Record, class Value>
struct fndm_BerMember {
    int id;
    Value Record::*pointer;
    int formattingMode;
};

template <class Record, class Value>
constexpr fndm_BerMember<Record, Value> fndm_berMember(
    int id, Value Record::*pointer, int formattingMode = fndat_FormattingMode::DEFAULT) {
    return {id, pointer, formattingMode};
}

template <class Record>
concept fndm_BerRecord = requires {
    Record::berMembers();
};

template <class Enum>
concept fndm_BerEnumeration = std::is_enum_v<Enum> && requires(Enum* value, int number) {
    { berFromInt(value, number) } -> std::same_as<int>;
};

enum class fndm_BerKind {
    BOOLEAN,
    INT64,
    ENUMERATION,
    STRING,
    OCTET_ARRAY,
    STRING_ARRAY,
    INT64_ARRAY,
    RECORD,
    RECORD_ARRAY,
    UNSUPPORTED,
};

template <class Value>
struct fndm_BerOptional : std::false_type {};
template <class Value>
struct fndm_BerOptional<std::optional<Value>> : std::true_type {
    using Type = Value;
};

template <class Value>
struct fndm_BerVector : std::false_type {};
template <class Element>
struct fndm_BerVector<std::vector<Element>> : std::true_type {
    using Type = Element;
};

// The kind of a member's value (of the value inside an optional).
template <class Value>
constexpr fndm_BerKind fndm_berKindOf() {
    if constexpr (fndm_BerOptional<Value>::value) {
        return fndm_berKindOf<typename fndm_BerOptional<Value>::Type>();
    } else if constexpr (std::is_same_v<Value, bool>) {
        return fndm_BerKind::BOOLEAN;
    } else if constexpr (std::is_same_v<Value, std::int64_t>) {
        return fndm_BerKind::INT64;
    } else if constexpr (fndm_BerEnumeration<Value>) {
        return fndm_BerKind::ENUMERATION;
    } else if constexpr (std::is_same_v<Value, std::string>) {
        return fndm_BerKind::STRING;
    } else if constexpr (std::is_same_v<Value, std::vector<char>>) {
        return fndm_BerKind::OCTET_ARRAY;
    } else if constexpr (std::is_same_v<Value, std::vector<std::string>>) {
        return fndm_BerKind::STRING_ARRAY;
    } else if constexpr (std::is_same_v<Value, std::vector<std::int64_t>>) {
        return fndm_BerKind::INT64_ARRAY;
    } else if constexpr (fndm_BerRecord<Value>) {
        return fndm_BerKind::RECORD;
    } else if constexpr (fndm_BerVector<Value>::value) {
        return fndm_BerRecord<typename fndm_BerVector<Value>::Type> ? fndm_BerKind::RECORD_ARRAY
                                                                    : fndm_BerKind::UNSUPPORTED;
    } else {
        return fndm_BerKind::UNSUPPORTED;
    }
}

// Ids are tags: non-negative, and ascending so that members go out in id
// order and no two share one.
template <fndm_BerRecord Record>
constexpr bool fndm_berIdsAscend() {
    return std::apply(
        [](const auto&... members) {
            int previous = -1;
            return ((members.id > previous && (previous = members.id, true)) && ... && true);
        },
        Record::berMembers());
}

template <fndm_BerRecord Record>
constexpr bool fndm_berKindsSupported() {
    return std::apply(
        [](const auto&... members) {
            return (
                (fndm_berKindOf<
                     std::remove_cvref_t<decltype(std::declval<Record&>().*members.pointer)>>() !=
                 fndm_BerKind::UNSUPPORTED) &&
                ... && true);
        },
        Record::berMembers());
}

}  // namespace OstraneLP
