#pragma once

#include <cstdint>

#include "kqoapi/reply/reply_record.h"

namespace kqoapi {

struct bMonitor;

// Decodes a status message (reply kind 9) or an error message (reply kind -1) of `length`
// bytes in host form into the record, whose head is filled already. Answers the service's
// client-information question when the message asks one. 0, or -1931 when the record can't hold
// the body.
int DecodeStatusReply(bMonitor* context, const unsigned char* message, long length,
                      ReplyRecord& record);
int DecodeErrorReply(bMonitor* context, const unsigned char* message, long length,
                     ReplyRecord& record);

}  // namespace kqoapi
