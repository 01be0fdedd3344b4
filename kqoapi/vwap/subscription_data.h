#pragma once

#include <cstdint>

namespace kqoapi {

class ReplyRecord;

// Subscription data (message type 1213, payload format 0) into reply kind 78: request id 0,
// status 0, the item count, a table of one pointer slot per record the payload head announces
// (no more than the payload can hold), then one record item per record that gives any field
// item:
//   int64 key, int32 word, int32 code, int32 number of field items, one pointer slot per field
//   of the record (the first filled), the field items;
// a field item: int32 field id, int32 item type (1 text, 2 integer, 3 double), int32 data
// length, an unused word, then the data (text with its NUL; an int32; a double). Pointer slots
// hold byte offsets from the start of the record. Records whose octet 12 is 16 or more are
// passed over.
// Field values by their type (octet 0 bits 7-3 of the field head): 0, 1 and 11 text; 2 and 3 a
// 16-bit and 4 and 5 a 32-bit integer, 0 becoming 0xC0000000; 6 a float, widened by the
// decimal rounding rule for the VWAP fields 94 and 108 and by the float cleaning rule for the
// others; 7 a double. Fields marked as having no value and other types give no item.
// Returns 78, -1931 when the record can't hold the items, -1994 for a value whose length
// doesn't fit its type.
int DecodeSubscriptionData(const unsigned char* payload, int payloadLength, ReplyRecord& record);

// Bytes a reply record needs for everything DecodeSubscriptionData writes from the payload.
std::int64_t SubscriptionDataSize(const unsigned char* payload, int payloadLength);

}  // namespace kqoapi
