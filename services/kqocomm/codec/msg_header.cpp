/*
 * Converts messages between host form and the wire, with either the full 88-byte header or a
 * shorter compact one. Encoding works out the length from the body and falls back to the full
 * header where compact is not allowed. Decoding checks type and length, picks the form by flag and
 * peer version, and restores length and trailer offset to what a full header would carry.
 * RequestBody depends on that, since it counts the trailer offset from the start of a full header.
 */
#include "services/kqocomm/codec/msg_header.h"

#include <algorithm>
#include <cstring>

#include "services/kqocomm/codec/wire_writer.h"

namespace kqocomm {

// Text past 32 bytes is cut and then has no terminator, which is why DescriptionText also stops at
// the end of the array. The fill clears what a longer earlier text would leave behind.
void MsgHeader::SetDescription(std::string_view text) {
    description.fill(0);
    std::memcpy(description.data(), text.data(), std::min(text.size(), description.size()));
}

std::string MsgHeader::DescriptionText() const {
    const auto end = std::find(description.begin(), description.end(), '\0');
    return std::string(description.begin(), end);
}

bool IsRequestType(int32_t type) {
    // 1037, 1038, 1058 and 1059 also count towards peers above 1.9.8.255,
    // which this service never talks to in that role.
    return type == 950 || type == 1214 || type == 1215;
}

// Both encoder and decoder size the compact header from this list, so a change here changes the
// wire format and has to match the peer.
bool KeepsDescription(int32_t serviceCode) {
    switch (serviceCode) {
        case 3:
        case 7:
        case 8:
        case 28:
        case 30:
        case 46:
            return true;
        default:
            return false;
    }
}

size_t CompactHeaderSize(int32_t type, int32_t serviceCode) {
    // Six words make 24 bytes. A request adds identity[1] for 28, and the 32 description bytes
    // bring it to 60.
    if (type != kTypeRequest) return 24;
    return KeepsDescription(serviceCode) ? 60 : 28;
}

namespace {

// A client's trailer word can be anything; it wraps as the peer's does rather
// than overflow.
int32_t MoveTrailer(int32_t trailer, int32_t by) {
    return static_cast<int32_t>(static_cast<uint32_t>(trailer) + static_cast<uint32_t>(by));
}

bool CompactAllowed(int32_t type) {
    return type != kTypeHello && type != kTypeGrant;
}

void EncodeFull(const MsgHeader& h, int32_t length, WireWriter& w) {
    w.I32(h.type);
    w.I32(length);
    w.I32(h.requestId);
    w.U32(h.flags);
    w.Bytes(h.dstAddr.data(), 4);
    w.I32(h.dstPort);
    w.I32(h.spare);
    w.Bytes(h.srcAddr.data(), 4);
    w.I32(h.srcPort);
    for (int32_t word : h.identity) w.I32(word);
    w.I32(h.serviceCode);
    w.Bytes(h.description.data(), h.description.size());
}

void EncodeCompact(const MsgHeader& h, int32_t length, WireWriter& w) {
    const size_t size = CompactHeaderSize(h.type, h.serviceCode);
    // The bytes the compact form leaves out: 64, 60 or 28 for headers of 24, 28 or 60.
    const int32_t saving = static_cast<int32_t>(kFullHeaderSize - size);
    int32_t status = h.identity[0];
    // The offset counts from the start of the header, so it shrinks with it: 188 becomes 128 when
    // 60 bytes are saved. Zero means no trailer and must stay zero.
    if (status != 0 && IsRequestType(h.type)) status = MoveTrailer(status, -saving);
    w.I32(h.type);
    w.I32(length - saving);
    w.I32(h.requestId);
    w.U32(h.flags | kCompactFlag);
    w.I32(status);
    // The service code has to stay at offset 20, where DecodeMessage reads it to learn the
    // header's size.
    w.I32(h.serviceCode);
    if (h.type != kTypeRequest) return;
    w.I32(h.identity[1]);
    if (size == 60) w.Bytes(h.description.data(), h.description.size());
}

// Type and length are left to the caller, which has already checked them.
void DecodeFull(const uint8_t* p, MsgHeader* h) {
    h->requestId = GetI32(p + 8);
    h->flags = GetU32(p + 12);
    std::memcpy(h->dstAddr.data(), p + 16, 4);
    h->dstPort = GetI32(p + 20);
    h->spare = GetI32(p + 24);
    std::memcpy(h->srcAddr.data(), p + 28, 4);
    h->srcPort = GetI32(p + 32);
    for (int i = 0; i < 4; ++i) h->identity[i] = GetI32(p + 36 + 4 * i);
    h->serviceCode = GetI32(p + 52);
    std::memcpy(h->description.data(), p + 56, h->description.size());
}

void DecodeCompact(const uint8_t* p, size_t size, MsgHeader* h) {
    const int32_t saving = static_cast<int32_t>(kFullHeaderSize - size);
    *h = MsgHeader{};
    // A fresh header has 0xFF addresses and ports of -1; a compact one carries none of these, so
    // they read as zero instead.
    h->dstAddr.fill(0);
    h->srcAddr.fill(0);
    h->dstPort = h->srcPort = 0;
    h->type = GetI32(p);
    // The length the message would have with a full header, not the number of bytes received.
    h->length = GetI32(p + 4) + saving;
    h->requestId = GetI32(p + 8);
    // The flag describes the wire only; in host form the header is already expanded.
    h->flags = GetU32(p + 12) & ~static_cast<uint32_t>(kCompactFlag);
    h->identity[0] = GetI32(p + 16);
    if (h->identity[0] != 0 && IsRequestType(h->type))
        h->identity[0] = MoveTrailer(h->identity[0], saving);
    h->serviceCode = GetI32(p + 20);
    if (h->type == kTypeRequest) h->identity[1] = GetI32(p + 24);
    if (size == 60) std::memcpy(h->description.data(), p + 28, h->description.size());
}

}  // namespace

std::vector<uint8_t> EncodeMessage(const MsgHeader& header, std::span<const uint8_t> body,
                                   bool compact) {
    std::vector<uint8_t> out;
    out.reserve(kFullHeaderSize + body.size());
    WireWriter writer(out);
    const int32_t length = static_cast<int32_t>(kFullHeaderSize + body.size());
    if (compact && CompactAllowed(header.type))
        EncodeCompact(header, length, writer);
    else
        EncodeFull(header, length, writer);
    writer.Bytes(body.data(), body.size());
    return out;
}

DecodeStatus DecodeMessage(std::span<const uint8_t> wire, int32_t peerVersion, Message* message) {
    // The smallest compact header; it also keeps the reads below, up to the service code at 20,
    // inside the buffer.
    if (wire.size() < 24) return DecodeStatus::Invalid;
    const uint8_t* p = wire.data();
    const int32_t type = GetI32(p);
    // The top bit is dropped for the range check only; the header keeps the type as it came.
    const int32_t masked = type & 0x7FFFFFFF;
    if (masked < 900 || masked > 1999 || GetI32(p + 4) != static_cast<int32_t>(wire.size()))
        return DecodeStatus::Invalid;
    // Clients set these two bits for their own bookkeeping; they never mean anything here.
    const uint32_t flags = GetU32(p + 12) & ~0x1800u;
    // From an older peer the flag has no such meaning, and the message is read with a full header.
    const bool compact = (flags & kCompactFlag) != 0 && peerVersion >= kFirstCompactVersion;
    MsgHeader& h = message->header;
    size_t size = kFullHeaderSize;
    if (compact) {
        size = CompactHeaderSize(type, GetI32(p + 20));
        if (wire.size() < size) return DecodeStatus::Invalid;
        DecodeCompact(p, size, &h);
    } else {
        if (wire.size() < kFullHeaderSize) return DecodeStatus::Invalid;
        h.type = type;
        h.length = static_cast<int32_t>(wire.size());
        DecodeFull(p, &h);
    }
    // Both decoders read the flags from the wire again, so the two bits have to be cleared here as
    // well.
    h.flags &= ~0x1800u;
    message->compact = compact;
    message->body.assign(wire.begin() + static_cast<std::ptrdiff_t>(size), wire.end());
    return DecodeStatus::Ok;
}

std::span<const uint8_t> RequestBody(const Message& message) {
    std::span<const uint8_t> body(message.body);
    const int32_t trailer = message.header.identity[0];
    // In other types identity[0] is not an offset but, in a reply, the status.
    if (!IsRequestType(message.header.type) || trailer <= 0) return body;
    const size_t end = static_cast<size_t>(trailer);
    // The first test keeps the subtraction from wrapping below zero. An offset of 188 leaves 100
    // body bytes and 88 leaves none; one that points into the header or past the end returns the
    // whole body.
    if (end < kFullHeaderSize || end - kFullHeaderSize > body.size()) return body;
    return body.first(end - kFullHeaderSize);
}

}  // namespace kqocomm
