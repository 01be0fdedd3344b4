#pragma once

namespace kqoapi {

struct bMonitor;

// Reads what a peer's socket has into its receive buffer, at most 64 KiB a call, growing the
// buffer within the peer's limit. Returns the bytes read (0 when none), -1915, -1930 when the
// connection closed or failed (the peer is dropped), or the result of DiscardCurrentMessage when
// the buffer is full. A client-only context probes with a one-byte read when nothing is reported,
// so a closed connection is seen at once; a context with its own port does so on the eleventh empty
// poll in a row.
int bMonitorReceive(bMonitor* context, int slot);

}  // namespace kqoapi
