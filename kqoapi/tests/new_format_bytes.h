#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kqoapi/groups/fnd/tests/ber_octets.h"
#include "kqoapi/tests/message_bytes.h"

namespace kqoapi::testing {

// New-format messages and their payloads as a peer writes them, octet by octet.

// Octets from a hex text such as "30 80 A0".
inline Bytes Hex(const std::string& text) {
    const std::string octets = OstraneLP::octetsOf(text);
    return Bytes(octets.begin(), octets.end());
}

inline Bytes Octets(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A segment: its head word {type, length in words with the head}, then the data words.
inline Bytes Segment(int type, std::initializer_list<std::int64_t> words) {
    Bytes out;
    Net(out, {static_cast<std::int64_t>(type) << 16 | static_cast<std::int64_t>(words.size() + 1)});
    return Net(out, words);
}

// A whole message: header words 5, option words, segments, the payload and `padWith` octets to
// a whole word.
inline Bytes NewFormatWire(int type, std::initializer_list<std::int64_t> options, int payloadFormat,
                           const Bytes& payload, const Bytes& segments = {},
                           unsigned char padWith = ' ') {
    const int words = 5 + static_cast<int>(options.size()) + static_cast<int>(segments.size() / 4);
    const int padding = static_cast<int>((4 - payload.size() % 4) % 4);
    const std::size_t total = 4 * static_cast<std::size_t>(words) + payload.size() + padding;
    Bytes out = {1, 0, static_cast<unsigned char>(type >> 8), static_cast<unsigned char>(type)};
    Net(out, {static_cast<std::int64_t>(total)});
    out.insert(out.end(),
               {static_cast<unsigned char>(words >> 8), static_cast<unsigned char>(words),
                static_cast<unsigned char>(padding << 6 | options.size()), 5});
    Net(out, {0});
    out.insert(out.end(), {static_cast<unsigned char>(payloadFormat), 0, 0, 0});
    Net(out, options);
    out.insert(out.end(), segments.begin(), segments.end());
    out.insert(out.end(), payload.begin(), payload.end());
    out.insert(out.end(), static_cast<std::size_t>(padding), padWith);
    return out;
}

// A field of subscription data: head {type in bits 7-3 of octet 0, no-value bit 2, length in
// bits 8-0 of octets 0-1, field id}, then the value.
inline Bytes DataField(int type, int fieldId, const Bytes& value, bool noValue = false) {
    const int length = 4 + static_cast<int>(value.size());
    Bytes out = {static_cast<unsigned char>(type << 3 | (noValue ? 4 : 0) | (length >> 8 & 1)),
                 static_cast<unsigned char>(length), static_cast<unsigned char>(fieldId >> 8),
                 static_cast<unsigned char>(fieldId)};
    out.insert(out.end(), value.begin(), value.end());
    return out;
}

// A record of subscription data with a 16-octet head; its fields zero-padded to a whole word
// (a zero field head ends the walk).
inline Bytes DataRecord(std::int64_t key, std::uint32_t word, int flags, int code,
                        const std::vector<Bytes>& fields) {
    Bytes body;
    for (const Bytes& field : fields) body.insert(body.end(), field.begin(), field.end());
    body.resize((body.size() + 3) / 4 * 4, 0);
    const int words = 4 + static_cast<int>(body.size() / 4);
    Bytes out;
    Net(out, {key >> 32, key & 0xFFFFFFFF, word});
    out.insert(out.end(),
               {static_cast<unsigned char>(flags), static_cast<unsigned char>(words),
                static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code)});
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A subscription data payload: head {word, count}, then the records.
inline Bytes DataPayload(std::uint32_t headWord, std::int64_t count,
                         const std::vector<Bytes>& records) {
    Bytes out;
    Net(out, {headWord, count});
    for (const Bytes& record : records) out.insert(out.end(), record.begin(), record.end());
    return out;
}

inline Bytes NetDouble(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    Bytes out;
    return Net(
        out, {static_cast<std::int64_t>(bits >> 32), static_cast<std::int64_t>(bits & 0xFFFFFFFF)});
}

inline Bytes NetFloat(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Bytes out;
    return Net(out, {bits});
}

// The reply the service sends to a subscription: result 0, uts "U", stream id 7 and handle
// 2^32 + 2. The resultCode is its member tag around its members (A1 80 ... 00 00), the form
// both sides of the protocol keep.
inline const char* kStartedResponseHex =
    "30 80 A0 80 30 80 80 01 55 A1 80 80 01 00 00 00 82 01 07 83 05 01 00 00 00 02 00 00 "
    "00 00 00 00";

}  // namespace kqoapi::testing
