#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <tuple>

#include "kqoapi/groups/fnd/fndm_bermember.h"

// Fills a described record with random values for the tests: texts of
// printable ASCII (now and then longer than 127 octets), integers of every
// octet count, a few entries per array, optional members present or not.
namespace OstraneLP::bertest {

template <class Value>
void fillRandom(Value* value, std::mt19937_64& random, int depth = 0) {
    constexpr fndm_BerKind kind = fndm_berKindOf<Value>();
    if constexpr (fndm_BerOptional<Value>::value) {
        value->reset();
        if (random() % 2 == 0) fillRandom(&value->emplace(), random, depth);
    } else if constexpr (kind == fndm_BerKind::BOOLEAN) {
        *value = random() % 2 == 0;
    } else if constexpr (kind == fndm_BerKind::INT64) {
        // Never -2^63: some encoders write it with a redundant ninth octet.
        do {
            *value = static_cast<std::int64_t>(random()) >> (random() % 64);
        } while (*value == INT64_MIN);
    } else if constexpr (kind == fndm_BerKind::ENUMERATION) {
        while (berFromInt(value, static_cast<int>(random() % 16)) != 0) {
        }
    } else if constexpr (kind == fndm_BerKind::STRING || kind == fndm_BerKind::OCTET_ARRAY) {
        const std::size_t length = random() % 8 == 0 ? 100 + random() % 200 : random() % 20;
        value->assign(length, ' ');
        for (auto& octet : *value) octet = static_cast<char>(0x20 + random() % 95);
    } else if constexpr (kind == fndm_BerKind::RECORD) {
        std::apply(
            [&](const auto&... members) {
                (fillRandom(&(value->*members.pointer), random, depth + 1), ...);
            },
            Value::berMembers());
    } else {
        // Records that hold themselves stop growing after a few levels.
        value->resize(depth < 8 ? random() % 4 : 0);
        for (auto& element : *value) fillRandom(&element, random, depth + 1);
    }
}

}  // namespace OstraneLP::bertest
