/*
 * Puts messages into a peer's send queue and moves the queue to the socket. Both send functions
 * secure room first, then append, then enter the socket in the global write mask, then flush where
 * needed; one converts straight into the queue, the other copies ready octets. A flush either
 * writes once and leaves the rest for a later call, or goes on until the queue is empty or a
 * deadline passes. Successful writes end in Sent, which advances the read position and clears the
 * mask entry once nothing is pending.
 */
#include "kqoapi/monitor/send.h"

#include <chrono>
#include <cstring>

#include "kqoapi/base/clock.h"
#include "kqoapi/monitor/buffer_level.h"
#include "kqoapi/monitor/connect_state.h"
#include "kqoapi/monitor/current_context.h"
#include "kqoapi/monitor/immediate_send.h"
#include "kqoapi/monitor/library_state.h"
#include "kqoapi/monitor/marshal.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/notice.h"
#include "kqoapi/monitor/peer_buffer_kind.h"
#include "kqoapi/monitor/peer_report.h"
#include "kqoapi/monitor/socket_cleanup.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/net/winsock_errors.h"
#include "kqoapi/trace/trace.h"
#include "platform/base/net/poll_set.h"
#include "platform/base/net/socket_calls.h"

namespace kqoapi {
namespace {

constexpr int kLastQueue = 2;
// The room test keeps this much behind a message, and a header's worth before the queue end.
constexpr long kRoomMargin = 40;
constexpr long kEndMargin = kMsgHeaderSize;
constexpr int kWarnFillPercent = 80;
constexpr int kShrinkFillPercent = 20;

// Measured from the start of the storage, so bytes already sent but still lying at the front count
// as used.
bool HasRoom(const BufferRecord& queue, long length) {
    return (queue.write - queue.start) + length + kRoomMargin < queue.capacity - kEndMargin;
}

void TellOwnerOfOverflow(bMonitor* context, const bPeer& peer, int queue, int ownerSlot,
                         int ownerRequestId) {
    unsigned char body[12];
    std::memcpy(body, &peer.address, 4);
    WriteNetworkWord(body + 4, peer.port);
    WriteNetworkWord(body + 8, queue);
    bMonitorNotice(context, ownerSlot, ownerRequestId, -2178, nullptr, body, sizeof body, false);
}

// `grown` separates two cases with the same result. If growing failed, the loss is counted and the
// owner is told only for kRequestQueue. If growing succeeded but left too little room, the owner
// is told only when the peer is a plain client, and no counter moves. Nothing of the lost message
// is in the queue at this point.
int Overflow(bMonitor* context, int slot, int queue, long length, int ownerSlot, int ownerRequestId,
             bool grown) {
    bPeer& peer = context->Peers()[slot];
    if (grown) {
        if (IsPlainClient(peer.flags)) {
            TellOwnerOfOverflow(context, peer, queue, ownerSlot, ownerRequestId);
        }
        return -1939;
    }
    if ((peer.flags & kPeerTraceLosses) != 0) {
        bTrace2("bMonitorSend: !!! Overflow to peer %li queue %li. Lost %li bytes message. \n",
                static_cast<long>(slot), static_cast<long>(queue), length);
    }
    // A message lost on queue 0 passes here without a notice, so in this case a lost notice
    // doesn't set off another.
    if (queue == kRequestQueue) {
        TellOwnerOfOverflow(context, peer, queue, ownerSlot, ownerRequestId);
    }
    ++peer.lossCount;
    ++Global().lostMessages;
    return -1939;
}

// Makes room for a message of `length` host bytes behind the write position. 0, or -1939.
int MakeRoom(bMonitor* context, int slot, int queue, long length, int ownerSlot,
             int ownerRequestId) {
    bPeer& peer = context->Peers()[slot];
    BufferRecord& sendQueue = *peer.sendQueue;
    if (HasRoom(sendQueue, length)) return 0;
    // One byte more than the room test's margins, since it asks for strictly less.
    const long needed = BufferPending(sendQueue) + length + kRoomMargin + kEndMargin + 1;
    // With 100 bytes pending and 500 to add, this asks for 641 + kMsgHeaderSize. Once the pending
    // bytes are at the front, the room test compares 640 < 641 and passes.
    if (BufferGrow(PeerBufferKind(peer), &sendQueue, needed) != 0) {
        return Overflow(context, slot, queue, length, ownerSlot, ownerRequestId, false);
    }
    if (!HasRoom(sendQueue, length)) {
        return Overflow(context, slot, queue, length, ownerSlot, ownerRequestId, true);
    }
    return 0;
}

void AfterQueued(bMonitor* context, int slot, int queue) {
    bPeer& peer = context->Peers()[slot];
    BufferRecord& sendQueue = *peer.sendQueue;
    // A queue without capacity counts as full, which avoids a division by zero and skips the
    // shrink below.
    const int fill = sendQueue.capacity == 0
                         ? 100
                         : static_cast<int>(BufferPending(sendQueue) * 100 / sendQueue.capacity);
    if (fill < kWarnFillPercent) peer.flags &= ~kPeerSendQueueWarned;
    // The percentage is rounded down: of 8192 bytes, 1600 pending give 19 and lead to a shrink,
    // 1700 give 20 and don't.
    if (fill >= kShrinkFillPercent) return;
    const long capacity = sendQueue.capacity;
    BufferShrink(&sendQueue);
    if (context->port != kClientOnlyPort && sendQueue.capacity != capacity) {
        bMonitorCheckBufferLevel(context, slot, queue);
    }
}

// Takes `bytes` off the front of the queue. After a partial write the socket stays in the write
// mask, so the rest can follow.
void Sent(bMonitor* context, int slot, long bytes) {
    bPeer& peer = context->Peers()[slot];
    BufferRecord& sendQueue = *peer.sendQueue;
    peer.lastSendTime = NowSeconds();
    peer.bytesSent += bytes;
    sendQueue.read += bytes;
    if (BufferPending(sendQueue) != 0) return;
    // Nothing left to write: a wait for writability would only spin.
    SocketListRemove(Global().writeMask, peer.socket);
    BufferShrink(&sendQueue);
    // Both positions are taken from `start` after the shrink, so they fit the storage even if
    // shrinking moved it.
    sendQueue.read = sendQueue.start;
    sendQueue.write = sendQueue.start;
    peer.flags &= ~kPeerSendQueueWarned;
    bMonitorCheckBufferLevel(context, slot, kRequestQueue);
}

// Waits until the socket takes more bytes: 0, -1938 on time-out, -1986 when the wait fails.
int AwaitWritable(int socket, std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Less than a whole millisecond rounds down to 0 and counts as a time-out.
    if (left.count() <= 0) return -1938;
    platform::PollSet poll;
    const std::size_t entry = poll.Add(socket, false, true);
    const int ready = poll.Wait(static_cast<int>(left.count()));
    if (ready == 0) return -1938;
    if (ready < 0 || poll.HasFailed(entry) || !poll.IsWritable(entry)) return -1986;
    return 0;
}

// Needs an existing send queue, which both callers see to. One deadline covers the whole flush:
// with 5000 ms allowed and 4000 spent on the first part, the rest has 1000. A peer that takes a
// few bytes at a time can't stretch it.
int FlushBlocking(bMonitor* context, int slot) {
    bPeer& peer = context->Peers()[slot];
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(Connection().blockingSendTimeoutMs);
    while (BufferPending(*peer.sendQueue) > 0) {
        int result = AwaitWritable(peer.socket, deadline);
        if (result == 0) {
            int error = 0;
            BufferRecord& queue = *peer.sendQueue;
            const long sent = platform::SendOnSocket(
                peer.socket, queue.read, static_cast<std::size_t>(BufferPending(queue)), &error);
            if (sent > 0) {
                peer.lastError = -1;
                Sent(context, slot, sent);
                continue;
            }
            // A write of 0 bytes has no error code, so lastError becomes 0 and the result -1983; a
            // real failure gives -1986.
            const int wsa = sent < 0 ? WinsockErrorFromErrno(error) : 0;
            if (wsa == kWsaEwouldblock || wsa == kWsaEintr) continue;
            peer.lastError = wsa;
            result = sent == 0 ? -1983 : -1986;
        }
        // lastError is set before the clean-up, and only the local result is used after it,
        // because the slot may no longer hold this peer's state.
        bMonitorCleanSocketException(context, slot);
        return result;
    }
    return 0;
}

// Makes a single attempt. When the socket takes nothing for now, or only a part, the result is
// still 0 and the remaining bytes wait in the queue for the next flush.
int FlushOnce(bMonitor* context, int slot) {
    bPeer& peer = context->Peers()[slot];
    BufferRecord& queue = *peer.sendQueue;
    int error = 0;
    const long sent = platform::SendOnSocket(
        peer.socket, queue.read, static_cast<std::size_t>(BufferPending(queue)), &error);
    if (sent < 0) {
        const int wsa = WinsockErrorFromErrno(error);
        peer.lastError = wsa;
        if (wsa == kWsaEwouldblock || wsa == kWsaEintr) return 0;
        // Unlike the blocking path, this only marks the peer; the slot and its queue stay in
        // place.
        peer.flags |= kPeerBroken;
        return -1983;
    }
    peer.lastError = -1;
    Sent(context, slot, sent);
    return 0;
}

// Queue 0 makes bMonitorSend flush at once, and -1, -1 stands for no owner, since a notice has no
// request of its own.
int WriteNow(bMonitor* context, int peerIndex, const void* hostMessage) {
    return bMonitorSend(context, hostMessage, peerIndex, kSendNowQueue, -1, -1);
}

}  // namespace

int bMonitorSend(bMonitor* context, const void* message, int slot, int queue, int ownerSlot,
                 int ownerRequestId) {
    if (slot < 0) return -1942;
    if (context == nullptr) return -1907;
    bPeer* peer = context->Peer(slot);
    if (peer == nullptr || (peer->socket == -1 && (peer->flags & kPeerMessageQueue) == 0)) {
        return -1942;
    }
    if (message == nullptr || queue < 0 || queue > kLastQueue ||
        (peer->flags & kPeerListening) != 0) {
        return -1940;
    }
    const MsgHeader header = LoadMsgHeader(message);
    if (header.length < kMsgHeaderSize) return -1940;
    if (peer->sendQueue == nullptr) {
        peer->sendQueue = BufferCreate(nullptr, context->defaultBufferSize);
        if (peer->sendQueue == nullptr) return -1915;
        if (TraceEnabled(0x01 | 0x04)) bMonitorPrintPeerLine(context, slot);
    }
    SetCurrentContext(context);
    // Counted before there is known to be room, so messages lost to overflow or a failed
    // conversion are included.
    if (HasServiceEntry(header.serviceCode)) ++peer->sendCounts[ServiceIndex(header.serviceCode)];

    const int room = MakeRoom(context, slot, queue, header.length, ownerSlot, ownerRequestId);
    if (room != 0) return room;
    BufferRecord& sendQueue = *peer->sendQueue;
    // The conversion writes behind the queued bytes, and `write` moves only on success, so a
    // failed one leaves nothing for a flush to send.
    const int wire = bMonitorMarshal(message, sendQueue.write, peer->peerVersion);
    if (wire < 0) {
        if (wire == -1917) peer->flags |= kPeerBroken;
        return wire;
    }
    // The wire form depends on the peer's version and can differ in size from header.length. The
    // queue advances by the wire size, while the caller gets the host length.
    sendQueue.write += wire;

    const bool messageQueue = (peer->flags & kPeerMessageQueue) != 0;
    // Has to come before the flush, where Sent takes the socket out again once the queue is empty.
    // Added afterwards, it would stay in the mask with nothing to write.
    if (!messageQueue) SocketListAdd(Global().writeMask, peer->socket);
    if (peer->blockingSend == 1 || messageQueue || queue == kSendNowQueue) {
        const int flushed = bMonitorFlushPeer(context, slot);
        if (flushed < 0) return flushed;
    }
    // AfterQueued dereferences the send queue, so it runs only if the slot still has one after the
    // flush.
    if (context->Peer(slot)->sendQueue != nullptr) AfterQueued(context, slot, queue);
    return header.length;
}

int bMonitorSendUnconverted(bMonitor* context, int slot, const unsigned char* octets, long length) {
    bPeer* peer = context != nullptr ? context->Peer(slot) : nullptr;
    if (peer == nullptr || peer->socket == -1) return -1942;
    if ((peer->flags & kPeerListening) != 0 || length < 0 || (length > 0 && octets == nullptr))
        return -1940;
    if (peer->sendQueue == nullptr) {
        peer->sendQueue = BufferCreate(nullptr, context->defaultBufferSize);
        if (peer->sendQueue == nullptr) return -1915;
    }
    SetCurrentContext(context);
    const int room = MakeRoom(context, slot, kRequestQueue, length, -1, -1);
    if (room != 0) return room;
    BufferRecord& sendQueue = *peer->sendQueue;
    // A length of 0 is allowed, even with null octets: it adds nothing and just flushes what was
    // queued before.
    if (length > 0) std::memcpy(sendQueue.write, octets, static_cast<std::size_t>(length));
    sendQueue.write += length;
    SocketListAdd(Global().writeMask, peer->socket);
    // Called directly rather than through bMonitorFlushPeer, so it blocks whatever the peer's
    // blockingSend says.
    const int flushed = FlushBlocking(context, slot);
    if (flushed < 0) return flushed;
    if (peer->sendQueue != nullptr) AfterQueued(context, slot, kRequestQueue);
    return 0;
}

int bMonitorFlushPeer(bMonitor* context, int slot) {
    bPeer* peer = context->Peer(slot);
    if (peer == nullptr || peer->socket == -1) return -1981;
    if ((peer->flags & (kPeerFile | kPeerMessageQueue)) != 0) return 0;
    // Nothing to write counts as success; the socket leaves the mask here too, in case it was
    // still entered.
    if (peer->sendQueue == nullptr || BufferPending(*peer->sendQueue) == 0) {
        SocketListRemove(Global().writeMask, peer->socket);
        return 0;
    }
    return peer->blockingSend == 1 ? FlushBlocking(context, slot) : FlushOnce(context, slot);
}

void InstallSocketWriter() {
    SetImmediateSender(WriteNow);
}

}  // namespace kqoapi
