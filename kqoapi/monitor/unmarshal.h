#pragma once

#include <cstdint>

namespace kqoapi {

// Converts one wire message of a peer of the given version into host form in `out`, expanding
// a compact header to the full 88 bytes. `wireSize` is how many bytes are readable at `wire`
// and `outCapacity` how many `out` holds. A message that can't be a message (type outside
// 900..1999 with the top bit ignored, length below 8) comes out as an 88-byte header of type
// 984 for the reader to answer with a new handshake.
// Returns the wire bytes consumed; -1917 for a count its body can't hold; -1921 when the
// message is longer than the bytes given or shorter than its header; -1931 when `out` is too
// small for the host form.
int bMonitorUnmarshal(const void* wire, long wireSize, void* out, long outCapacity,
                      std::int32_t peerVersion);

}  // namespace kqoapi
