/*
 * Prepares a TCP socket for a later connect: sets its options, binds it to a local port and only
 * then takes a peer slot for it. The bind functions close the socket themselves when they find no
 * port, while the other failures close it through Fail, so each path closes it once. Where the
 * next port search begins is kept in process-wide counters, one for each range.
 */
#include "kqoapi/monitor/socket_create.h"

#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/peer_slots.h"
#include "kqoapi/monitor/send.h"
#include "kqoapi/registry/terminal_services.h"
#include "kqoapi/trace/trace.h"
#include "platform/base/net/socket_calls.h"

namespace kqoapi {
namespace {

BindAttempt g_bind = nullptr;
int g_inRangeStart = 0;
int g_outOfRangeOffset = 0;

int TryBind(int socket, int port) {
    const BindAttempt attempt = g_bind != nullptr ? g_bind : platform::BindSocket;
    return attempt(socket, 0, static_cast<std::uint16_t>(port));
}

int SetOptions(int socket) {
    // With linger on and a time of 0, a close discards unsent data and resets the connection
    // instead of waiting for the data to go out.
    if (platform::SetSocketLinger(socket, true, 0) != 0) {
        bTrace2("bMonitorSocketCreate: !!! ERROR from setsockopt SO_LINGER \n");
        return -1957;
    }
    if (platform::SetSocketKeepAlive(socket, true) != 0) {
        bTrace2("bMonitorSocketCreate: !!! ERROR from setsockopt SO_KEEPALIVE \n");
        return -1957;
    }
    // The one option whose result is ignored: without it the socket still works, though small
    // sends may be held back.
    platform::SetSocketNoDelay(socket, true);
    const int error = platform::SetSocketNonBlocking(socket);
    if (error != 0) {
        bTrace2("bMonitorSocketCreate: !!! ERROR from Set NONBLOCKING (%li) \n",
                static_cast<long>(error));
        return -1957;
    }
    return 0;
}

int Fail(int socket, int code) {
    platform::CloseSocketHandle(socket);
    return code;
}

}  // namespace

int bMonitorSocketBindInRange(int socket) {
    int port = 0;
    for (int i = 0; i < kInRangeCount; ++i) {
        // Goes through the 2000 ports at most once, beginning at the remembered offset and
        // wrapping at the end: from offset 1999 it tries 10194 first, then 8195.
        const int offset = (i + g_inRangeStart) % kInRangeCount;
        port = kInRangeBase + offset + 1;
        if (TryBind(socket, port) != 0) continue;
        // The next socket starts behind this port, so closely following connects don't all
        // queue up at the first free one.
        g_inRangeStart = (offset + 1) % kInRangeCount;
        return port;
    }
    g_inRangeStart = 0;
    bTrace2("bMonitorSocketBindInRange: !!! Failed to bind to Addr=0x%08X Port=%li \n", 0u,
            static_cast<long>(port));
    platform::CloseSocketHandle(socket);
    return 0;
}

int bMonitorSocketBindOutOfRange(int socket) {
    int port = 0;
    for (int i = 0; i < kOutOfRangeAttempts; ++i) {
        port = kOutOfRangeFirst + g_outOfRangeOffset + i;
        if (port > 0xFFFF) break;
        if (TryBind(socket, port) != 0) continue;
        g_outOfRangeOffset = i + 1;
        return port;
    }
    g_outOfRangeOffset = 0;
    bTrace2("bMonitorSocketBindOutOfRange: !!! Failed to bind to Addr=0x%08X Port=%li \n", 0u,
            static_cast<long>(port));
    platform::CloseSocketHandle(socket);
    return 0;
}

void SetBindAttempt(BindAttempt attempt) {
    g_bind = attempt;
}

void ResetBindRotation() {
    g_inRangeStart = 0;
    g_outOfRangeOffset = 0;
}

int bMonitorSocketCreate(bMonitor* context, bool inRange) {
    int error = 0;
    const int socket = platform::OpenStreamSocket(&error);
    if (socket == -1) return -1910;
    const int options = SetOptions(socket);
    if (options != 0) return Fail(socket, options);
    const int port =
        inRange ? bMonitorSocketBindInRange(socket) : bMonitorSocketBindOutOfRange(socket);
    // The bind function has already closed the socket. Going through Fail would close the same
    // number twice, perhaps after another descriptor got it.
    if (port == 0) return -1959;
    const int slot = bMonitorTakePeerSlot(context, socket);
    if (slot < 0) {
        ReportPeerTableFull(context, socket);
        return Fail(socket, slot);
    }
    if (bMonitorInitPeer(context, slot, socket) != 0) {
        // The slot was taken before this step, so it must be given back along with closing the
        // socket.
        bMonitorReleasePeer(context, slot);
        return Fail(socket, -1915);
    }
    bPeer& peer = context->Peers()[slot];
    peer.localPort = port;
    peer.flags = kPeerNotConnected;
    InstallSocketWriter();
    return slot;
}

}  // namespace kqoapi
