/*
 * Builds a new-format request and sends it to the context's live peer. NewFormatMessage collects
 * the header, the request id and the segments that tell who asks and from where; payload and
 * padding are then joined to it in one buffer for bMonitorSendUnconverted. Request ids come from
 * one counter shared by all contexts. The id is also the success result, so it has to be told
 * apart from the negative error codes.
 */
#include "kqoapi/newformat/new_format_send.h"

#include <limits>
#include <vector>

#include "kqoapi/monitor/current_context.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/send.h"
#include "kqoapi/monitor/service_properties.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/newformat/new_format_message.h"
#include "kqoapi/request/identity_block.h"

namespace kqoapi {
namespace {

constexpr int kNoContext = -1907;
constexpr int kNoLivePeer = -1905;
constexpr int kBadPayload = -1996;
constexpr int kRuntimeWords = 5;
constexpr int kIdentityRecordWords = 10;
constexpr unsigned char kBlank = 0x20;

std::int32_t g_lastRequestId = 0;

// The counter goes from the largest 32-bit value back to 1, so counting up from its initial 0
// never yields 0 or a negative id that would look like an error.
std::int32_t NextRequestId() {
    g_lastRequestId =
        g_lastRequestId == std::numeric_limits<std::int32_t>::max() ? 1 : g_lastRequestId + 1;
    return g_lastRequestId;
}

std::uint32_t NetworkValue(const unsigned char* octets) {
    return static_cast<std::uint32_t>(ReadNetworkWord(octets));
}

// The pointer must stand just behind the entry's two length octets, high octet first: 00 14 means
// 20 octets, exactly what the five run-time words take.
int EntryLength(const unsigned char* value) {
    return value[-2] << 8 | value[-1];
}

// Who asks, in the form the connection's trailers take: the local identity block's run-time
// entry and user number, or a server context's identity record.
void AppendIdentitySegments(NewFormatMessage& message, const bMonitor& context) {
    // The appends go unchecked because they can't reach a limit: the largest case is 6 words from
    // the header and request id, 11 for this record with its head and 5 for the addresses, 22
    // words in all.
    if (context.identityBlock == 0) {
        std::uint32_t words[kIdentityRecordWords];
        for (int i = 0; i < kIdentityRecordWords; ++i) words[i] = context.identityRecord[i];
        message.appendSegment(k_SEGMENT_IDENTITY_RECORD, words, kIdentityRecordWords);
        return;
    }
    const bool positive = IdentityMode() > 0;
    if (const unsigned char* runtime = FindIdentityEntry(kTagRuntime);
        runtime != nullptr && EntryLength(runtime) >= 4 * kRuntimeWords) {
        std::uint32_t words[kRuntimeWords];
        for (int i = 0; i < kRuntimeWords; ++i) words[i] = NetworkValue(runtime + 4 * i);
        // The run-time value is passed on only in the positive identity mode.
        if (!positive) words[2] = 0;
        message.appendSegment(k_SEGMENT_RUNTIME_IDENTITY, words, kRuntimeWords);
    }
    // Outside the positive mode a user number segment is always added, with the value of
    // RegistryUserNumber. In the positive mode the number comes from the identity block, and a
    // missing or too short entry leaves the segment out.
    if (!positive) {
        const std::uint32_t user = RegistryUserNumber();
        message.appendSegment(k_SEGMENT_USER_NUMBER, &user, 1);
        return;
    }
    if (const unsigned char* user = FindIdentityEntry(kTagUserNumber);
        user != nullptr && EntryLength(user) >= 4) {
        const std::uint32_t number = NetworkValue(user);
        message.appendSegment(k_SEGMENT_USER_NUMBER, &number, 1);
    }
}

// Addresses are kept as their network-order octets, so they go on the wire as they stand;
// ports are numbers and go big-endian.
void AppendAddressSegment(NewFormatMessage& message, const bMonitor& context, const bPeer& peer) {
    // appendSegment writes each word big-endian, so the stored octets are first read as a
    // big-endian number; the two conversions cancel out. Passing the stored word directly would
    // reverse the octets on a little-endian host.
    const auto address = [](const std::uint32_t& stored) {
        return NetworkValue(reinterpret_cast<const unsigned char*>(&stored));
    };
    const std::uint32_t words[4] = {address(context.address), address(peer.address),
                                    static_cast<std::uint32_t>(context.port),
                                    static_cast<std::uint32_t>(peer.port)};
    message.appendSegment(k_SEGMENT_ADDRESSES, words, 4);
}

}  // namespace

int sendNewFormatRequest(bMonitor* context, int messageType, std::uint32_t serviceCode,
                         const unsigned char* payload, int payloadLength) {
    if (context == nullptr) return kNoContext;
    if (payloadLength < 0 || (payloadLength > 0 && payload == nullptr)) return kBadPayload;
    const int slot = LivePeer(context);
    if (slot < 0) return kNoLivePeer;
    bPeer& peer = context->Peers()[slot];

    NewFormatMessage message(1, 0, messageType, serviceCode);
    // The id is used up here, so a send that fails leaves a gap in the numbering.
    const std::int32_t requestId = NextRequestId();
    const auto option = static_cast<std::uint32_t>(requestId);
    message.setOptionWords(&option, 1);
    message.setPayloadFormat(k_PAYLOAD_BER);
    AppendIdentitySegments(message, *context);
    AppendAddressSegment(message, *context, peer);
    // This has to precede the copy into the wire buffer, as it fixes both the total length in the
    // copied header and the padding appended at the end.
    if (message.setPayloadLength(payloadLength) != 0) return kBadPayload;

    peer.blockingSend = 1;
    const auto code = static_cast<std::int32_t>(serviceCode);
    // Counted before the send, so failed attempts are included. The check comes first because a
    // service without an entry has no counter to raise.
    if (HasServiceEntry(code)) ++peer.sendCounts[ServiceIndex(code)];
    SetCurrentContext(context);

    // One piece on the queue: a message either leaves whole or not at all.
    std::vector<unsigned char> wire(message.headerArea(),
                                    message.headerArea() + message.headerAreaLength());
    if (payloadLength > 0) wire.insert(wire.end(), payload, payload + payloadLength);
    // The buffer now has exactly the header's total length: a 76-octet header area and a payload
    // of 10 take 2 blanks, 88 octets in all.
    wire.insert(wire.end(), static_cast<std::size_t>(message.padding()), kBlank);
    const int sent =
        bMonitorSendUnconverted(context, slot, wire.data(), static_cast<long>(wire.size()));
    return sent < 0 ? sent : requestId;
}

void setNextNewFormatRequestId(std::int32_t next) {
    // One less is stored because NextRequestId increments before it returns: next = 1 stores 0,
    // and the next request gets 1.
    g_lastRequestId = next - 1;
}

}  // namespace kqoapi
