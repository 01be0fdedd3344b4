#pragma once

#include <cstdint>

#include "kqoapi/monitor/monitor.h"

namespace kqoapi {

struct bMonitor;
// The room a type-1037 request needs behind its length for the stamp item, and for the trailer
// head when it has no trailer yet.
inline constexpr long kStampItemRoom = 8 + 4 + kStampRecordSize;

// The next id of the process-wide request counter: 1, 2, 3 ... It never hands out 0 nor the two
// ids that mean something of their own (0x7FFFFFFE, 0x7FFFFFFF): past them it starts again at 1.
std::int32_t NextRequestId();
// Tests restart the counter at `next`.
void SetNextRequestId(std::int32_t next);

// The process-wide pattern of the stamp record (136 bytes, numbers in network order): the
// request builder prepares its head once, and each stamping copies it into the context's
// record before refreshing the time, kind and destination fields.
unsigned char* StampRecordBytes();

// Sends a client request to the context's live peer: types 950, 1036 and 1037 are numbered
// from the request counter unless they carry 0x7FFFFFFE or 0x7FFFFFFF, the addresses are
// filled in and the peer put in blocking mode. A type-1037 request gets the refreshed stamp
// record in its trailer; its buffer must have kStampItemRoom bytes behind its length.
// Returns the live peer's slot, -1905 without a live peer, or the send error.
int bMonitorSendRequest(bMonitor* context, void* message, int ownerSlot, int ownerRequestId);

}  // namespace kqoapi
