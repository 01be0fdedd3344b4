#include "kqoapi/monitor/socket_cleanup.h"

#include "kqoapi/base/clock.h"
#include "kqoapi/monitor/connect_state.h"
#include "kqoapi/monitor/library_state.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/peer_report.h"
#include "kqoapi/monitor/peer_slots.h"
#include "kqoapi/monitor/socket_masks.h"
#include "kqoapi/registry/registry_store.h"
#include "kqoapi/registry/registry_writer.h"
#include "kqoapi/trace/trace.h"
#include "platform/base/net/socket_calls.h"

namespace kqoapi {
namespace {

constexpr std::uint32_t kDropTrace = 0x80;
constexpr std::int64_t kSocksSwitchSeconds = 60;
// Flags of peers that never counted as a client connection of the process.
constexpr std::uint32_t kNotClientFlags = 0xBD000030;

// A connect through a SOCKS server that failed tries the other server next time, but not more
// than once a minute.
void SwitchSocksServer(bMonitor* context) {
    ConnectState& state = Connection();
    const std::int64_t now = NowSeconds();
    if (now - state.socksSwitchTime < kSocksSwitchSeconds) return;
    context->socksIndex = context->socksIndex == 0 ? 1 : 0;
    state.socksSwitchTime = now;
}

void CountClientGone() {
    long& connections = Global().peersCreated;
    if (connections <= 0) return;
    if (--connections != 0) return;
    const std::uint32_t none = 0;
    RegistryWriteValue(kKqoCommKey, kRegDword, "Connections", &none, sizeof none);
}

}  // namespace

void bMonitorCleanSocketException(bMonitor* context, int slot) {
    bPeer* peer = context->Peer(slot);
    if (peer == nullptr) {
        bTrace(kDropTrace,
               "bMonitorCleanSocketException: !!! Invalid peer %li. Exception ignored... \n",
               static_cast<long>(slot));
        return;
    }
    if (TraceEnabled(kDropTrace)) bMonitorPrintPeerLine(context, slot);
    const std::uint32_t flags = peer->flags;
    const int socket = peer->socket;
    const bool messageQueue = (flags & kPeerMessageQueue) != 0;
    const bool neverAddressed = peer->address == kUnknownAddress;
    if (!messageQueue && socket != -1) RemoveFromMasks(socket);
    if (!neverAddressed && (flags & kPeerSocksStates) != 0 && SocksConfigured()) {
        SwitchSocksServer(context);
    }
    bMonitorReleasePeer(context, slot);
    // A socket that never got as far as an address is closed as well: leaving it open would
    // leak a descriptor for every failed connect.
    if (!messageQueue) platform::CloseSocketHandle(socket);
    if (neverAddressed) return;
    if (TraceEnabled(kDropTrace)) bMonitorPrintPeerTable(context);
    if ((flags & kNotClientFlags) == 0) CountClientGone();
}

}  // namespace kqoapi
