#pragma once

#include "kqoapi/reply/reply_record.h"

namespace kqoapi {

// Decodes the monitor-id replies (kinds 2, 16, 49, 50 and 68 of the tick monitors, 14 of the
// monitors resumed by id, 5 and 69 of the stop requests) of `length` bytes in host form into
// the record, whose head is filled already. With the cc strings on, a tick monitor's key is
// remembered for its id. Kind 14 comes back as a library status record: kind 9, request id
// 0xC0000000, status 14, count 0, the ids still in its items. The reply kind, -1917 for ids
// the body doesn't hold, -1931 for a record too small.
int DecodeMonitorReply(const unsigned char* message, long length, ReplyRecord& record);

}  // namespace kqoapi
