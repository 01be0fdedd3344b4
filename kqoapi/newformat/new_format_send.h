#pragma once

#include <cstdint>

namespace kqoapi {

struct bMonitor;

// Segment types of new-format requests: who asks (the identity block's run-time entry, the
// user number, or a server context's identity record) and from where (the addresses).
enum NewFormatSegment : int {
    k_SEGMENT_ADDRESSES = 1,
    k_SEGMENT_RUNTIME_IDENTITY = 1029,
    k_SEGMENT_USER_NUMBER = 1031,
    k_SEGMENT_IDENTITY_RECORD = 1042,
};

// Sends one new-format request of `messageType` with a BER payload to the context's live peer:
// option word 0 is the next id of the new-format request counter (its own, starting at 1), the
// identity segments and the address segment follow, the payload is padded with blanks to a
// whole word. The peer is put in blocking mode and whatever it has queued goes out first; a
// send that fails drops the peer, so no torn message stays on the stream. Returns the request
// id, or -1907 without a context, -1905 without a live peer, -1996 for a negative length or a
// null payload of some length, -1939 when the send queue can't take the message, -1938 when
// the peer stays unwritable for the blocking-send time-out, -1986 (or -1983) when waiting or
// writing fails.
int sendNewFormatRequest(bMonitor* context, int messageType, std::uint32_t serviceCode,
                         const unsigned char* payload, int payloadLength);

// Tests restart the new-format request counter at `next`.
void setNextNewFormatRequestId(std::int32_t next);

}  // namespace kqoapi
