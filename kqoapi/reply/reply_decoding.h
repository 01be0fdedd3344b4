#pragma once

#include <vector>

#include "kqoapi/reply/reply_record.h"

namespace kqoapi {

struct bMonitor;

// Decodes a classic message in host form (at least its 88-byte header) by its reply kind into
// the record, whose head (request id, kind, status, count 0) is filled already. The reply kind
// the caller gets (possibly rewritten: 9 for library status records, 36 for the application's
// time-zone answer, 39 for 87, -4 for monitor data after a stop-all), or a negative code:
// -1917 for counts or strings the message doesn't hold, -1931 for a record too small, -1925
// for a negative inner count of an entitlement reply, -1997 for a compression it can't undo.
int DecodeReplyByKind(bMonitor* context, const std::vector<unsigned char>& message,
                      ReplyRecord& record);

}  // namespace kqoapi
