/*
 * Sends a notice when a peer's queue fills to 70 percent of its limit and another when it has
 * drained to half. The warned flag in the buffer record links the two checks, so a level that
 * hovers between the marks causes no repeated notices. Tell picks the receivers: the peer itself
 * when it is a plain client, otherwise every connected plain client.
 */
#include "kqoapi/monitor/buffer_level.h"

#include <cstdint>
#include <cstring>

#include "kqoapi/monitor/buffer_record.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/notice.h"
#include "kqoapi/monitor/peer_buffer_kind.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/wire_words.h"

namespace kqoapi {
namespace {

// The index must be valid, which the caller ensures by looking the peer up first. The address is
// copied byte for byte; port and queue go out in network order.
void Tell(bMonitor* context, int peerIndex, std::int32_t code, int queue) {
    const bPeer& peer = context->Peers()[peerIndex];
    unsigned char body[12];
    std::memcpy(body, &peer.address, 4);
    WriteNetworkWord(body + 4, peer.port);
    WriteNetworkWord(body + 8, queue);
    if (IsPlainClient(peer.flags)) {
        bMonitorNotice(context, peerIndex, -1, code, nullptr, body, sizeof body, true);
        return;
    }
    for (int i = 0; i <= context->highestPeer && i < context->peerCapacity; ++i) {
        const bPeer& other = context->Peers()[i];
        if (other.socket != -1 && IsPlainClient(other.flags)) {
            bMonitorNotice(context, i, -1, code, nullptr, body, sizeof body, true);
        }
    }
}

}  // namespace

void bMonitorCheckBufferLevel(bMonitor* context, int peerIndex, int queue) {
    if (queue == kImmediateQueue) return;
    bPeer* peer = context->Peer(peerIndex);
    if (peer == nullptr) return;
    // Every queue other than the receive queue is measured on the send queue's record and shares
    // its warned flag.
    BufferRecord* buffer = queue == kReceiveQueue ? peer->receiveBuffer : peer->sendQueue;
    if (buffer == nullptr) return;
    const long limit = PeerQueueLimit(*peer);
    // Also keeps the division below from a zero limit.
    if (limit <= 0) return;
    const double fill = static_cast<double>(BufferPending(*buffer)) / static_cast<double>(limit);
    const bool receive = queue == kReceiveQueue;
    // With a limit of 1000, the notice goes out at 700 pending and is not repeated until the level
    // has fallen to 500 and risen again.
    if (fill >= 0.7 && buffer->warned == 0) {
        Tell(context, peerIndex, receive ? -2175 : -2174, queue);
        buffer->warned = 1;
    } else if (fill <= 0.5 && buffer->warned != 0) {
        Tell(context, peerIndex, receive ? -2173 : -2172, queue);
        buffer->warned = 0;
    }
}

}  // namespace kqoapi
