#pragma once

#include <cstdint>

namespace kqoapi {

struct bMonitor;

// A peer index that names the special target of the send path rather than a slot.
inline constexpr int kSpecialPeerTarget = -5;

// True when a type-950 request of this service code is never sent: codes -1, 0, 4, 9, 10, 11,
// 31 and 60.
bool ServiceGated(std::int32_t type, std::int32_t serviceCode);

// A type-950 request of the service code for the context's user, in a buffer for `size` bytes of
// header and body (the length says 88 until the body is written). Null when memory is short.
unsigned char* BeginRequest(const bMonitor* context, std::int32_t serviceCode, long size);

// Sends a request towards a peer of the context. A gated request is counted in the context's
// suppressed requests and not sent: 0. Otherwise the request id the send path gave it, or the
// send path's error; -1949 for a null context or message or a peer index outside the table.
// A send that fails after it may have written part of the message leaves the peer marked broken
// and is reported: the rest of that message can never follow on the stream.
int SendRequestMessage(bMonitor* context, unsigned char* message, int peerIndex);

// The steps every request export shares once its body is written: the trailer (unless the
// request goes without one), the send to the live peer, the version report after the first
// request of a connection, and freeing the message in every case. The send result, -1999
// without a live peer, or the trailer's error.
int FinishRequest(bMonitor* context, unsigned char* message, bool withTrailer);

}  // namespace kqoapi
