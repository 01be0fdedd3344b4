#pragma once

#include <cstdint>

#include "kqoapi/reply/reply_record.h"

namespace kqoapi {

// Decodes a time-series reply (kinds 7 and 30) of `length` bytes in host form: the header item
// at record offset 16, then 40-byte tick items from offset 240, as many as the record holds.
// The reply kind, -1917 for a short or damaged body, -1931 for a record without room for the
// header item, -1997 for an unknown compression or a damaged compressed one.
int DecodeTimeSeriesReply(const unsigned char* message, long length, std::int32_t tzOffset,
                          ReplyRecord& record);

// Decodes a raw-tick reply (kind 75) the same way: its header record at body offset 8, its
// ticks where the body's first 16-bit word says, compression and count at message offsets 352
// and 356.
int DecodeRawTickReply(const unsigned char* message, long length, std::int32_t tzOffset,
                       ReplyRecord& record);

}  // namespace kqoapi
