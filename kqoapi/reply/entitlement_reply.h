#pragma once

#include "kqoapi/reply/reply_record.h"

namespace kqoapi {

// Decodes the permission, authorization, entitlement and logon replies (kinds 67, 70, 71, 72,
// 74 and 80) of `length` bytes in host form, their words still in network order, into the
// record whose head is filled already. The reply kind, -1917 for a body shorter than the kind
// needs, -1931 for a record too small, -1925 for a negative inner count.
int DecodeEntitlementReply(const unsigned char* message, long length, ReplyRecord& record);

}  // namespace kqoapi
