#pragma once

namespace kqoapi {

struct bMonitor;

// Drops a peer: takes its socket out of the masks, frees its slot and closes the socket.
// A slot outside the table is ignored.
void bMonitorCleanSocketException(bMonitor* context, int slot);

// Drops the peer and hands back `result`, the error of the failure that ended it.
inline int DropPeerWith(bMonitor* context, int slot, int result) {
    bMonitorCleanSocketException(context, slot);
    return result;
}

}  // namespace kqoapi
