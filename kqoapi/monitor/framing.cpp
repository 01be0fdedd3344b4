/*
 * Cuts messages out of a peer's receive buffer. bMonitorNextMessageSize tells whether a whole
 * message is there and how much room it needs, bMonitorPeekMessage adds a few header fields
 * without consuming it, and bMonitorTakeMessage copies or unpacks it and advances read. A size of
 * 0 means nothing can be taken yet, and negative values are errors. Storage may be moved or
 * replaced by a size query or a take, so pointers into it must not be kept across either.
 */
#include "kqoapi/monitor/framing.h"

#include <algorithm>
#include <cstring>

#include "kqoapi/monitor/buffer_level.h"
#include "kqoapi/monitor/buffer_record.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/notice.h"
#include "kqoapi/monitor/peer_buffer_kind.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/peer_report.h"
#include "kqoapi/monitor/peer_version.h"
#include "kqoapi/monitor/service_properties.h"
#include "kqoapi/monitor/unmarshal.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/net/dotted_address.h"
#include "kqoapi/trace/dump_area.h"
#include "kqoapi/trace/trace.h"

namespace kqoapi {
namespace {

constexpr long kShortestHeader = 24;
constexpr long kLargestSaving = kMsgHeaderSize - kShortestHeader;
constexpr long kReportedBytes = 256;

// Reads up to byte 16, so callers must have checked the 24-byte minimum length first.
bool IsCompact(const bPeer& peer, const unsigned char* message) {
    return UsesCompactHeaders(peer.peerVersion) &&
           (ReadNetworkWord(message + 12) & kCompactHeaderFlag) != 0;
}

// A compact header grows when unpacked, so its size is given as an upper bound: 100 bytes on the
// wire are reported as 76 + kMsgHeaderSize. -1921 marks a message shorter than its own header.
long SizeOfWhole(const bPeer& peer, const unsigned char* message, long length) {
    if (IsNewFormat(message[0])) return length;
    if (IsCompact(peer, message)) {
        const long header =
            CompactHeaderSize(ReadNetworkWord(message), ReadNetworkWord(message + 20));
        return length < header ? -1921 : length + kLargestSaving;
    }
    return length < kMsgHeaderSize ? -1921 : length;
}

// Makes room for an incomplete message of `needed` bytes; the answer is always "not yet".
long AwaitRest(bMonitor* context, int peerIndex, long needed) {
    bPeer& peer = context->Peers()[peerIndex];
    BufferRecord& buffer = *peer.receiveBuffer;
    // What counts is the room from read to the end of the storage. With capacity 256, read at
    // offset 100 and 200 bytes needed, 156 is too little; BufferGrow then only moves the bytes to
    // the start, and with the capacity unchanged no level check follows.
    if (buffer.capacity - (buffer.read - buffer.start) >= needed) return 0;
    buffer.active = 1;
    const bool grows = buffer.capacity < needed;
    if (BufferGrow(PeerBufferKind(peer), &buffer, needed) == 0 && grows) {
        bMonitorCheckBufferLevel(context, peerIndex, kReceiveQueue);
    }
    return 0;
}

void WriteInvalidMessageReport(const bMonitor* context, int peerIndex) {
    const bPeer& peer = context->Peers()[peerIndex];
    const BufferRecord& buffer = *peer.receiveBuffer;
    const std::uint32_t address =
        peer.originalAddress != 0xFFFFFFFF ? peer.originalAddress : peer.address;
    bTrace2("## INVALID MESSAGE ##\n");
    bTrace2("TRACE FOR IP %s-%d: Client has sent an invalid message and will be disconnected\n",
            DottedAddress(address), static_cast<int>(peer.port));
    bMonitorPrintPeerHeading(nullptr);
    bMonitorPrintPeerLine(context, peerIndex);
    DumpArea(0, buffer.read, std::min(BufferPending(buffer), kReportedBytes));
    bTrace2("## END OF INVALID MESSAGE ##\n");
}

long DropInvalid(bMonitor* context, int peerIndex) {
    bPeer& peer = context->Peers()[peerIndex];
    // The report dumps the pending bytes, so it must run before they are discarded below.
    WriteInvalidMessageReport(context, peerIndex);
    if (IsPlainClient(peer.flags)) {
        bMonitorNotice(context, peerIndex, -1, -2187, nullptr, nullptr, 0, false);
    }
    peer.flags |= kPeerBroken;
    peer.receiveBuffer->read = peer.receiveBuffer->write;
    ++context->invalidMessages;
    return -1994;
}

void RewindWhenEmpty(bMonitor* context, int peerIndex) {
    BufferRecord& buffer = *context->Peers()[peerIndex].receiveBuffer;
    if (BufferPending(buffer) != 0) return;
    const long capacity = buffer.capacity;
    // Shrinking may replace the storage, so both pointers are set from start afterwards, and
    // message pointers taken earlier are no longer valid.
    BufferShrink(&buffer);
    buffer.read = buffer.start;
    buffer.write = buffer.start;
    if (buffer.capacity != capacity) bMonitorCheckBufferLevel(context, peerIndex, kReceiveQueue);
}

// Service codes that are still delivered while the peer is on hold.
bool StopKind(std::int32_t serviceCode) {
    switch (serviceCode) {
        case 5:
        case 6:
        case 20:
        case 25:
        case 26:
        case 27:
        case 62:
            return true;
        default:
            return false;
    }
}

}  // namespace

long bMonitorNextMessageSize(bMonitor* context, int peerIndex) {
    bPeer* peer = context->Peer(peerIndex);
    if (peer == nullptr || peer->receiveBuffer == nullptr) return 0;
    const BufferRecord& buffer = *peer->receiveBuffer;
    const long pending = BufferPending(buffer);
    if (pending <= 0) return 0;
    // The length word isn't complete yet, so room for a full header is asked for instead.
    if (pending < kLengthEnd) return AwaitRest(context, peerIndex, kMsgHeaderSize);

    const auto* message = reinterpret_cast<const unsigned char*>(buffer.read);
    const long length = ReadNetworkWord(message + 4);
    // Such a length gives no way to step to a next message, so the peer is flagged; the caller
    // sees the same 0 as for an incomplete message.
    if (length <= 0) {
        peer->flags |= kPeerBroken;
        return 0;
    }
    if (!IsNewFormat(message[0]) && length < kShortestHeader) return -1921;
    if (pending >= length) return SizeOfWhole(*peer, message, length);
    return AwaitRest(context, peerIndex, length);
}

long bMonitorPeekMessage(bMonitor* context, int peerIndex, std::int32_t* serviceCode,
                         std::int32_t* status, std::int32_t* firstWord) {
    std::int32_t ignored[3];
    if (serviceCode == nullptr) serviceCode = &ignored[0];
    if (status == nullptr) status = &ignored[1];
    if (firstWord == nullptr) firstWord = &ignored[2];
    *serviceCode = *status = *firstWord = 0;
    const long size = bMonitorNextMessageSize(context, peerIndex);
    // The outputs stay 0 for errors, incomplete messages and new-format ones. A compact message
    // passes despite its short header, because its size already includes the saving.
    if (size < kMsgHeaderSize) return size;
    const BufferRecord& buffer = *context->Peers()[peerIndex].receiveBuffer;
    const auto* message = reinterpret_cast<const unsigned char*>(buffer.read);
    if (IsNewFormat(message[0])) return size;
    const bool compact = IsCompact(context->Peers()[peerIndex], message);
    const long codeAt = compact ? 20 : 52;
    const long statusAt = compact ? 16 : 36;
    const long bodyAt = compact ? kShortestHeader : kMsgHeaderSize;
    *serviceCode = ReadNetworkWord(message + codeAt);
    *status = ReadNetworkWord(message + statusAt);
    const long length = ReadNetworkWord(message + 4);
    // Pending bytes may run on into the next message, so the message's own length bounds the read
    // too. A compact message of 26 bytes has a 2-byte body, and firstWord stays 0.
    if (std::min(BufferPending(buffer), length) >= bodyAt + 4) {
        *firstWord = ReadNetworkWord(message + bodyAt);
    }
    return size;
}

long bMonitorTakeMessage(bMonitor* context, int peerIndex, void* buffer, long bufferSize) {
    std::int32_t serviceCode = 0;
    const long size = bMonitorPeekMessage(context, peerIndex, &serviceCode, nullptr, nullptr);
    if (size == 0) return 0;
    if (size == -1921) return DropInvalid(context, peerIndex);
    if (size < 0) return size;
    // The message stays in place, so the call can be repeated with a larger buffer. For a compact
    // message the upper bound must fit, even if the unpacked size is smaller.
    if (bufferSize < size) return -1931;

    bPeer& peer = context->Peers()[peerIndex];
    BufferRecord& received = *peer.receiveBuffer;
    const auto* message = reinterpret_cast<const unsigned char*>(received.read);
    long hostSize = size;
    long wireLength = size;
    if (IsNewFormat(message[0])) {
        std::memcpy(buffer, message, static_cast<std::size_t>(size));
    } else {
        const int result = bMonitorUnmarshal(message, BufferPending(received), buffer, bufferSize,
                                             peer.peerVersion);
        if (result < 0) {
            peer.flags |= kPeerBroken;
            // Only the failed message is stepped over, by its wire length; whatever follows it
            // stays pending.
            received.read += ReadNetworkWord(message + 4);
            RewindWhenEmpty(context, peerIndex);
            return result;
        }
        // Compact messages differ in size on the wire and unpacked: read advances by the first,
        // and the caller is told the second.
        wireLength = result;
        const MsgHeader header = LoadMsgHeader(buffer);
        hostSize = header.length;
        serviceCode = header.serviceCode;
    }
    received.read += wireLength;
    RewindWhenEmpty(context, peerIndex);

    // The message is already consumed, so one refused here is gone: its copy is wiped and it isn't
    // counted. New-format messages carry service code 0 at this point and are refused too.
    if ((peer.flags & kPeerOnHold) != 0 && !StopKind(serviceCode)) {
        if (context->port != kClientOnlyPort) {
            bMonitorNotice(context, peerIndex, LoadMsgHeader(buffer).requestId, -2182, nullptr,
                           nullptr, 0, false);
        }
        std::memset(buffer, 0, static_cast<std::size_t>(size));
        return -1973;
    }
    if (HasServiceEntry(serviceCode)) ++peer.receiveCounts[ServiceIndex(serviceCode)];
    ++peer.messageCount;
    return hostSize;
}

}  // namespace kqoapi
