/*
 * Turns the BER responses to subscribing and desubscribing into flat reply records. Both functions
 * decode the payload into a vwap response struct, insist on exactly one result and return the
 * reply kind or a negative code. The service's own result code isn't an error here: it travels in
 * the record's status.
 */
#include "kqoapi/vwap/subscription_replies.h"

#include "kqoapi/api/result_codes.h"
#include "kqoapi/groups/fnd/fndm_berdecoder.h"
#include "kqoapi/groups/fnd/fndsb_fixedmeminstreambuf.h"
#include "kqoapi/reply/reply_record.h"
#include "kqoapi/vwap/vwap_records.h"

namespace kqoapi {
namespace {

constexpr int kKindStarted = 76;
constexpr int kKindStopped = 77;
constexpr int kMaxDepth = 32;
constexpr std::int64_t kNoHandle = -1;

template <class Response>
bool DecodePayload(const unsigned char* payload, int payloadLength, Response* response) {
    OstraneLP::fndsb_FixedMemInStreamBuf input(reinterpret_cast<const char*>(payload),
                                               payloadLength);
    const OstraneLP::fndm_BerDecoderOptions options(kMaxDepth, true);
    OstraneLP::fndm_BerDecoder decoder(&options);
    return decoder.decode(&input, response) == 0;
}

}  // namespace

int DecodeSubscriptionResponse(const unsigned char* payload, int payloadLength,
                               std::int32_t requestId, ReplyRecord& record) {
    OstraneLP::vwap::SubscriptionResponse response;
    if (!DecodePayload(payload, payloadLength, &response)) return kInvalidMessage;
    // Decoding comes first, so a payload that doesn't decode leaves the record untouched and is
    // reported even when the record is also too small.
    if (record.Size() < k_SUBSCRIPTION_REPLY_SIZE) return kRecordTooSmall;
    const unsigned char zeros[k_SUBSCRIPTION_REPLY_SIZE] = {};
    record.Copy(0, zeros, k_SUBSCRIPTION_REPLY_SIZE);
    // By now the record is cleared, so a wrong number of results leaves 40 zero octets behind.
    if (response.subscriptionResult.size() != 1) return kInvalidMessage;
    const OstraneLP::vwap::SubscriptionResult& result = response.subscriptionResult.front();
    const auto code = static_cast<std::int32_t>(result.resultCode.result);
    const bool started = code == 0;
    // A failed subscription gives -1 for both ids, whatever the response carried in them.
    const std::int64_t streamId = started ? result.subscriptionStreamId : kNoHandle;
    const std::int64_t handle = started ? result.subscriptionHandle : kNoHandle;
    record.SetHead(requestId, kKindStarted, code, 1);
    // The head's four 32-bit values fill octets 0 to 15. The ids follow at 16 and 24 and the
    // result at 32, which leaves octets 36 to 39 zero.
    record.Copy(16, &streamId, sizeof streamId);
    record.Copy(24, &handle, sizeof handle);
    record.SetWord(32, code);
    return kKindStarted;
}

int DecodeDesubscriptionResponse(const unsigned char* payload, int payloadLength,
                                 std::int32_t requestId, ReplyRecord& record) {
    OstraneLP::vwap::DesubscriptionResponse response;
    if (!DecodePayload(payload, payloadLength, &response)) return kInvalidMessage;
    if (response.desubscriptionResult.size() != 1) return kInvalidMessage;
    const auto code =
        static_cast<std::int32_t>(response.desubscriptionResult.front().resultCode.result);
    // The count is 0 because no item follows the head; the result is carried by the status alone.
    record.SetHead(requestId, kKindStopped, code, 0);
    return kKindStopped;
}

}  // namespace kqoapi
