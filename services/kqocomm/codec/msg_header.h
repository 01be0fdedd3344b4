#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kqocomm {

constexpr int32_t kTypeRequest = 950;
constexpr int32_t kTypeHello = 951;
constexpr int32_t kTypeGrant = 952;
constexpr int32_t kTypeDisconnect = 953;
constexpr int32_t kTypeReply = 962;
constexpr int32_t kTypeExit = 990;

constexpr size_t kFullHeaderSize = 88;
constexpr int32_t kCompactFlag = 0x100;
// 2 MiB of body and trailer plus the header: the largest request a client builds.
constexpr int32_t kMaxMessageLength = 2097240;
// Request id of data nobody asked for by id (ticks).
constexpr int32_t kUnsolicitedRequestId = static_cast<int32_t>(0xC0000000u);

// Version a.b.c.d packed one byte per part; compared as a signed number.
constexpr int32_t PackVersion(int a, int b, int c, int d) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(b) << 16 |
                                static_cast<uint32_t>(c) << 8 | static_cast<uint32_t>(d));
}
constexpr int32_t kFirstCompactVersion = PackVersion(1, 7, 7, 0);

// The 88-byte header of every classic message, in host form.
struct MsgHeader {
    int32_t type = -1;
    int32_t length = static_cast<int32_t>(kFullHeaderSize);
    int32_t requestId = -1;
    uint32_t flags = 0;
    // Addresses are kept as the four bytes of the wire, network order.
    std::array<uint8_t, 4> dstAddr{0xFF, 0xFF, 0xFF, 0xFF};
    int32_t dstPort = -1;
    int32_t spare = 0;
    std::array<uint8_t, 4> srcAddr{0xFF, 0xFF, 0xFF, 0xFF};
    int32_t srcPort = -1;
    // identity[0] is also a request's trailer offset and a reply's status.
    std::array<int32_t, 4> identity{};
    int32_t serviceCode = -1;
    std::array<char, 32> description{};

    void SetDescription(std::string_view text);
    std::string DescriptionText() const;
};

// A message in host form: the header and the body bytes that follow it
// (body numbers stay in network order).
struct Message {
    MsgHeader header;
    std::vector<uint8_t> body;
    // It came with a compact header: some requests' first word is in network order only then.
    bool compact = false;
};

// Requests carry a trailer offset in identity[0] that moves with compaction.
bool IsRequestType(int32_t type);
// Service codes whose description survives in the compact header.
bool KeepsDescription(int32_t serviceCode);
// Size of the compact header of a message of this type and service code.
size_t CompactHeaderSize(int32_t type, int32_t serviceCode);

// The wire form: compact when asked and allowed (never for hello and grant).
// header.length is ignored; the length written is that of header and body.
std::vector<uint8_t> EncodeMessage(const MsgHeader& header, std::span<const uint8_t> body,
                                   bool compact);

// Messages of the second format start with a byte whose low 7 bits are not 0.
inline bool IsNewFormat(std::span<const uint8_t> wire) {
    return !wire.empty() && (wire[0] & 0x7F) != 0;
}

enum class DecodeStatus { Ok, Invalid };

// Expands one whole wire message (exactly its length bytes) into host form.
// Compact headers are read only from peers of version 1.7.7.0 or newer.
DecodeStatus DecodeMessage(std::span<const uint8_t> wire, int32_t peerVersion, Message* message);

// The body of a request without its trailer: the trailer starts at the offset
// that identity[0] carries, when it lies inside the message.
std::span<const uint8_t> RequestBody(const Message& message);

}  // namespace kqocomm
