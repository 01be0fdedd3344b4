#pragma once

#include "kqoapi/reply/reply_record.h"

namespace kqoapi {

// Decodes the reference data of several securities (kind 37) of `length` bytes in host form,
// its words in network order: an entry count c and a strings-per-entry s, then the entries,
// each s NUL-terminated strings. The record, whose head is filled already, gets s at offset 16,
// pointers to the first min(c, 10) entries at offsets 20 to 56, and from offset 60 the body
// behind the two words as it came; the count is min(c, 10). Pointers are offsets from the
// start of the record. A body under 8 bytes or a no-data status gives count 0. The reply kind,
// -1917 for counts or entries the body doesn't hold, -1931 for a record too small.
int DecodeReferenceDataReply(const unsigned char* message, long length, ReplyRecord& record);

}  // namespace kqoapi
