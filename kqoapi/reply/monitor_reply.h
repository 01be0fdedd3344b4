#pragma once

#include "kqoapi/reply/reply_record.h"

namespace kqoapi {

// Decodes the monitor-id replies (kinds 2, 16, 49, 50 and 68 of the tick monitors, 5 and 69 of
// the stop requests) of `length` bytes in host form into the record, whose head is filled
// already. The reply kind, -1917 for ids the body doesn't hold, -1931 for a record too small.
int DecodeMonitorReply(const unsigned char* message, long length, ReplyRecord& record);

}  // namespace kqoapi
