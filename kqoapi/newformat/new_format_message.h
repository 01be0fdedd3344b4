#pragma once

#include <cstdint>
#include <streambuf>

#include "kqoapi/groups/fnd/fndma_allocator.h"
#include "kqoapi/newformat/new_format_header.h"

namespace kqoapi {

// The header area of one new-format message: the 20-octet header, its extension words, the
// option words (option word 0 is the request id) and the segments, each a head word {type,
// length in words with the head} and its data words. Every word is big-endian; the functions
// here take and give host values. The payload is not held: a sender passes it beside the header
// area, a reader finds it after word count x 4 octets.
//
// The area lives inline while it fits in 1024 octets, else in a buffer of a multiple of 1024
// octets from the allocator. After every operation total length = word count x 4 + payload
// length + padding, and word count = header words + option words + segment words.
class NewFormatMessage {
public:
    static constexpr int k_INLINE_CAPACITY = 1024;

    // For sending: header words 5 and one option word 0, so word count 6, total length 24, no
    // padding, payload format 0. Null allocator: the process default.
    NewFormatMessage(int version, int secondOctet, int messageType, std::uint32_t serviceCode,
                     OstraneLP::fndma_Allocator* allocator = nullptr);
    // For reading: as above with version 1 and type and service code 0.
    explicit NewFormatMessage(OstraneLP::fndma_Allocator* allocator = nullptr);
    ~NewFormatMessage();
    NewFormatMessage(const NewFormatMessage&) = delete;
    NewFormatMessage& operator=(const NewFormatMessage&) = delete;

    // Replaces the option words by n words (n = 0 changes nothing), moving the segments behind
    // them. 0; -1, changing nothing, when n is above 63 or the words would pass the 16-bit word
    // count.
    int setOptionWords(const std::uint32_t* words, int n);
    // Appends a segment of nWords data words. 0; -1, changing nothing, for a type outside 16
    // bits, a negative nWords, or a segment or word count past 16 bits.
    int appendSegment(int type, const std::uint32_t* data, int nWords);
    // Sets the payload length and the padding that rounds the message to whole words. 0; -1,
    // changing nothing, for a negative length or a total length past 32 bits.
    int setPayloadLength(int length);
    void setPayloadFormat(int format);

    // Reads one message's header area from the input, validating the header before any other
    // use (NewFormatHeader::isValid) and walking the segments, none of which may pass the word
    // count or have length 0. 1 on success; 0 on a short read or an invalid header, leaving the
    // object destroyable.
    int read(std::streambuf* input);

    NewFormatHeader header() const { return NewFormatHeader::load(area()); }
    int messageType() const { return header().messageType; }
    int wordCount() const { return header().wordCount; }
    int padding() const { return header().padding(); }
    int payloadFormat() const { return header().payloadFormat & 0x0F; }
    std::int64_t totalLength() const { return header().totalLength; }
    // Total length - word count x 4 - padding.
    std::int64_t payloadLength() const;
    int optionCount() const { return header().optionCount(); }
    // Option word i, 0 <= i < optionCount().
    std::uint32_t optionWord(int i) const;
    int numSegments() const { return d_numSegments; }

    // The header area, word count x 4 octets, as it goes on the wire.
    const unsigned char* headerArea() const { return area(); }
    int headerAreaLength() const { return d_length; }
    // 1024 inline, else the external buffer's.
    int capacity() const { return d_capacity; }
    bool isExternal() const { return d_external_p != nullptr; }

private:
    unsigned char* area() { return d_external_p != nullptr ? d_external_p : d_inline; }
    const unsigned char* area() const { return d_external_p != nullptr ? d_external_p : d_inline; }
    void setHeader(const NewFormatHeader& header) { header.store(area()); }
    // Makes room for `count` octets at `position`, moving what follows up.
    void insertOctets(int position, int count);
    void removeOctets(int position, int count);
    // Resizes the area to `length` octets, keeping its start.
    void resize(int length);
    int readInto(std::streambuf* input, int position, int count);

    unsigned char d_inline[k_INLINE_CAPACITY];
    unsigned char* d_external_p = nullptr;
    int d_capacity = k_INLINE_CAPACITY;
    int d_length = 0;
    int d_numSegments = 0;
    OstraneLP::fndma_Allocator* d_allocator_p;
};

}  // namespace kqoapi
