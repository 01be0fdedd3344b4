#pragma once

#include <cstdint>

namespace kqoapi {

struct bMonitor;

// Connects to a listening peer at an IPv4 address (network order) and port and runs the
// handshake, waiting for each step. 0, or the first error (-1905 for connect and handshake
// failures); the peer is dropped on failure.
int bMonitorConnectListeningPeer(bMonitor* context, std::uint32_t address, int port, int mode);

// As above with mode 1, after recording the start of the current local day.
int bMonitorConnectListeningPeerDaily(bMonitor* context, std::uint32_t address, int port);

// Starts a connect without waiting: directly, or through the SOCKS server when one is
// configured, the context has a port of its own and the address isn't 127.0.0.1. The slot
// (the handshake completes in the receive path), or an error.
int bMonitorConnectPeerAsynch(bMonitor* context, std::uint32_t address, int port);

}  // namespace kqoapi
