#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kqoapi {

inline constexpr int kReplyHeadSize = 16;

// Tick items and their smart-tick blocks, decoded from a run of wire tick records.
struct DecodedTicks {
    std::int32_t count = 0;
    std::vector<unsigned char> items;   // 40 bytes a tick
    std::vector<unsigned char> blocks;  // one block a tick, in tick order
};

// Decodes the tick records of a monitor-data body. sequence is the running tick counter,
// advanced once a wire record. Returns 0, or -1917 when a record runs past the end of the body.
int DecodeTickRecords(const unsigned char* body, std::size_t length, std::int32_t tzOffset,
                      std::uint8_t& sequence, DecodedTicks& ticks);

// Bytes a reply record needs for the body: the head, the items and the blocks. Exact, and
// leaves the process-wide tick counter as it is. -1917 for a malformed body.
long TickReplySize(const unsigned char* body, std::size_t length, std::int32_t tzOffset);

// Decodes the body into the reply record (items from offset 16, then the blocks) and sets the
// record's item count; the rest of the head is the caller's. Returns the tick count, -1931 when
// the record is smaller than TickReplySize, -1917 for a malformed body.
int DecodeTickReply(const unsigned char* body, std::size_t length, std::int32_t tzOffset,
                    unsigned char* record, long recordSize);

// The process-wide tick counter: 1, 2, ... 254, 0 and round again.
std::uint8_t& TickSequence();

}  // namespace kqoapi
