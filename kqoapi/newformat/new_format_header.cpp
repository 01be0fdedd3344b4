/*
 * Converts the fixed 20-octet header between wire octets and host values and checks its counts
 * against each other. load takes the fields without judging them, so a reader calls isValid before
 * it uses a length or count to find anything. Working octet by octet makes the conversion
 * independent of the host's byte order and alignment.
 */
#include "kqoapi/newformat/new_format_header.h"

namespace kqoapi {
namespace {

std::uint16_t Load16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

std::uint32_t Load32(const unsigned char* p) {
    // Each octet is widened to unsigned before its shift; as a plain int, a first octet of 0x80 or
    // more would reach the sign bit.
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

void Store16(unsigned char* p, std::uint16_t value) {
    p[0] = static_cast<unsigned char>(value >> 8);
    p[1] = static_cast<unsigned char>(value);
}

void Store32(unsigned char* p, std::uint32_t value) {
    p[0] = static_cast<unsigned char>(value >> 24);
    p[1] = static_cast<unsigned char>(value >> 16);
    p[2] = static_cast<unsigned char>(value >> 8);
    p[3] = static_cast<unsigned char>(value);
}

}  // namespace

bool NewFormatHeader::isValid() const {
    const std::uint64_t words = std::uint64_t{wordCount} * 4;
    // With 5 header words and 1 option word the word count must be at least 6; with padding 3 the
    // total length must then be at least 27.
    return headerWords >= k_WORDS && headerWords <= wordCount &&
           words + static_cast<std::uint64_t>(padding()) <= totalLength && optionCount() >= 1 &&
           optionCount() < headerWords && headerWords + optionCount() <= wordCount;
}

NewFormatHeader NewFormatHeader::load(const unsigned char* octets) {
    NewFormatHeader header;
    header.version = octets[0];
    header.secondOctet = octets[1];
    header.messageType = Load16(octets + 2);
    header.totalLength = Load32(octets + 4);
    header.wordCount = Load16(octets + 8);
    header.paddingAndOptions = octets[10];
    header.headerWords = octets[11];
    header.serviceCode = Load32(octets + 12);
    header.payloadFormat = octets[16];
    return header;
}

void NewFormatHeader::store(unsigned char* octets) const {
    octets[0] = version;
    octets[1] = secondOctet;
    Store16(octets + 2, messageType);
    Store32(octets + 4, totalLength);
    Store16(octets + 8, wordCount);
    octets[10] = paddingAndOptions;
    octets[11] = headerWords;
    Store32(octets + 12, serviceCode);
    octets[16] = payloadFormat;
    // load skips these three octets, so a header that is loaded and stored again has them zeroed.
    octets[17] = octets[18] = octets[19] = 0;
}

}  // namespace kqoapi
