#pragma once

#include <cstdint>
#include <optional>
#include <streambuf>
#include <string>
#include <tuple>
#include <vector>

#include "kqoapi/groups/fnd/fndat_formattingmode.h"
#include "kqoapi/groups/fnd/fndm_bermember.h"

namespace OstraneLP {

// Writes whole records in the Basic Encoding Rules: a record is a universal
// SEQUENCE of indefinite length whose members carry context-specific tags
// equal to their ids, in id order. Arrays are constructed members of
// indefinite length holding one universal element per entry; a record inside
// a record is its member tag, constructed, around the members (the implicitly
// tagged SEQUENCE of X.690). Every function returns 0, or -1 on the first put
// that fails; what was written so far stays in the output.
class fndm_BerEncoder {
public:
    // The output (usually a fndsb_MemOutStreamBuf) is the caller's.
    explicit fndm_BerEncoder(std::streambuf* output);
    fndm_BerEncoder(const fndm_BerEncoder&) = delete;
    fndm_BerEncoder& operator=(const fndm_BerEncoder&) = delete;

    template <fndm_BerRecord Record>
    int encode(const Record& record);

    std::streambuf* output() const { return d_output_p; }

    // The pieces records are made of.
    int beginConstructed(int tagClass, int tag);
    int endConstructed();
    int encodeBooleanMember(bool value, int id);
    int encodeInt64Member(std::int64_t value, int id);
    int encodeStringMember(const std::string& value, int formattingMode, int id);
    int encodeOctetArrayMember(const std::vector<char>& value, int formattingMode, int id);
    // OCTET STRING for HEX and BASE64, else UTF8String.
    int encodeStringElement(const std::string& value, int formattingMode);
    int encodeInt64Element(std::int64_t value);

private:
    template <fndm_BerRecord Record>
    int encodeMembers(const Record& record);
    template <class Value>
    int encodeMember(const Value& value, int formattingMode, int id);

    std::streambuf* d_output_p;
    int d_memberTagClass = 0x80;  // context-specific
};

template <fndm_BerRecord Record>
int fndm_BerEncoder::encode(const Record& record) {
    if (beginConstructed(0x00, 16) != 0 || encodeMembers(record) != 0) return -1;
    return endConstructed();
}

template <fndm_BerRecord Record>
int fndm_BerEncoder::encodeMembers(const Record& record) {
    static_assert(fndm_berIdsAscend<Record>(), "member ids must be non-negative and ascending");
    static_assert(fndm_berKindsSupported<Record>(), "a member has a type the codec cannot carry");
    return std::apply(
        [&](const auto&... members) {
            return ((encodeMember(record.*members.pointer, members.formattingMode, members.id) ==
                     0) &&
                    ...)
                       ? 0
                       : -1;
        },
        Record::berMembers());
}

template <class Value>
int fndm_BerEncoder::encodeMember(const Value& value, int formattingMode, int id) {
    constexpr fndm_BerKind kind = fndm_berKindOf<Value>();
    if constexpr (fndm_BerOptional<Value>::value) {
        return value.has_value() ? encodeMember(*value, formattingMode, id) : 0;
    } else if constexpr (kind == fndm_BerKind::BOOLEAN) {
        return encodeBooleanMember(value, id);
    } else if constexpr (kind == fndm_BerKind::INT64) {
        return encodeInt64Member(value, id);
    } else if constexpr (kind == fndm_BerKind::ENUMERATION) {
        return encodeInt64Member(static_cast<int>(value), id);
    } else if constexpr (kind == fndm_BerKind::STRING) {
        return encodeStringMember(value, formattingMode, id);
    } else if constexpr (kind == fndm_BerKind::OCTET_ARRAY) {
        return encodeOctetArrayMember(value, formattingMode, id);
    } else if constexpr (kind == fndm_BerKind::RECORD) {
        if (beginConstructed(d_memberTagClass, id) != 0 || encodeMembers(value) != 0) return -1;
        return endConstructed();
    } else {
        if (beginConstructed(d_memberTagClass, id) != 0) return -1;
        for (const auto& element : value) {
            int status = 0;
            if constexpr (kind == fndm_BerKind::STRING_ARRAY) {
                status = encodeStringElement(element, formattingMode);
            } else if constexpr (kind == fndm_BerKind::INT64_ARRAY) {
                status = encodeInt64Element(element);
            } else {
                status = encode(element);
            }
            if (status != 0) return -1;
        }
        return endConstructed();
    }
}

}  // namespace OstraneLP
