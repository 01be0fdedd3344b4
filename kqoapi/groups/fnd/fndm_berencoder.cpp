/*
 * Writes record members and array elements as BER to a stream buffer, in the forms fndm_BerDecoder
 * reads. Members are identified by d_memberTagClass and their id, array elements by a universal
 * tag. Constructed elements get the indefinite length, so their contents need not be measured
 * first, and each beginConstructed needs its endConstructed. Methods return 0 or -1; what was
 * written before a failure is not taken back.
 */
#include "kqoapi/groups/fnd/fndm_berencoder.h"

#include <climits>

#include "kqoapi/groups/fnd/fndm_berutil.h"

namespace OstraneLP {
namespace {

// Lengths are handed on as int, so a size above INT_MAX would not survive the cast; callers test
// it before they write anything.
bool fitsLength(std::size_t size) {
    return size <= static_cast<std::size_t>(INT_MAX);
}

// These are the modes for which the decoder expects a primitive element, so a change here needs
// the same change there.
bool isPrimitiveOctetForm(int formattingMode) {
    const int type = fndat_FormattingMode::type(formattingMode);
    return type == fndat_FormattingMode::DEFAULT || type == fndat_FormattingMode::HEX ||
           type == fndat_FormattingMode::BASE64 || type == fndat_FormattingMode::TEXT;
}

}  // namespace

// Keeps the pointer, so the buffer has to outlive the encoder's writes.
fndm_BerEncoder::fndm_BerEncoder(std::streambuf* output) : d_output_p(output) {}

int fndm_BerEncoder::beginConstructed(int tagClass, int tag) {
    if (fndm_BerUtil::writeIdentifier(d_output_p, tagClass, 1, tag) != 0) return -1;
    return fndm_BerUtil::putIndefiniteLength(d_output_p);
}

int fndm_BerEncoder::endConstructed() {
    return fndm_BerUtil::putEndOfContents(d_output_p);
}

int fndm_BerEncoder::encodeBooleanMember(bool value, int id) {
    if (fndm_BerUtil::writeIdentifier(d_output_p, d_memberTagClass, 0, id) != 0) return -1;
    return fndm_BerUtil::putBoolean(d_output_p, value);
}

int fndm_BerEncoder::encodeInt64Member(std::int64_t value, int id) {
    if (fndm_BerUtil::writeIdentifier(d_output_p, d_memberTagClass, 0, id) != 0) return -1;
    return fndm_BerUtil::writeInt64Contents(d_output_p, value);
}

int fndm_BerEncoder::encodeStringMember(const std::string& value, int formattingMode, int id) {
    if (!fitsLength(value.size())) return -1;
    const int length = static_cast<int>(value.size());
    // In a nillable mode, with id 3 and a context-specific member class, "AB" is written as A3 80
    // 80 02 41 42 00 00. An empty string still writes its inner element, which sets it apart from
    // the empty wrapper that reads back as null.
    if (!fndat_FormattingMode::isNillable(formattingMode)) {
        if (fndm_BerUtil::writeIdentifier(d_output_p, d_memberTagClass, 0, id) != 0) return -1;
        return fndm_BerUtil::putLengthAndOctets(d_output_p, value.data(), length);
    }
    // The wrapped form: the member holds the value as its one element.
    if (beginConstructed(d_memberTagClass, id) != 0 ||
        fndm_BerUtil::writeIdentifier(d_output_p, fndm_BerUtil::CONTEXT_SPECIFIC, 0, 0) != 0 ||
        fndm_BerUtil::putLengthAndOctets(d_output_p, value.data(), length) != 0) {
        return -1;
    }
    return endConstructed();
}

int fndm_BerEncoder::encodeOctetArrayMember(const std::vector<char>& value, int formattingMode,
                                            int id) {
    if (!fitsLength(value.size())) return -1;
    if (isPrimitiveOctetForm(formattingMode)) {
        if (fndm_BerUtil::writeIdentifier(d_output_p, d_memberTagClass, 0, id) != 0) return -1;
        return fndm_BerUtil::putLengthAndOctets(d_output_p, value.data(),
                                                static_cast<int>(value.size()));
    }
    // The other modes carry one octet per universal element, as the decoder
    // expects them.
    if (beginConstructed(d_memberTagClass, id) != 0) return -1;
    // Each entry takes three octets and its value goes out raw: 0xFF becomes 02 01 FF, not widened
    // to keep the INTEGER positive. An empty array leaves an empty wrapper.
    for (const char octet : value) {
        if (fndm_BerUtil::writeIdentifier(d_output_p, fndm_BerUtil::UNIVERSAL, 0, fndm_BerUtil::TAG_INTEGER) != 0 ||
            fndm_BerUtil::putLengthAndOctets(d_output_p, &octet, 1) != 0) {
            return -1;
        }
    }
    return endConstructed();
}

int fndm_BerEncoder::encodeStringElement(const std::string& value, int formattingMode) {
    if (!fitsLength(value.size())) return -1;
    const int type = fndat_FormattingMode::type(formattingMode);
    // The mode changes only the tag: the octets are written as they are, and decodeStringElement
    // accepts either tag.
    const bool octets = type == fndat_FormattingMode::HEX || type == fndat_FormattingMode::BASE64;
    if (fndm_BerUtil::writeIdentifier(d_output_p, fndm_BerUtil::UNIVERSAL, 0,
                                      octets ? fndm_BerUtil::TAG_OCTET_STRING : fndm_BerUtil::TAG_UTF8_STRING) != 0) {
        return -1;
    }
    return fndm_BerUtil::putLengthAndOctets(d_output_p, value.data(),
                                            static_cast<int>(value.size()));
}

int fndm_BerEncoder::encodeInt64Element(std::int64_t value) {
    // The universal primitive INTEGER is what decodeArray expects ahead of each 64-bit entry.
    if (fndm_BerUtil::writeIdentifier(d_output_p, fndm_BerUtil::UNIVERSAL, 0, fndm_BerUtil::TAG_INTEGER) != 0) return -1;
    return fndm_BerUtil::writeInt64Contents(d_output_p, value);
}

}  // namespace OstraneLP
