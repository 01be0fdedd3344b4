#pragma once

#include <cstdint>

namespace kqoapi {

// Converts a host-form message into the wire form a peer of the given version reads: older
// service codes and layouts for older peers, the compact header from 1.7.7.0 on, numbers in
// network order. `out` must hold the message's length in bytes; the wire form is never longer.
// Returns the wire length, -1917 for a count its body can't hold, or -1921 for a message
// shorter than its header.
int bMonitorMarshal(const void* message, void* out, std::int32_t peerVersion);

}  // namespace kqoapi
