#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "kqoapi/groups/fnd/fndm_bermember.h"
#include "kqoapi/groups/fnd/tests/ber_octets.h"

// Walks a described record for the tests: a canonical text that an
// independent decoder can print the same way, and the amount of data the
// record holds.
namespace OstraneLP::bertest {

// "(member,member,...)": strings in lowercase hex, booleans 1 or 0, integers
// in decimal, arrays "[a,b]", an absent optional "-".
template <class Value>
std::string canonicalText(const Value& value) {
    constexpr fndm_BerKind kind = fndm_berKindOf<Value>();
    if constexpr (fndm_BerOptional<Value>::value) {
        return value.has_value() ? canonicalText(*value) : "-";
    } else if constexpr (kind == fndm_BerKind::BOOLEAN) {
        return value ? "1" : "0";
    } else if constexpr (kind == fndm_BerKind::INT64) {
        return std::to_string(value);
    } else if constexpr (kind == fndm_BerKind::ENUMERATION) {
        return std::to_string(static_cast<int>(value));
    } else if constexpr (kind == fndm_BerKind::STRING) {
        std::string hex;
        for (const char octet : value) {
            static constexpr char kDigits[] = "0123456789abcdef";
            hex += kDigits[static_cast<unsigned char>(octet) >> 4];
            hex += kDigits[octet & 0xF];
        }
        return hex;
    } else if constexpr (kind == fndm_BerKind::RECORD) {
        return std::apply(
            [&](const auto&... members) {
                std::string text;
                const char* separator = "";
                ((text += separator + canonicalText(value.*members.pointer), separator = ","), ...);
                return "(" + text + ")";
            },
            Value::berMembers());
    } else {
        std::string text;
        const char* separator = "";
        for (const auto& element : value) {
            text += separator + canonicalText(element);
            separator = ",";
        }
        return "[" + text + "]";
    }
}

// Octets of strings and arrays plus one for every array entry: what decoding
// allocated for the record, roughly.
template <class Value>
long heldSize(const Value& value) {
    constexpr fndm_BerKind kind = fndm_berKindOf<Value>();
    if constexpr (fndm_BerOptional<Value>::value) {
        return value.has_value() ? heldSize(*value) : 0;
    } else if constexpr (kind == fndm_BerKind::STRING || kind == fndm_BerKind::OCTET_ARRAY) {
        return static_cast<long>(value.size());
    } else if constexpr (kind == fndm_BerKind::RECORD) {
        return std::apply(
            [&](const auto&... members) { return (0L + ... + heldSize(value.*members.pointer)); },
            Value::berMembers());
    } else if constexpr (kind == fndm_BerKind::STRING_ARRAY || kind == fndm_BerKind::INT64_ARRAY ||
                         kind == fndm_BerKind::RECORD_ARRAY) {
        long size = static_cast<long>(value.size());
        for (const auto& element : value) size += heldSize(element);
        return size;
    } else {
        return 0;
    }
}

}  // namespace OstraneLP::bertest
