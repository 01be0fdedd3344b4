#pragma once

#include <cstdint>

namespace kqoapi {

// The 20 octets in front of every new-format message, every multi-octet field big-endian:
//   0 version (1), 1 second octet, 2-3 message type, 4-7 total length, 8-9 word count,
//   10 padding (bits 7-6) and option count (bits 5-0), 11 header words, 12-15 service code,
//   16 payload format (low 4 bits), 17-19 reserved.
// The total length counts the whole message; the word count the header, its extension, the
// option words and the segments, in 32-bit words (not the payload).
struct NewFormatHeader {
    static constexpr int k_SIZE = 20;
    static constexpr int k_WORDS = 5;

    std::uint8_t version = 1;
    std::uint8_t secondOctet = 0;
    std::uint16_t messageType = 0;
    std::uint32_t totalLength = 0;
    std::uint16_t wordCount = 0;
    std::uint8_t paddingAndOptions = 0;
    std::uint8_t headerWords = k_WORDS;
    std::uint32_t serviceCode = 0;
    std::uint8_t payloadFormat = 0;

    int padding() const { return paddingAndOptions >> 6; }
    int optionCount() const { return paddingAndOptions & 0x3F; }

    // What a reader must see before it trusts any other field: header words of at least 5 and
    // at most the word count, the words within the total length together with the padding
    // (so the payload length is never negative), and at least one option word, fewer than the
    // header words and within the word count beside them.
    bool isValid() const;

    static NewFormatHeader load(const unsigned char* octets);
    void store(unsigned char* octets) const;
};

// Message types of the custom VWAP subscriptions.
enum NewFormatType : int {
    k_SUBSCRIBE = 1208,
    k_SUBSCRIPTION_RESPONSE = 1209,
    k_DESUBSCRIBE = 1210,
    k_DESUBSCRIPTION_RESPONSE = 1211,
    k_SUBSCRIPTION_DATA = 1213,
};

// Payload formats: a BER record, or the records of subscription data.
inline constexpr int k_PAYLOAD_BER = 2;
inline constexpr int k_PAYLOAD_RECORDS = 0;

}  // namespace kqoapi
