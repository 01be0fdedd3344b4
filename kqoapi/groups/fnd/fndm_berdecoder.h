#pragma once

#include <cstdint>
#include <optional>
#include <streambuf>
#include <string>
#include <tuple>
#include <vector>

#include "kqoapi/groups/fnd/fndat_formattingmode.h"
#include "kqoapi/groups/fnd/fndm_berdecodernode.h"
#include "kqoapi/groups/fnd/fndm_berdecoderoptions.h"
#include "kqoapi/groups/fnd/fndm_berdecoderutil.h"
#include "kqoapi/groups/fnd/fndm_bermember.h"
#include "kqoapi/groups/fnd/fndsb_limitedinstreambuf.h"

namespace OstraneLP {

// Reads whole records in the Basic Encoding Rules, definite or indefinite
// lengths alike, as fndm_BerEncoder writes them. Input from the network is
// trusted for nothing: every constructed level counts against MaxDepth, every
// element of a definite-length element must end within it, and no length is
// believed beyond the octets that are there. A failure abandons the record
// (what was appended to arrays stays) and restores the depth.
class fndm_BerDecoder {
public:
    // The options are the caller's and must outlive the decoder; null means
    // the defaults.
    explicit fndm_BerDecoder(const fndm_BerDecoderOptions* options = nullptr);
    fndm_BerDecoder(const fndm_BerDecoder&) = delete;
    fndm_BerDecoder& operator=(const fndm_BerDecoder&) = delete;

    // One universal SEQUENCE into the record: 0, or -1.
    template <fndm_BerRecord Record>
    int decode(std::streambuf* stream, Record* record);

    // Steps over one element whose identifier has been read, when the
    // options allow skipping unknown elements. A definite length fails
    // unless all its octets are there; an indefinite one must be constructed,
    // and it and every indefinite element inside it is entered only while
    // the depth around it is within MaxDepth.
    int skipField(std::streambuf* stream, int* accumNumBytesConsumed, int constructed);

    const fndm_BerDecoderOptions& options() const { return *d_options_p; }
    int currentDepth() const { return d_depth; }

    // What the decoder is reading during decode; null otherwise.
    fndsb_LimitedInStreamBuf* input() const { return d_input_p; }

    // The next octet without taking it; -1 at the end of the input.
    static int peekOctet(std::streambuf* stream);

private:
    friend class fndm_BerDecoderNode;

    // Reads the identifier of the next element of an array or record.
    int readElementIdentifier(int* tagClass, int* constructed, int* tag, int* consumed);
    int expectUniversal(int tag, int constructed, int* consumed);
    int decodeBoolean(bool* value, int constructed, int* consumed);
    int decodeInt64(std::int64_t* value, int constructed, int* consumed);
    int decodeInteger(int* value, int constructed, int* consumed);
    int decodeString(std::string* value, int formattingMode, int constructed, int* consumed);
    // The wrapped form: *held tells whether the wrapper held a value.
    int decodeNillableString(std::string* value, bool* held, int constructed, int* consumed);
    int decodeStringElement(std::string* value, int* consumed);

    template <fndm_BerRecord Record>
    int decodeRecordElement(Record* record, int* consumed);
    template <fndm_BerRecord Record>
    int decodeRecordContents(Record* record, int constructed, int* consumed);
    template <fndm_BerRecord Record>
    int decodeMember(Record* record, int id, int constructed, int* consumed);
    template <class Value>
    int decodeValue(Value* value, int formattingMode, int constructed, int* consumed);
    template <class Array>
    int decodeArray(Array* array, int formattingMode, int constructed, int* consumed);

    static const fndm_BerDecoderOptions s_defaultOptions;

    const fndm_BerDecoderOptions* d_options_p;
    int d_depth = 0;
    fndsb_LimitedInStreamBuf* d_input_p = nullptr;
};

template <fndm_BerRecord Record>
int fndm_BerDecoder::decode(std::streambuf* stream, Record* record) {
    fndsb_LimitedInStreamBuf input(stream);
    fndsb_LimitedInStreamBuf* const outer = d_input_p;
    d_input_p = &input;
    int consumed = 0;
    const int status = decodeRecordElement(record, &consumed);
    d_input_p = outer;
    return status;
}

template <fndm_BerRecord Record>
int fndm_BerDecoder::decodeRecordElement(Record* record, int* consumed) {
    if (expectUniversal(16, 1, consumed) != 0) return -1;
    return decodeRecordContents(record, 1, consumed);
}

template <fndm_BerRecord Record>
int fndm_BerDecoder::decodeRecordContents(Record* record, int constructed, int* consumed) {
    static_assert(fndm_berIdsAscend<Record>(), "member ids must be non-negative and ascending");
    static_assert(fndm_berKindsSupported<Record>(), "a member has a type the codec cannot carry");
    fndm_BerDecoderNode node(this, consumed);
    if (node.enter(constructed) != 0) return -1;
    while (node.hasMoreElements()) {
        int tagClass = 0;
        int memberConstructed = 0;
        int id = 0;
        if (readElementIdentifier(&tagClass, &memberConstructed, &id, node.consumed()) != 0 ||
            tagClass != 0x80 || decodeMember(record, id, memberConstructed, node.consumed()) != 0) {
            return -1;
        }
    }
    return node.end();
}

template <fndm_BerRecord Record>
int fndm_BerDecoder::decodeMember(Record* record, int id, int constructed, int* consumed) {
    int status = 0;
    const bool known = std::apply(
        [&](const auto&... members) {
            return ((members.id == id &&
                     (status = decodeValue(&(record->*members.pointer), members.formattingMode,
                                           constructed, consumed),
                      true)) ||
                    ...);
        },
        Record::berMembers());
    return known ? status : skipField(d_input_p, consumed, constructed);
}

template <class Value>
int fndm_BerDecoder::decodeValue(Value* value, int formattingMode, int constructed, int* consumed) {
    constexpr fndm_BerKind kind = fndm_berKindOf<Value>();
    if constexpr (fndm_BerOptional<Value>::value) {
        if constexpr (kind == fndm_BerKind::STRING) {
            // An empty wrapper is the null value: the member stays absent.
            if (fndat_FormattingMode::isNillable(formattingMode)) {
                std::string text;
                bool held = false;
                if (decodeNillableString(&text, &held, constructed, consumed) != 0) return -1;
                if (held) *value = std::move(text);
                return 0;
            }
        }
        // Present, at its default, before its contents are read.
        return decodeValue(&value->emplace(), formattingMode, constructed, consumed);
    } else if constexpr (kind == fndm_BerKind::BOOLEAN) {
        return decodeBoolean(value, constructed, consumed);
    } else if constexpr (kind == fndm_BerKind::INT64) {
        return decodeInt64(value, constructed, consumed);
    } else if constexpr (kind == fndm_BerKind::ENUMERATION) {
        int number = 0;
        if (decodeInteger(&number, constructed, consumed) != 0) return -1;
        return berFromInt(value, number) == 0 ? 0 : -1;
    } else if constexpr (kind == fndm_BerKind::STRING) {
        return decodeString(value, formattingMode, constructed, consumed);
    } else if constexpr (kind == fndm_BerKind::OCTET_ARRAY) {
        return fndm_BerDecoderUtil::getOctetArray(this, value, formattingMode, constructed,
                                                  consumed);
    } else if constexpr (kind == fndm_BerKind::RECORD) {
        return decodeRecordContents(value, constructed, consumed);
    } else {
        return decodeArray(value, formattingMode, constructed, consumed);
    }
}

template <class Array>
int fndm_BerDecoder::decodeArray(Array* array, int, int constructed, int* consumed) {
    constexpr fndm_BerKind kind = fndm_berKindOf<Array>();
    fndm_BerDecoderNode node(this, consumed);
    if (node.enter(constructed) != 0) return -1;
    while (node.hasMoreElements()) {
        // Every element takes at least two octets of the input, so the array
        // grows no faster than the input is read.
        auto& element = array->emplace_back();
        int status = 0;
        if constexpr (kind == fndm_BerKind::STRING_ARRAY) {
            status = decodeStringElement(&element, node.consumed());
        } else if constexpr (kind == fndm_BerKind::INT64_ARRAY) {
            status = expectUniversal(2, 0, node.consumed()) != 0
                         ? -1
                         : decodeInt64(&element, 0, node.consumed());
        } else {
            status = decodeRecordElement(&element, node.consumed());
        }
        if (status != 0) return -1;
    }
    return node.end();
}

}  // namespace OstraneLP
