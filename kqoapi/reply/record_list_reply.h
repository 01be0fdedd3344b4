#pragma once

#include "kqoapi/reply/reply_record.h"

namespace kqoapi {

// Decodes a reply of kind 6145 of `length` bytes in host form: count, record size and two
// values, then the count records, each kept as 64 bytes (cut or zero-padded) from record
// offset 24 with its words 0, 4 and 6 in host order. The reply kind, -1917 for records the body
// doesn't hold, -1931 for a record too small.
int DecodeRecordListReply(const unsigned char* message, long length, ReplyRecord& record);

}  // namespace kqoapi
