#pragma once

namespace kqoapi {

// The largest message a peer takes: header, body and trailer together (2 MiB + 88).
inline constexpr long kMaxMessageSize = 2097240;
// Room kept behind every request body for its trailer.
inline constexpr long kTrailerRoom = 16388;

// A message buffer from the monitor pool for a header and body of `size` bytes (at least the
// 88 of a header) with a trailer's room behind it; zeroed, its header at the initial values.
// Null when memory is short.
unsigned char* NewRequestMessage(long size);

// The bytes a buffer of NewRequestMessage holds.
long MessageCapacity(const unsigned char* message);

// Marks the message as no message (type -1) and returns its buffer to the pool.
void FreeRequestMessage(unsigned char* message);

}  // namespace kqoapi
