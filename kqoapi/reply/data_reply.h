#pragma once

#include "kqoapi/reply/reply_record.h"

namespace kqoapi {

struct bMonitor;

// Decodes a getdata reply (kind 3) of `length` bytes in host form: the body behind its count
// copied unchanged. The answer to the library's own time-zone question sets the context's
// offset and comes back as kind 36 when the application asked, else as a library status
// record (kind 9). The reply kind, or -1931 for a record too small.
int DecodeDataReply(bMonitor* context, const unsigned char* message, long length,
                    ReplyRecord& record);

}  // namespace kqoapi
