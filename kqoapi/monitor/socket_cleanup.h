#pragma once

namespace kqoapi {

struct bMonitor;

// Drops a peer: takes its socket out of the masks, frees its slot and closes the socket.
// A slot outside the table is ignored.
void bMonitorCleanSocketException(bMonitor* context, int slot);

}  // namespace kqoapi
