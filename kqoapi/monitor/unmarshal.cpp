/*
 * Turns one received message into host form: checks type and length, expands or reads the header,
 * copies the body behind it and converts that body in place. Sizes are checked before the bytes
 * they cover are read or written, so the order of the tests matters. A message with an impossible
 * type or length isn't an error return but is replaced by a header of the invalid type. Wire
 * length and host length differ for compact headers, and the caller gets the wire length.
 */
#include "kqoapi/monitor/unmarshal.h"

#include <algorithm>
#include <cstring>

#include "kqoapi/monitor/body_conversion.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/peer_version.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/trace/dump_area.h"

namespace kqoapi {
namespace {

constexpr std::uint32_t kTraceMessages = 0x4000;
constexpr long kDumpLimit = 512;
constexpr long kCompactMinimum = 24;

bool ValidTypeAndLength(std::int32_t type, std::int32_t length) {
    // The top bit is dropped first, so 0x80000384 is checked as 900.
    const std::int32_t masked = type & 0x7FFFFFFF;
    return masked >= 900 && masked <= 1999 && length >= kLengthEnd;
}

int HandUpInvalid(std::int32_t length, long wireSize, unsigned char* out, long outCapacity) {
    if (outCapacity < kMsgHeaderSize) return -1931;
    MsgHeader header = NewMsgHeader();
    header.type = kTypeInvalid;
    header.identity[0] = 0;
    // With 300 bytes given, a bad type with length 100 consumes 100, while a length of 5 consumes
    // all 300.
    StoreMsgHeader(out, header);
    // A length that can't be trusted gives no boundary to the next message: the rest is lost.
    return static_cast<int>(length >= kLengthEnd && length <= wireSize ? length : wireSize);
}

std::int32_t WireWord(const unsigned char* wire, long offset) {
    return ReadNetworkWord(wire + offset);
}

// A trailer offset moves with the header only when it lies inside the message: any other value
// (a peer may send 0x7FFFFFFF) stays as sent, for the trailer's reader to refuse, rather than
// overflow on the way.
bool TrailerOffsetInside(std::int32_t offset, long headerSize, std::int32_t length) {
    return offset >= headerSize && offset <= length;
}

MsgHeader ExpandCompact(const unsigned char* wire, long headerSize, std::int32_t peerVersion) {
    // Fields that a compact header doesn't carry, such as the addresses and ports, stay 0.
    MsgHeader h{};
    h.type = WireWord(wire, 0);
    const std::int32_t wireLength = WireWord(wire, 4);
    // The host form has the full 88-byte header: a 124-byte message with a 24-byte header becomes
    // 124 + 64 = 188.
    h.length = wireLength + static_cast<std::int32_t>(kMsgHeaderSize - headerSize);
    h.requestId = WireWord(wire, 8);
    // The compact flag is cleared because the header stored in host form is no longer compact.
    h.flags =
        static_cast<std::uint32_t>(WireWord(wire, 12)) & ~(kSenderOnlyFlags | kCompactHeaderFlag);
    h.identity[0] = WireWord(wire, 16);
    h.serviceCode = WireWord(wire, 20);
    // Longer compact headers add fields at the end: from 28 bytes the second identity word, at 60
    // also the 32 bytes of description.
    if (headerSize >= 28) h.identity[1] = WireWord(wire, 24);
    if (headerSize == 60) std::memcpy(h.description, wire + 28, sizeof h.description);
    if (TrailerOffsetInside(h.identity[0], headerSize, wireLength) &&
        CarriesTrailerOffset(h.type, peerVersion)) {
        // The trailer moves back by as much as the header grows: with a 24-byte header, offset 40
        // becomes 104.
        h.identity[0] += static_cast<std::int32_t>(kMsgHeaderSize - headerSize);
    }
    return h;
}

MsgHeader ReadFull(const unsigned char* wire) {
    MsgHeader h{};
    h.type = WireWord(wire, 0);
    h.length = WireWord(wire, 4);
    h.requestId = WireWord(wire, 8);
    h.flags = static_cast<std::uint32_t>(WireWord(wire, 12)) & ~kSenderOnlyFlags;
    // Addresses are copied unconverted and so stay in network order, unlike the ports and other
    // words.
    std::memcpy(&h.dstAddr, wire + 16, 4);
    h.dstPort = WireWord(wire, 20);
    h.spare = WireWord(wire, 24);
    std::memcpy(&h.srcAddr, wire + 28, 4);
    h.srcPort = WireWord(wire, 32);
    for (int i = 0; i < 4; ++i) h.identity[i] = WireWord(wire, 36 + 4 * i);
    h.serviceCode = WireWord(wire, 52);
    std::memcpy(h.description, wire + 56, sizeof h.description);
    return h;
}

}  // namespace

int bMonitorUnmarshal(const void* wireMessage, long wireSize, void* outMessage, long outCapacity,
                      std::int32_t peerVersion) {
    const auto* wire = static_cast<const unsigned char*>(wireMessage);
    auto* out = static_cast<unsigned char*>(outMessage);
    if (wireSize < kLengthEnd) return -1921;
    const std::int32_t type = WireWord(wire, 0);
    const std::int32_t length = WireWord(wire, 4);
    // Traced before the checks, so that rejected messages show up too. A negative length counts as
    // 0.
    DumpArea(kTraceMessages, wire, std::min({wireSize, kDumpLimit, std::max<long>(length, 0)}));
    if (!ValidTypeAndLength(type, length)) return HandUpInvalid(length, wireSize, out, outCapacity);
    if (length > wireSize) return -1921;

    // The flags word occupies bytes 12 to 15, hence the test for 16 before it is read.
    const bool compact = UsesCompactHeaders(peerVersion) && length >= 16 &&
                         (WireWord(wire, 12) & kCompactHeaderFlag) != 0;
    // The compact minimum of 24 also covers the service code at bytes 20 to 23, which the next
    // step needs to find the real header size.
    if (length < (compact ? kCompactMinimum : kMsgHeaderSize)) return -1921;
    const long headerSize = compact ? CompactHeaderSize(type, WireWord(wire, 20)) : kMsgHeaderSize;
    if (length < headerSize) return -1921;

    const MsgHeader host = compact ? ExpandCompact(wire, headerSize, peerVersion) : ReadFull(wire);
    // Compared with the expanded length, which can exceed the wire length: the 124-byte example
    // needs room for 188.
    if (host.length > outCapacity) return -1931;
    StoreMsgHeader(out, host);
    const long bodySize = length - headerSize;
    if (bodySize > 0)
        std::memcpy(out + kMsgHeaderSize, wire + headerSize, static_cast<std::size_t>(bodySize));
    const int result = ConvertMessageBody(host, out + kMsgHeaderSize, bodySize, compact,
                                          peerVersion, WordOrder::NetworkToHost);
    if (result != 0) return result;
    DumpArea(kTraceMessages, out, std::min<long>(host.length, kDumpLimit));
    // The wire length, not the host length, so that the caller can step to the next message in its
    // input.
    return length;
}

}  // namespace kqoapi
