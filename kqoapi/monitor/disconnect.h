#pragma once

namespace kqoapi {

struct bMonitor;

// Says "Disconnect" (type 953) to a peer past its handshake, closes the socket and frees the
// slot. 0, or -1942 for a slot without a socket.
int bMonitorDisconnectPeer(bMonitor* context, int slot);

// Disconnects every peer with a socket; message-queue peers are only released. The resolver
// message is freed; a context with its own port also loses its request routing (request map,
// list heads, per-peer request lists), both socket masks are emptied and "Connections" is 0.
void bMonitorDisconnectAll(bMonitor* context);

}  // namespace kqoapi
