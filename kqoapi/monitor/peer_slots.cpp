/*
 * Runs the slots of a context's peer table from choice to release. bMonitorTakePeerSlot only picks
 * an index, bMonitorInitPeer then claims the slot by storing the socket and creates what the peer
 * owns, and bMonitorReleasePeer frees all that and resets the slot. A slot is free while its
 * socket is -1. The context's livePeers and highestPeer are updated along the way, and highestPeer
 * bounds the searches, so claiming and releasing have to go through these functions.
 */
#include "kqoapi/monitor/peer_slots.h"

#include <cstring>

#include "kqoapi/base/clock.h"
#include "kqoapi/monitor/library_state.h"
#include "kqoapi/monitor/memory.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/notice.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/trace/trace.h"

namespace kqoapi {
namespace {

constexpr std::int32_t kTypeKeepAlive = 965;

// The keep-alive message every peer has ready: type 965, service 4, one zero word.
void PrepareKeepAlive(const bMonitor& context, bPeer& peer) {
    MsgHeader header = NewMsgHeader();
    header.type = kTypeKeepAlive;
    header.serviceCode = 4;
    header.length = kMsgHeaderSize + 4;
    header.dstAddr = peer.address;
    header.dstPort = peer.port;
    header.srcAddr = context.address;
    header.srcPort = context.port;
    // Clearing the whole buffer also supplies the zero word after the header that the length
    // counts, so it must come before the header is stored.
    std::memset(peer.messageBuffer, 0, kPeerMessageBufferSize);
    StoreMsgHeader(peer.messageBuffer, header);
}

}  // namespace

void FreePeerRequests(bMonitor& context, bPeer& peer) {
    ListHead* list = peer.requestList;
    if (list == nullptr) return;
    while (list->first != nullptr) {
        void* request = ListRemoveNode(list, list->first);
        if (request == nullptr) continue;
        std::int32_t requestId = 0;
        std::memcpy(&requestId, request, sizeof requestId);
        // The map entry is removed only if it points to this very block, since the same id may by
        // now belong to another request. This happens before bFree so that the map isn't left with
        // a freed pointer.
        if (context.requestMap != nullptr && cHashMap(context.requestMap, requestId) == request) {
            HashMapRemove(context.requestMap, requestId);
        }
        bFree(request);
    }
    ListFree(list);
    // With the pointer cleared, a second call returns at once.
    peer.requestList = nullptr;
}

namespace {

// List handles of the peer are nodes of the context's lists.
void DropListHandles(bMonitor& context, bPeer& peer) {
    // The peer's handle only tells whether it is in the list; the node itself is found by its data
    // pointer. The loop stops after the removal because the removed node can't be used to go on.
    for (int i = 0; i < 3; ++i) {
        ListHead* list = context.lists[i];
        if (list == nullptr || peer.lists[i] == nullptr) continue;
        for (ListNode* node = list->first; node != nullptr; node = node->next) {
            if (node->data != &peer) continue;
            ListRemoveNode(list, node);
            break;
        }
        peer.lists[i] = nullptr;
    }
}

}  // namespace

// Frees nothing: what the slot owns must be released first, or the pointers are lost. Fields where
// 0 could be a real value, such as the socket, get -1 instead.
void ResetPeerSlot(bPeer& peer) {
    std::memset(&peer, 0, sizeof peer);
    peer.originalAddress = 0xFFFFFFFF;
    peer.address = 0xFFFFFFFF;
    peer.port = -1;
    peer.socket = -1;
    peer.index = -1;
    peer.reserved = -1;
    peer.lastError = -1;
}

int bMonitorFindPeer(const bMonitor* context, int socket) {
    const bPeer* peers = context->Peers();
    for (int i = 0; i <= context->highestPeer && i < context->peerCapacity; ++i) {
        // A message queue peer's socket field doesn't hold a socket, so an equal number there
        // would be a false match.
        if ((peers[i].flags & kPeerMessageQueue) != 0) continue;
        if (peers[i].socket == socket) return i;
    }
    return -1999;
}

int bMonitorTakePeerSlot(bMonitor* context, int socket) {
    const int existing = bMonitorFindPeer(context, socket);
    if (existing >= 0) return existing;
    // Searches the full capacity, since the free slot may lie above highestPeer. Nothing is
    // reserved: until bMonitorInitPeer stores a socket, another call can return the same index.
    for (int i = 0; i < context->peerCapacity; ++i) {
        if (context->Peers()[i].socket == -1) return i;
    }
    return -1998;
}

void ReportPeerTableFull(bMonitor* context, int socket) {
    bTrace2("bMonitorSocketCreate: !!! Failed getting new peer index for socket %li \n",
            static_cast<long>(socket));
    for (int i = 0; i <= context->highestPeer && i < context->peerCapacity; ++i) {
        const bPeer& peer = context->Peers()[i];
        if (peer.socket != -1 && (peer.flags & kPeerManager) != 0) {
            bMonitorNotice(context, i, -1, -2190, nullptr, nullptr, 0, false);
        }
    }
}

// The slot must be free, because the reset drops its old pointers. On -1915 it stays claimed and
// counted with whatever was created so far; bMonitorReleasePeer can clean that up, as it checks
// each pointer.
int bMonitorInitPeer(bMonitor* context, int index, int socket) {
    bPeer* peer = context->Peer(index);
    if (peer == nullptr) return -1998;
    ResetPeerSlot(*peer);
    peer->socket = socket;
    peer->index = index;
    peer->connectTime = NowSeconds();
    peer->lastReceiveTime = peer->connectTime;
    peer->serialNumber = Global().nextSerialNumber++;
    ++context->livePeers;
    if (index > context->highestPeer) context->highestPeer = index;
    ++Global().peersCreated;

    peer->receiveBuffer = BufferCreate(nullptr, context->defaultBufferSize);
    peer->sendQueue = BufferCreate(nullptr, context->defaultBufferSize);
    if (peer->receiveBuffer == nullptr || peer->sendQueue == nullptr) return -1915;
    peer->messageBuffer = static_cast<unsigned char*>(bMalloc(kPeerMessageBufferSize));
    if (peer->messageBuffer == nullptr) return -1915;
    PrepareKeepAlive(*context, *peer);
    // Peers of a client-only context have no request list, which FreePeerRequests accepts.
    if (context->port != kClientOnlyPort) {
        peer->requestList = ListInit();
        if (peer->requestList == nullptr) return -1915;
    }
    return 0;
}

void bMonitorReleasePeer(bMonitor* context, int index) {
    bPeer* peer = context->Peer(index);
    if (peer == nullptr) return;
    // Must be read before the reset, which sets the socket to -1. It keeps a second release of the
    // same slot from lowering livePeers again.
    const bool wasInUse = peer->socket != -1;
    if (peer->receiveBuffer != nullptr) BufferDestroy(peer->receiveBuffer, true);
    if (peer->sendQueue != nullptr) BufferDestroy(peer->sendQueue, true);
    if (peer->messageBuffer != nullptr) bFree(peer->messageBuffer);
    if (peer->requestTable != nullptr) HashMapDestroy(peer->requestTable, true);
    DropListHandles(*context, *peer);
    FreePeerRequests(*context, *peer);
    ResetPeerSlot(*peer);
    if (!wasInUse) return;
    --context->livePeers;
    if (index != context->highestPeer) return;
    // Skips free slots below the released one: if 7 is released, 6 and 5 are free and 4 is in use,
    // highestPeer becomes 4. It isn't lowered below 1 here.
    while (context->highestPeer > 1 && context->Peers()[context->highestPeer].socket == -1) {
        --context->highestPeer;
    }
}

}  // namespace kqoapi
