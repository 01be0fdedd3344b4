/*
 * Starts and stops custom VWAP subscriptions by sending BER-encoded records in new-format
 * messages. Each entry point fills one record, a topic string to subscribe or a subscription
 * handle to desubscribe, and hands it to the shared SendRecord. A failure to build the topic or to
 * encode the record returns its code before the send is reached.
 */
#include <cstdint>
#include <string>

#include "kqoapi/api/request_exports.h"
#include "kqoapi/groups/fnd/fndm_berencoder.h"
#include "kqoapi/groups/fnd/fndsb_memoutstreambuf.h"
#include "kqoapi/newformat/new_format_header.h"
#include "kqoapi/newformat/new_format_send.h"
#include "kqoapi/vwap/vwap_records.h"
#include "kqoapi/vwap/vwap_topic.h"

using kqoapi::bMonitor;

namespace {

constexpr int kEncodingFailed = -2007;
constexpr std::uint32_t kVwapServiceCode = 0;

// Serves both record types. The bytes passed on point into output, so that buffer has to stay
// alive until the send returns.
template <class Record>
int SendRecord(bMonitor* context, int messageType, const Record& record) {
    OstraneLP::fndsb_MemOutStreamBuf output;
    OstraneLP::fndm_BerEncoder encoder(&output);
    if (encoder.encode(record) != 0) return kEncodingFailed;
    return kqoapi::sendNewFormatRequest(context, messageType, kVwapServiceCode,
                                        reinterpret_cast<const unsigned char*>(output.data()),
                                        output.length());
}

}  // namespace

extern "C" int kqo_tickmntr_custom_vwap(bMonitor* context, int vwapFieldId, int keyType,
                                        const char* security, int overrideCount,
                                        const int* overrideFieldIds, const char* overrideValues,
                                        int /*unused*/) {
    OstraneLP::vwap::SubscriptionRequest request;
    request.resolveRequired = true;
    std::string topic;
    const int built = kqoapi::buildVwapTopicString(&topic, vwapFieldId, keyType, security,
                                                   overrideCount, overrideFieldIds, overrideValues);
    if (built != 0) return built;
    request.topicStringList.push_back(std::move(topic));
    return SendRecord(context, kqoapi::k_SUBSCRIBE, request);
}

extern "C" int kqo_stopmntr_custom_vwap(bMonitor* context, unsigned handleLow,
                                        unsigned handleHigh) {
    OstraneLP::vwap::DesubscriptionRequest request;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 0x100000005.
    const std::uint64_t handle = std::uint64_t{handleHigh} << 32 | handleLow;
    request.subscriptionHandle.push_back(static_cast<std::int64_t>(handle));
    return SendRecord(context, kqoapi::k_DESUBSCRIBE, request);
}
