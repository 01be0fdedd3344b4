#pragma once

namespace kqoapi {

struct bMonitor;

// How a host-form message reaches a peer without waiting in line behind queued ones. The
// socket layer installs its writer; the default marshals the message for the peer's version
// and appends it to the peer's send queue.
using ImmediateSender = int (*)(bMonitor* context, int peerIndex, const void* hostMessage);

// Null restores the default.
void SetImmediateSender(ImmediateSender sender);

// The wire length sent, or a negative code: -1999 for a slot without a socket, -1915 when the
// queue can't take the message, or the marshalling error.
int SendImmediately(bMonitor* context, int peerIndex, const void* hostMessage);

}  // namespace kqoapi
