#pragma once

#include "kqoapi/reply/reply_record.h"

namespace kqoapi {

// Decodes a history reply of several securities and fields (kinds 46, 61 and 95) of `length`
// bytes in host form; the record's head is filled already. Record: m at 16, f at 20, the m
// status words, the m x f point counts, m pointers (record offsets, 0 for none) to each
// security's first point, then the 16-byte points, as many as the record holds. The reply
// kind, -1917 for a short or inconsistent body, -1931 for a record that can't hold the tables,
// -1997 for an unknown compression or a damaged compressed one.
int DecodeFullHistoryReply(const unsigned char* message, long length, ReplyRecord& record);

}  // namespace kqoapi
