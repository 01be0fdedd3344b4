/*
 * Opens connections to other peers in two ways. The waiting path creates a slot, connects, waits
 * if the connect is still in progress and then runs the handshake to its end, leaving the connect
 * outcome in lastConnectStatus. The asynchronous path starts a direct or SOCKS connect and returns
 * the slot without waiting for either the connect or the handshake.
 */
#include "kqoapi/monitor/connect_peer.h"

#include "kqoapi/base/clock.h"
#include "kqoapi/monitor/connect_socket.h"
#include "kqoapi/monitor/connect_state.h"
#include "kqoapi/monitor/handshake.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/socket_create.h"
#include "kqoapi/monitor/socket_masks.h"
#include "kqoapi/monitor/socks.h"
#include "kqoapi/net/dotted_address.h"
#include "kqoapi/registry/terminal_services.h"
#include "kqoapi/trace/trace.h"
#include "platform/base/local_time.h"

namespace kqoapi {
namespace {

// Each step runs only if those before it returned 0, so the first error is what comes back. The
// grant buffer passes from the wait to the finish.
int Handshake(bMonitor* context, int slot, int mode) {
    unsigned char grant[kGrantBufferSize] = {};
    int result = bMonitorInitHandshake(context, slot, mode);
    if (result == 0) result = bMonitorWaitGrant(context, slot, grant, sizeof grant);
    if (result == 0) result = bMonitorHandshakeFinish(context, slot, grant);
    return result;
}

// At 15:30:10 local time the subtraction is 54000 + 1800 + 10 = 55810 seconds. Without a local
// time the day starts at midnight UTC instead.
std::int64_t LocalMidnight(std::int64_t now) {
    const auto local = platform::ToLocalTime(now);
    if (!local) return now - now % 86400;
    return now - (local->hour * 3600 + local->minute * 60 + local->second);
}

}  // namespace

int bMonitorConnectListeningPeer(bMonitor* context, std::uint32_t address, int port, int mode) {
    const int slot = bMonitorSocketCreate(context, TerminalServicesMode() == 0);
    if (slot < 0) {
        bTrace2("bMonitorConnectListeningPeer: !!! Failed to create peer, RC=%li \n",
                static_cast<long>(slot));
        context->lastConnectStatus = -1905;
        return slot;
    }
    // Copied now because a failed connect drops the peer, and the trace below still has to name
    // the socket.
    const int socket = context->Peers()[slot].socket;
    const int connected = bMonitorConnectSocket(context, slot, address, port);
    if (connected == kConnectDone) {
        context->lastConnectStatus = 0;
    } else if (connected == kConnectInProgress) {
        context->lastConnectStatus = bMonitorSocketWaitReadability(context, slot);
    } else {
        bTrace2("bMonitorConnectListeningPeer: !!! Unexpected connect() status %li",
                static_cast<long>(connected));
        context->lastConnectStatus = -1905;
    }
    if (context->lastConnectStatus != 0) {
        bTrace2("bMonitorConnectListeningPeer: !!! Failed connecting socket %li to %s, port %li \n",
                static_cast<long>(socket), DottedAddress(address), static_cast<long>(port));
        return -1905;
    }
    return Handshake(context, slot, mode);
}

int bMonitorConnectListeningPeerDaily(bMonitor* context, std::uint32_t address, int port) {
    context->dayStart = LocalMidnight(NowSeconds());
    return bMonitorConnectListeningPeer(context, address, port, kHelloDaily);
}

int bMonitorConnectPeerAsynch(bMonitor* context, std::uint32_t address, int port) {
    const bool clientOnly = context->port == kClientOnlyPort;
    const bool outOfRange = TerminalServicesMode() != 0 && clientOnly;
    const int slot = bMonitorSocketCreate(context, !outOfRange);
    if (slot < 0) {
        bTrace2("bMonitorConnectPeerAsynch: !!! Failed to create peer, RC=%li \n",
                static_cast<long>(slot));
        return slot;
    }
    const bool direct = clientOnly || !SocksConfigured() || address == LoopbackAddress();
    if (direct) {
        const int connected = bMonitorConnectSocket(context, slot, address, port);
        // A connect still in progress counts as success, since nothing in this function waits for
        // it.
        if (connected != kConnectDone && connected != kConnectInProgress) {
            context->lastConnectStatus = -1905;
            return -1905;
        }
    } else if (StartSocks(context, slot, address, port) != 0) {
        return -1905;
    }
    // Slot 0 is a valid answer, so callers must test for a negative result. Sockets of client-only
    // contexts are not put in the select mask here.
    if (clientOnly) return slot;
    AddToSelectMask(context->Peers()[slot].socket);
    return slot;
}

}  // namespace kqoapi
