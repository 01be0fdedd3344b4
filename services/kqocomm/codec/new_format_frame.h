#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kqocomm {

// Message types of the second format: the custom VWAP subscriptions.
constexpr int32_t kTypeSubscribe = 1208;
constexpr int32_t kTypeSubscriptionResponse = 1209;
constexpr int32_t kTypeDesubscribe = 1210;
constexpr int32_t kTypeDesubscriptionResponse = 1211;
constexpr int32_t kTypeSubscriptionData = 1213;

// Payload formats: a BER record, or records of subscription data.
constexpr uint8_t kPayloadBer = 2;
constexpr uint8_t kPayloadRecords = 0;

// One message of the second format as the service reads it. On the wire, all big-endian:
// version 1, a second octet, the type (16 bits), the total length, the word count (16 bits) of
// header, header extension, option words and segments, padding (bits 7-6) and option count
// (bits 5-0), header words (5 and more), the service code, the payload format (low 4 bits),
// three reserved octets; then the extension, the option words (the first is the request id),
// the segments {type, words with the head} and the payload, padded to a whole word.
struct NewFormatFrame {
    struct Segment {
        uint16_t type = 0;
        std::vector<uint32_t> words;
    };

    uint16_t type = 0;
    uint32_t serviceCode = 0;
    uint8_t payloadFormat = 0;
    std::vector<uint32_t> options;
    std::vector<Segment> segments;
    std::vector<uint8_t> payload;

    uint32_t RequestId() const { return options.empty() ? 0 : options.front(); }
};

// Reads one whole frame; false when its header does not hold together (header words below 5 or
// past the word count, the words and padding past the length, no option word, as many as the
// header words or past the word count beside them, a length other than the frame's) or a
// segment is empty or passes the word count.
bool ParseNewFormatFrame(std::span<const uint8_t> frame, NewFormatFrame* out);

// A frame of the service's own: header words 5, one option word (the request id), no segments,
// the payload padded with zero octets.
std::vector<uint8_t> EncodeNewFormatFrame(uint16_t type, uint32_t requestId, uint8_t payloadFormat,
                                          std::span<const uint8_t> payload);

}  // namespace kqocomm
