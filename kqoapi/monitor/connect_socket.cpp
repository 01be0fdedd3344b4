/*
 * Starts a connect on a slot's socket and, as a separate step, waits for one still in progress.
 * bMonitorConnectSocket records the target in the peer and answers done, in progress or failed;
 * only the in-progress answer calls for bMonitorSocketWaitReadability. A connect that fails in
 * either drops the peer, so the slot must not be used after an error.
 */
#include "kqoapi/monitor/connect_socket.h"

#include <cerrno>

#include "kqoapi/monitor/connect_state.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/socket_cleanup.h"
#include "kqoapi/net/winsock_errors.h"
#include "kqoapi/trace/trace.h"
#include "platform/base/net/poll_set.h"
#include "platform/base/net/socket_calls.h"

namespace kqoapi {
namespace {

constexpr std::int32_t kLocalVersionLimit = 0x1F000000;

}  // namespace

int bMonitorConnectSocket(bMonitor* context, int slot, std::uint32_t address, int port) {
    bPeer* peer = context->Peer(slot);
    if (peer == nullptr || peer->socket == -1) return kConnectFailed;
    peer->address = address;
    // Set only while unknown, so a later connect to another address doesn't overwrite it.
    if (peer->originalAddress == kUnknownAddress) peer->originalAddress = address;
    peer->port = port;
    peer->index = slot;
    if (address == LoopbackAddress()) {
        peer->versionLimits[0] = kLocalVersionLimit;
        peer->versionLimits[1] = kLocalVersionLimit;
    }
    // Failure is assumed until the connect is known to be complete; bMonitorConnectListeningPeer
    // then stores the real outcome.
    context->lastConnectStatus = -1905;
    // An out-of-range port takes the ordinary failure path instead of being cut to 16 bits, where
    // 70000 would become 4464.
    const int error =
        port < 0 || port > 0xFFFF
            ? EINVAL
            : platform::ConnectSocket(peer->socket, address, static_cast<std::uint16_t>(port));
    if (error != 0 && WinsockErrorFromErrno(error) != kWsaEwouldblock) {
        bMonitorCleanSocketException(context, slot);
        return kConnectFailed;
    }
    // While kPeerConnectIssued is set, bMonitorDisconnectPeer sends this peer no farewell.
    peer->flags = (peer->flags & ~kPeerNotConnected) | kPeerConnectIssued;
    peer->blockingSend = 1;
    return error == 0 ? kConnectDone : kConnectInProgress;
}

int bMonitorSocketWaitReadability(bMonitor* context, int slot) {
    bPeer* peer = context->Peer(slot);
    if (peer == nullptr || peer->socket == -1) return -1905;
    const int timeout = ConnectTimeoutMs();
    platform::PollSet poll;
    const std::size_t entry = poll.Add(peer->socket, true, true);
    const int ready = poll.Wait(timeout);
    if (ready == 0) {
        // The milliseconds are padded to three digits, so 2050 prints as 2.050.
        bTrace2("bMonitorSocketWaitReadability: !!! Timeout (%li.%3.3li sec) on peer %li \n",
                static_cast<long>(timeout / 1000), static_cast<long>(timeout % 1000),
                static_cast<long>(slot));
        return DropPeerWith(context, slot, -1905);
    }
    if (ready < 0) {
        bTrace2("bMonitorSocketWaitReadability: !!! ERROR from select() system call %i\n", ready);
        return DropPeerWith(context, slot, -1905);
    }
    // A refused or failed connect shows as an error on the socket.
    if (poll.HasFailed(entry) || platform::PendingSocketError(peer->socket) != 0) {
        bTrace2("bMonitorSocketWaitReadability: !!! Exception from select() on peer %li \n",
                static_cast<long>(slot));
        return DropPeerWith(context, slot, -1905);
    }
    return 0;
}

}  // namespace kqoapi
