/*
 * Passes a message to the installed sender or, without one, converts it and appends it to the
 * peer's queue behind the bytes already pending. The default writes nothing to the socket itself.
 * One sender serves all contexts.
 */
#include "kqoapi/monitor/immediate_send.h"

#include <cstring>
#include <vector>

#include "kqoapi/monitor/marshal.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/peer_buffer_kind.h"

namespace kqoapi {
namespace {

int QueueForPeer(bMonitor* context, int peerIndex, const void* hostMessage) {
    bPeer* peer = context->Peer(peerIndex);
    if (peer == nullptr || peer->socket == -1 || peer->sendQueue == nullptr) return -1999;
    const MsgHeader header = LoadMsgHeader(hostMessage);
    if (header.length < kMsgHeaderSize) return -1921;
    // bMonitorMarshal isn't told the size, so the wire form must fit into the length of the host
    // form.
    std::vector<unsigned char> wire(static_cast<std::size_t>(header.length));
    const int length = bMonitorMarshal(hostMessage, wire.data(), peer->peerVersion);
    if (length < 0) return length;
    BufferRecord& queue = *peer->sendQueue;
    const long needed = BufferPending(queue) + length;
    // Room counts from the read position: capacity 1000, read 300 in, leaves 700, too little for
    // 600 pending plus 150 new.
    if (queue.capacity - (queue.read - queue.start) < needed) {
        if (BufferGrow(PeerBufferKind(*peer), &queue, needed) != 0) return -1915;
    }
    std::memcpy(queue.write, wire.data(), static_cast<std::size_t>(length));
    queue.write += length;
    return length;
}

ImmediateSender g_sender = nullptr;

}  // namespace

void SetImmediateSender(ImmediateSender sender) {
    g_sender = sender;
}

int SendImmediately(bMonitor* context, int peerIndex, const void* hostMessage) {
    return g_sender != nullptr ? g_sender(context, peerIndex, hostMessage)
                               : QueueForPeer(context, peerIndex, hostMessage);
}

}  // namespace kqoapi
