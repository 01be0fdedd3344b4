#pragma once

#include <cstdint>

namespace kqoapi {

class ReplyRecord;

// Reply kind 76 and the bytes its record takes: request id, kind, status = the result, count 1,
// then int64 stream id, int64 handle, int32 result (the stream id and the handle -1 when the
// result isn't 0).
inline constexpr int k_SUBSCRIPTION_REPLY_SIZE = 40;

// The BER SubscriptionResponse of a 1209 payload (MaxDepth 32, unknown members skipped) into
// reply kind 76. The 40 octets are cleared first. 76; -1931 for a record under 40 octets;
// -1994 when the payload doesn't decode or holds other than exactly one result.
int DecodeSubscriptionResponse(const unsigned char* payload, int payloadLength,
                               std::int32_t requestId, ReplyRecord& record);

// The BER DesubscriptionResponse of a 1211 payload into reply kind 77: request id, kind,
// status = the result, count 0. 77; -1994 as above.
int DecodeDesubscriptionResponse(const unsigned char* payload, int payloadLength,
                                 std::int32_t requestId, ReplyRecord& record);

}  // namespace kqoapi
