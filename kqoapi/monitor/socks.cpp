/*
 * Carries a peer from a fresh socket to a greeted SOCKS server. StartSocks stores the real target
 * in the peer, then either connects to the chosen server at once or asks the resolver peer for the
 * server's address. SocksConnect starts the non-blocking connect, and SocksSendGreeting sends the
 * greeting, over several calls if need be. The peer's flags record the stage reached, and the
 * write mask holds the socket while a connect is under way.
 */
#include "kqoapi/monitor/socks.h"

#include <cstring>

#include "kqoapi/monitor/connect_state.h"
#include "kqoapi/monitor/library_state.h"
#include "kqoapi/monitor/memory.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/send.h"
#include "kqoapi/monitor/socket_cleanup.h"
#include "kqoapi/net/winsock_errors.h"
#include "kqoapi/trace/trace.h"
#include "platform/base/net/socket_calls.h"

namespace kqoapi {
namespace {

// Version 5 with one method on offer, no authentication, which is also the one choice
// SocksContinue accepts.
constexpr unsigned char kGreeting[] = {0x05, 0x01, 0x00};
constexpr long kGreetingSize = sizeof kGreeting;
constexpr long kResolverMessageSize = kMsgHeaderSize + kResolverNameLimit;

// The process's one resolver message, made on first use.
unsigned char* g_resolverMessage = nullptr;

// An index other than 1 means the first server, so a stray value can't read outside the two
// entries used here.
const SocksServer& ChosenServer(const bMonitor* context) {
    const int index = context->socksIndex == 1 ? 1 : 0;
    return Connection().socks[index];
}

void EnterGreeting(bPeer& peer) {
    peer.flags = (peer.flags & ~(kPeerNotConnected | kPeerHandshakeDone)) | kPeerSocksGreeting;
    // SocksSendGreeting uses this count as its offset into the greeting, so it has to be 0 before
    // the first send.
    peer.socksBytesSent = 0;
    peer.blockingSend = 1;
}

}  // namespace

int SocksSendGreeting(bMonitor* context, int slot) {
    bPeer* peer = context->Peer(slot);
    if (peer == nullptr || peer->socket == -1) return -1905;
    int error = 0;
    // Resumes behind the bytes already taken: after a send of 1 byte, the next call offers the
    // remaining 2.
    const long sent = platform::SendOnSocket(
        peer->socket, kGreeting + peer->socksBytesSent,
        static_cast<std::size_t>(kGreetingSize - peer->socksBytesSent), &error);
    // A socket that takes nothing yet is asked again when it turns writable.
    if (sent < 0 && WinsockErrorFromErrno(error) == kWsaEwouldblock) return 0;
    if (sent <= 0) return DropPeerWith(context, slot, -1905);
    peer->socksBytesSent += sent;
    if (peer->socksBytesSent < kGreetingSize) return 0;
    peer->flags = (peer->flags & ~kPeerSocksGreeting) | kPeerSocksGreeted;
    peer->socksBytesSent = 0;
    // The next step waits for the server's answer. Left in the mask, a socket that is nearly
    // always writable would keep waking the select loop.
    SocketListRemove(Global().writeMask, peer->socket);
    return 0;
}

int SocksConnect(bMonitor* context, int slot) {
    bPeer* peer = context->Peer(slot);
    if (peer == nullptr || peer->socket == -1) return -1905;
    // A connect under way reports EINPROGRESS, which the error table folds into "would block", so
    // it isn't taken for a failure. The socket turns writable once the connect is decided.
    const int error = platform::ConnectSocket(peer->socket, ChosenServer(context).address,
                                              Connection().socksPort);
    if (error != 0 && WinsockErrorFromErrno(error) != kWsaEwouldblock)
        return DropPeerWith(context, slot, -1905);
    EnterGreeting(*peer);
    if (error == 0) return SocksSendGreeting(context, slot);
    SocketListAdd(Global().writeMask, peer->socket);
    return 0;
}

int StartSocks(bMonitor* context, int slot, std::uint32_t address, int port) {
    bPeer* peer = context->Peer(slot);
    if (peer == nullptr || peer->socket == -1) return -1905;
    // This is the target the SOCKS server will be asked to reach, not the server's own address;
    // SendConnectRequest puts it on the wire later. The original address is set only once, so a
    // later start keeps the first one.
    peer->address = address;
    if (peer->originalAddress == kUnknownAddress) peer->originalAddress = address;
    peer->port = port;
    peer->index = slot;
    const SocksServer& server = ChosenServer(context);
    if (server.address != kUnknownAddress) return SocksConnect(context, slot);
    // The flag bit shares the request id with the slot: slot 5 goes out as 0x40000005.
    if (bMonitorResolverRequest(context, slot | kSocksResolveFlag, server.name) != 0) {
        bTrace2("StartSocks: Unable to start name resolution for socks server %s.\n", server.name);
        return DropPeerWith(context, slot, -1905);
    }
    peer->flags = (peer->flags & ~kPeerNotConnected) | kPeerSocksResolving;
    return 0;
}

void FreeResolverMessage() {
    if (g_resolverMessage == nullptr) return;
    bFree(g_resolverMessage);
    // Cleared so that a second call does nothing and the next request allocates again.
    g_resolverMessage = nullptr;
}

int bMonitorResolverRequest(bMonitor* context, std::int32_t requestId, const char* name) {
    if (g_resolverMessage == nullptr) {
        g_resolverMessage = static_cast<unsigned char*>(bMalloc(kResolverMessageSize));
        if (g_resolverMessage == nullptr) return -1915;
    }
    unsigned char* message = g_resolverMessage;
    if (context == nullptr || name == nullptr) return -1996;
    std::size_t length = 0;
    while (length < kResolverNameLimit && name[length] != '\0') ++length;
    // The scan stops at the limit, so an unterminated name isn't read beyond 256 bytes. The
    // longest name accepted has 255 characters, which leaves room for its terminator.
    if (length >= kResolverNameLimit) return -1967;
    const bPeer* resolver = context->Peer(context->resolverPeer);
    if (resolver == nullptr || resolver->socket == -1) return -1907;

    MsgHeader header = NewMsgHeader();
    header.type = kTypeResolverRequest;
    // Counts the terminator: a name of 3 characters gives 88 + 3 + 1 = 92.
    header.length = static_cast<std::int32_t>(kMsgHeaderSize + length + 1);
    header.requestId = requestId;
    header.dstAddr = resolver->address;
    header.dstPort = resolver->port;
    header.srcAddr = context->address;
    header.srcPort = context->port;
    // The message is reused, so clearing it removes what is left of a longer earlier name and also
    // supplies the terminator that the copy below leaves out.
    std::memset(message, 0, kResolverMessageSize);
    StoreMsgHeader(message, header);
    std::memcpy(message + kMsgHeaderSize, name, length);
    const int sent = bMonitorSend(context, message, context->resolverPeer, kRequestQueue, -1, -1);
    return sent > 0 ? 0 : sent;
}

}  // namespace kqoapi
