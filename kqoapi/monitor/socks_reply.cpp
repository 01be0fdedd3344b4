/*
 * Takes the SOCKS server's two answers from the peer's receive buffer and moves the peer on to the
 * library's own handshake. The first call with a complete method choice sends the connect request;
 * a later one with a complete connect reply starts the handshake. An answer that has come only in
 * part stays in the buffer until the socket is readable again. The peer's flags decide which
 * answer is expected.
 */
#include "kqoapi/monitor/socks_reply.h"

#include <cstring>

#include "kqoapi/monitor/buffer_record.h"
#include "kqoapi/monitor/handshake.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/receive.h"
#include "kqoapi/monitor/socket_cleanup.h"
#include "platform/base/net/socket_calls.h"

namespace kqoapi {
namespace {

constexpr unsigned char kSocksVersion = 0x05;
constexpr unsigned char kNoAuthentication = 0x00;
constexpr unsigned char kConnectCommand = 0x01;
constexpr unsigned char kIPv4 = 0x01;
constexpr unsigned char kDomainName = 0x03;
constexpr unsigned char kIPv6 = 0x04;
constexpr long kMethodReplySize = 2;
constexpr long kConnectRequestSize = 10;
// Version, reply code, reserved byte and address type come before the bound address.
constexpr long kReplyHeadSize = 4;

// Size of the connect reply in front of `bytes`; 0 while too little has come to tell, -1 for
// an address type SOCKS doesn't have.
long ConnectReplySize(const unsigned char* bytes, long pending) {
    // The fifth byte is needed because, for a domain name, it holds the name's length.
    if (pending < kReplyHeadSize + 1) return 0;
    switch (bytes[3]) {
        case kIPv4:
            return kReplyHeadSize + 4 + 2;
        case kIPv6:
            return kReplyHeadSize + 16 + 2;
        case kDomainName:
            // Adds the length byte, the name and the port: a name of 11 characters gives 4 + 1 +
            // 11 + 2 = 18.
            return kReplyHeadSize + 1 + bytes[4] + 2;
        default:
            return -1;
    }
}

// Sends the connect request in one piece: ten bytes on a connected socket always fit.
bool SendConnectRequest(const bPeer& peer) {
    unsigned char request[kConnectRequestSize] = {kSocksVersion, kConnectCommand, 0, kIPv4};
    // The address is copied byte for byte, so the peer must hold it in network order. The port is
    // a number and is split high byte first: 8195 goes out as 20 03.
    std::memcpy(request + 4, &peer.address, 4);
    request[8] = static_cast<unsigned char>(peer.port >> 8);
    request[9] = static_cast<unsigned char>(peer.port);
    int error = 0;
    // A partial send counts as failure, since nothing keeps the rest for another try.
    return platform::SendOnSocket(peer.socket, request, sizeof request, &error) ==
           kConnectRequestSize;
}

}  // namespace

int SocksContinue(bMonitor* context, int slot, int mode) {
    bPeer* peer = context->Peer(slot);
    if (peer == nullptr || peer->socket == -1) return -1905;
    const bool awaitingMethod = (peer->flags & kPeerSocksGreeted) != 0;
    const bool awaitingConnect = (peer->flags & kPeerSocksConnectSent) != 0;
    if (!awaitingMethod && !awaitingConnect) return 0;
    // A failed receive may leave the peer without a socket; it is dropped here only when it still
    // has one.
    if (bMonitorReceive(context, slot) < 0)
        return peer->socket == -1 ? -1905 : DropPeerWith(context, slot, -1905);
    BufferRecord& buffer = *peer->receiveBuffer;
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.read);
    const long pending = BufferPending(buffer);

    if (awaitingMethod) {
        if (pending < kMethodReplySize) return 0;
        if (bytes[0] != kSocksVersion || bytes[1] != kNoAuthentication)
            return DropPeerWith(context, slot, -1905);
        buffer.read += kMethodReplySize;
        if (!SendConnectRequest(*peer)) return DropPeerWith(context, slot, -1905);
        // The stage changes only after the request went out whole, so the next call reads the
        // bytes that follow as the connect reply.
        peer->flags = (peer->flags & ~kPeerSocksGreeted) | kPeerSocksConnectSent;
        return 0;
    }
    const long size = ConnectReplySize(bytes, pending);
    // A nonzero reply code is a refusal. It is acted on as soon as the size is known, without
    // waiting for the bound address.
    if (size < 0 || (size > 0 && (bytes[0] != kSocksVersion || bytes[1] != 0))) {
        return DropPeerWith(context, slot, -1905);
    }
    if (size == 0 || pending < size) return 0;
    // Consumes just the reply: bytes behind it already belong to the handshake and must stay. An
    // empty buffer is rewound so that its whole room is free again.
    buffer.read += size;
    if (BufferPending(buffer) == 0) buffer.read = buffer.write = buffer.start;
    peer->flags = (peer->flags & ~kPeerSocksStates) | kPeerConnectIssued;
    return bMonitorInitHandshake(context, slot, mode);
}

}  // namespace kqoapi
