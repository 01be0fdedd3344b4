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

}  // namespace kqoapi
