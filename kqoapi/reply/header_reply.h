#pragma once

#include <cstdint>

#include "kqoapi/reply/reply_record.h"

namespace kqoapi {

// Decodes a header reply (kinds 1 and 15, or the extended kinds 38, 39 and 87) of `length`
// bytes in host form into the record, whose head is filled already. The reply kind the caller
// gets (87 comes back as 39), -1917 for records the body doesn't hold, -1931 for a record too
// small for them.
int DecodeHeaderReply(const unsigned char* message, long length, std::int32_t tzOffset,
                      ReplyRecord& record);

}  // namespace kqoapi
