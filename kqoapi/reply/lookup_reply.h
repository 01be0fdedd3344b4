#pragma once

#include "kqoapi/reply/reply_record.h"

namespace kqoapi {

// Decodes a lookup reply (kind 13) of `length` bytes in host form: n, a result word, n words A,
// n words B, then 2n NUL-terminated strings (the first group, then the second) and a closing
// one. The record, whose head is filled already, gets from offset 40 the words A, the words B,
// the two groups' pointer arrays and the strings; offsets 16 to 36 hold the result word and
// pointers to the closing string, the two pointer arrays, the words A and the words B. Pointers
// are offsets from the start of the record. No data (a status of -33..-30, n = 0 or a message
// without its arrays) sets record word 16 to 2 and the count to 0. The reply kind, -1917 for
// counts or strings the message doesn't hold, -1931 for a record too small.
int DecodeLookupReply(const unsigned char* message, long length, ReplyRecord& record);

}  // namespace kqoapi
