/*
 * Turns a host-form message into the bytes that one peer version can read. The header and a copy
 * of the body are first rewritten for older service codes, then the header is written in full or
 * compact form, and last the body is converted in place behind it. The caller's message is only
 * read; the peer version steers every stage.
 */
#include "kqoapi/monitor/marshal.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "kqoapi/monitor/body_conversion.h"
#include "kqoapi/monitor/legacy_rewrites.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/peer_version.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/trace/dump_area.h"

namespace kqoapi {
namespace {

constexpr std::uint32_t kTraceMessages = 0x4000;
constexpr long kDumpLimit = 512;

struct VersionSwitches {
    bool below1840;
    bool below1850;
    bool below11000;
};

VersionSwitches SwitchesFor(std::int32_t v) {
    const bool known = v != 0;
    // 2.0.0.0 was released with the older service set; its successors were not.
    return {known && v < PeerVersion(1, 8, 4, 0), known && v < PeerVersion(1, 8, 5, 0),
            (known && v < PeerVersion(1, 10, 0, 0)) || v == PeerVersion(2, 0, 0, 0)};
}

void WriteWord(unsigned char* out, long offset, std::int32_t value) {
    WriteNetworkWord(out + offset, value);
}

void WriteFullHeader(const MsgHeader& h, unsigned char* out) {
    WriteWord(out, 0, h.type);
    WriteWord(out, 4, h.length);
    WriteWord(out, 8, h.requestId);
    WriteWord(out, 12, static_cast<std::int32_t>(h.flags));
    // Addresses are already held in network order, so their bytes are copied; WriteWord would swap
    // them on a little-endian host.
    std::memcpy(out + 16, &h.dstAddr, 4);
    WriteWord(out, 20, h.dstPort);
    WriteWord(out, 24, h.spare);
    std::memcpy(out + 28, &h.srcAddr, 4);
    WriteWord(out, 32, h.srcPort);
    for (int i = 0; i < 4; ++i) WriteWord(out, 36 + 4 * i, h.identity[i]);
    WriteWord(out, 52, h.serviceCode);
    std::memcpy(out + 56, h.description, sizeof h.description);
}

// Leaves out the addresses, ports, spare word and last two identity words. The sizes nest: 28 adds
// the second identity word to the 24 bytes, and 60 adds the 32-byte description to that.
void WriteCompactHeader(const MsgHeader& h, long size, unsigned char* out) {
    WriteWord(out, 0, h.type);
    WriteWord(out, 4, h.length);
    WriteWord(out, 8, h.requestId);
    WriteWord(out, 12, static_cast<std::int32_t>(h.flags));
    WriteWord(out, 16, h.identity[0]);
    WriteWord(out, 20, h.serviceCode);
    if (size >= 28) WriteWord(out, 24, h.identity[1]);
    if (size == 60) std::memcpy(out + 28, h.description, sizeof h.description);
}

// An offset into the header is no trailer to the body's conversion, yet over a compact header
// it would point inside the message, where the peer takes it for one and splits the body there.
// Such a message goes with the full header, which carries the word as it is.
bool CompactKeepsOffset(const MsgHeader& h, std::int32_t peerVersion) {
    if (!CarriesTrailerOffset(h.type, peerVersion)) return true;
    const long headerSize = CompactHeaderSize(h.type, h.serviceCode);
    const long wireLength = h.length - (kMsgHeaderSize - headerSize);
    // Example: a type 950 message with a 28-byte compact header, length 120 and offset 50 has a
    // wire length of 60. Since 50 lies from 28 up to 60, the answer is false and the full header
    // is used.
    return !(h.identity[0] >= headerSize && h.identity[0] < kMsgHeaderSize &&
             h.identity[0] <= wireLength);
}

}  // namespace

int bMonitorMarshal(const void* message, void* out, std::int32_t peerVersion) {
    const auto* in = static_cast<const unsigned char*>(message);
    MsgHeader header = LoadMsgHeader(in);
    // The body copy below needs an end that isn't before its start; a length of exactly 88 gives
    // an empty body.
    if (header.length < kMsgHeaderSize) return -1921;
    DumpArea(kTraceMessages, in, std::min<long>(header.length, kDumpLimit));

    const VersionSwitches switches = SwitchesFor(peerVersion);
    std::vector<unsigned char> body(in + kMsgHeaderSize, in + header.length);
    // The order matters: the second step can turn service 65 into 42, and the third then takes 42
    // on to 14 for the oldest peers.
    if (switches.below1850) MapServicesBelow1850(header);
    if (switches.below11000) {
        if (RewriteServicesBelow11000(header, body) != 0) return -1917;
    }
    if (switches.below1840) {
        if (MapServicesBelow1840(header, body) != 0) return -1917;
    }

    auto* wire = static_cast<unsigned char*>(out);
    // Copied before the compact changes, because the body conversion is given the host-form length
    // and offset, not the shortened ones.
    const MsgHeader host = header;
    const bool compact = UsesCompactHeaders(peerVersion) && !AlwaysFullHeader(header.type) &&
                         CompactKeepsOffset(host, peerVersion);
    long headerSize = kMsgHeaderSize;
    if (compact) {
        headerSize = CompactHeaderSize(header.type, header.serviceCode);
        const long saving = kMsgHeaderSize - headerSize;
        header.length -= static_cast<std::int32_t>(saving);
        header.flags |= kCompactHeaderFlag;
        // Only an offset inside the message moves with the header (the receiving side's rule);
        // any other goes as it is, where subtracting could wrap.
        if (host.identity[0] >= kMsgHeaderSize && host.identity[0] <= host.length &&
            CarriesTrailerOffset(header.type, peerVersion)) {
            // With a 28-byte header 60 bytes are saved, so offset 100 in a message of length 120
            // goes out as offset 40 in one of 60.
            header.identity[0] -= static_cast<std::int32_t>(saving);
        }
        WriteCompactHeader(header, headerSize, wire);
    } else {
        WriteFullHeader(header, wire);
    }

    const long bodySize = static_cast<long>(body.size());
    if (bodySize > 0) std::memcpy(wire + headerSize, body.data(), body.size());
    const int converted = ConvertMessageBody(host, wire + headerSize, bodySize, compact,
                                             peerVersion, WordOrder::HostToNetwork);
    if (converted != 0) return converted;

    const long wireLength = headerSize + bodySize;
    DumpArea(kTraceMessages, wire,
             std::min(wireLength, kDumpLimit - (kMsgHeaderSize - headerSize)));
    return static_cast<int>(wireLength);
}

}  // namespace kqoapi
