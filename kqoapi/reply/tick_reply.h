#pragma once

#include <cstddef>
#include <cstdint>

namespace kqoapi {

inline constexpr int kReplyHeadSize = 16;

// Bytes a reply record needs for the body: the head, the items and the blocks. Exact, and
// leaves the process-wide tick counter as it is. -1917 for a malformed body (a record running
// past its end).
long TickReplySize(const unsigned char* body, std::size_t length, std::int32_t tzOffset);

// Decodes the body into the reply record (items from offset 16, then the blocks) and sets the
// record's item count; the rest of the head is the caller's. Returns the tick count, -1931 when
// the record is smaller than TickReplySize, -1917 for a malformed body; after a failure the
// items may be written in part, the count is not.
int DecodeTickReply(const unsigned char* body, std::size_t length, std::int32_t tzOffset,
                    unsigned char* record, long recordSize);

// The process-wide tick counter: 1, 2, ... 254, 0 and round again.
std::uint8_t& TickSequence();

}  // namespace kqoapi
