#pragma once

#include "kqoapi/reply/reply_record.h"

namespace kqoapi {

// Decodes a history reply (kinds 8 and 28) of `length` bytes in host form into 16-byte points
// {date, 4 unused bytes, value} from record offset 16; the record's head is filled already.
// Points beyond the record are dropped, not written. The reply kind, -1917 for a short or
// inconsistent body, -1997 for an unknown compression or a damaged compressed one.
int DecodeHistoryReply(const unsigned char* message, long length, ReplyRecord& record);

// Decompresses at most `maxPoints` 16-byte network points and stores the first `keep` of them
// into `items` in record form. The number of whole points the stream held, or -1997 for a
// damaged stream or one holding more than `maxPoints`.
long DecompressPoints(const unsigned char* input, long inputLength, long maxPoints,
                      unsigned char* items, long keep);

// A point as the record holds it, from a network date and a network (byte-reversed) double.
void StorePoint(unsigned char* item, const unsigned char* date, const unsigned char* value);

}  // namespace kqoapi
