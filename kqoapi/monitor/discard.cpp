/*
 * Frees space in a full receive buffer by walking its messages from read to write, each length
 * word leading to the next message. The first incomplete one is cut off, and what is known of it
 * goes into skipBytes, partialCount and the tail of the peer's message buffer. Once the request id
 * of a lost message is known, the loss is passed on through TellReceiveOverflow.
 */
#include "kqoapi/monitor/discard.h"

#include <algorithm>
#include <cstring>

#include "kqoapi/monitor/buffer_record.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/peer_buffer_kind.h"
#include "kqoapi/monitor/request_owner.h"
#include "kqoapi/monitor/socket_cleanup.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/trace/trace.h"

namespace kqoapi {
namespace {

constexpr std::uint32_t kDiscardTrace = 0x80003;
constexpr long kRequestIdAt = 8;

// The reason a framed message can't be kept, or null.
const char* Unframeable(const unsigned char* message, long length, long limit) {
    // The top bit is ignored in the type check. New-format messages skip that check but not the
    // length checks.
    const std::int32_t type = ReadNetworkWord(message) & 0x7FFFFFFF;
    if (!IsNewFormat(message[0]) && (type < 900 || type > 1999)) return "type";
    if (length <= 0) return "zero";
    if (length > limit) return "size";
    return nullptr;
}

int ReportUnframeable(bMonitor* context, int slot, const char* reason, long length) {
    if (std::strcmp(reason, "type") == 0) {
        bTrace(kDiscardTrace,
               "DiscardCurrentMessage: Invalid message type found in buffer for peer %i. "
               "Disconnecting",
               slot);
    } else if (std::strcmp(reason, "zero") == 0) {
        bTrace(kDiscardTrace,
               "DiscardCurrentMessage: Zero byte message found in buffer for peer %i. "
               "Disconnecting",
               slot);
    } else {
        bTrace(kDiscardTrace,
               "DiscardCurrentMessage: %i byte message found in buffer for peer %i. "
               "Disconnecting",
               static_cast<int>(length), slot);
    }
    return DropPeerWith(context, slot, -1930);
}

}  // namespace

unsigned char* SkippedHeader(bMonitor* context, int slot) {
    return context->Peers()[slot].messageBuffer + kPeerMessageBufferSize - kSkippedHeaderBytes;
}

int DiscardCurrentMessage(bMonitor* context, int slot) {
    bPeer& peer = context->Peers()[slot];
    BufferRecord& buffer = *peer.receiveBuffer;
    const long limit = PeerQueueLimit(peer);
    auto* at = reinterpret_cast<unsigned char*>(buffer.read);
    auto* const end = reinterpret_cast<unsigned char*>(buffer.write);
    unsigned char* lastComplete = nullptr;
    while (end - at >= kLengthEnd) {
        const long length = ReadNetworkWord(at + 4);
        // This must come before the step to the next message: a length of 0 would leave at where
        // it is and the loop would never end.
        if (const char* reason = Unframeable(at, length, limit)) {
            return ReportUnframeable(context, slot, reason, length);
        }
        if (end - at < length) break;
        lastComplete = at;
        at += length;
    }
    if (at == end) return -1931;  // only whole messages: taking them makes the room

    const long arrived = end - at;
    if (arrived >= kLengthEnd) {
        // For a 1000-byte message with 300 bytes here, 700 are left to skip and the first 12 are
        // kept. With only 10 here, the request id at bytes 8 to 11 is incomplete, so no loss is
        // reported yet.
        peer.skipBytes = ReadNetworkWord(at + 4) - arrived;
        peer.partialCount = std::min(arrived, kSkippedHeaderBytes);
        if (peer.messageBuffer != nullptr) {
            std::memcpy(SkippedHeader(context, slot), at,
                        static_cast<std::size_t>(peer.partialCount));
        }
        buffer.write = reinterpret_cast<char*>(at);
        if (arrived >= kSkippedHeaderBytes) {
            TellReceiveOverflow(context, slot, ReadNetworkWord(at + kRequestIdAt), false);
        }
        return -1931;
    }
    if (lastComplete == nullptr) return -1931;
    // Too little of the last message came to know its length: give up the one before it.
    const std::int32_t lostRequest = ReadNetworkWord(lastComplete + kRequestIdAt);
    // The request id had to be read first, as this move may overwrite it. If 5 bytes follow a
    // 200-byte last message, they move to its start and 200 bytes come free.
    std::memmove(lastComplete, at, static_cast<std::size_t>(arrived));
    buffer.write = reinterpret_cast<char*>(lastComplete + arrived);
    TellReceiveOverflow(context, slot, lostRequest, false);
    return -1931;
}

}  // namespace kqoapi
