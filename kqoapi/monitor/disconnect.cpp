/*
 * Ends connections, for one peer or for a whole context. A single disconnect sends a farewell if
 * the handshake is over, takes the socket out of the masks, releases the slot and closes the
 * socket, in that order. Disconnecting everything does this for peers with sockets, then clears
 * the routing, the masks and the connection count, which client-only contexts leave alone.
 */
#include "kqoapi/monitor/disconnect.h"

#include "kqoapi/monitor/library_state.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/peer_slots.h"
#include "kqoapi/monitor/send.h"
#include "kqoapi/monitor/socket_masks.h"
#include "kqoapi/monitor/socks.h"
#include "kqoapi/registry/registry_store.h"
#include "kqoapi/registry/registry_writer.h"
#include "platform/base/net/socket_calls.h"

namespace kqoapi {
namespace {

constexpr std::int32_t kTypeDisconnect = 953;
// Either flag means the handshake isn't over, and such a peer gets no disconnect message.
constexpr std::uint32_t kInHandshake = kPeerConnectIssued | kPeerHelloSent;

void SayDisconnect(bMonitor* context, int slot) {
    bPeer& peer = context->Peers()[slot];
    MsgHeader header = NewMsgHeader();
    header.type = kTypeDisconnect;
    header.length = kMsgHeaderSize;
    header.requestId = -1;
    header.flags = 0;
    header.dstAddr = peer.address;
    header.dstPort = peer.port;
    header.srcAddr = context->address;
    header.srcPort = context->port;
    header.serviceCode = -1;
    SetDescription(header, "Disconnect");
    unsigned char message[kMsgHeaderSize];
    StoreMsgHeader(message, header);
    peer.blockingSend = 1;
    // The result is dropped; bMonitorDisconnectPeer checks the socket afterwards to see whether
    // the peer is already gone.
    bMonitorSend(context, message, slot, kRequestQueue, -1, -1);
}

}  // namespace

int bMonitorDisconnectPeer(bMonitor* context, int slot) {
    bPeer* peer = context->Peer(slot);
    if (peer == nullptr || peer->socket == -1) return -1942;
    if ((peer->flags & kInHandshake) == 0) SayDisconnect(context, slot);
    // The farewell may have failed and dropped the peer already.
    if (peer->socket == -1) return 0;
    if (context->port != kClientOnlyPort) peer->blockingSend = 0;
    // The handle is copied because the slot is released before the close. The masks are cleaned
    // first, since the system may give a closed socket's number to a new one.
    const int socket = peer->socket;
    RemoveFromMasks(socket);
    bMonitorReleasePeer(context, slot);
    platform::CloseSocketHandle(socket);
    return 0;
}

void bMonitorDisconnectAll(bMonitor* context) {
    for (int i = 0; i < context->peerCapacity; ++i) {
        bPeer& peer = context->Peers()[i];
        if ((peer.flags & kPeerMessageQueue) != 0) {
            if (peer.sendQueue != nullptr || peer.receiveBuffer != nullptr) {
                bMonitorReleasePeer(context, i);
            }
            continue;
        }
        if (peer.socket != -1) bMonitorDisconnectPeer(context, i);
    }
    FreeResolverMessage();
    if (context->port == kClientOnlyPort) return;
    bMonitorFreeRequestRouting(context);
    LibraryState& global = Global();
    global.selectMask.count = 0;
    global.writeMask.count = 0;
    const std::uint32_t none = 0;
    RegistryWriteValue(kKqoCommKey, kRegDword, "Connections", &none, sizeof none);
}

}  // namespace kqoapi
