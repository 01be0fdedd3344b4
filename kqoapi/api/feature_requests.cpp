/*
 * Asks the service for optional features and remembers in the context which ones were requested,
 * so a repeated call sends only what is still missing.
 */
#include "kqoapi/api/request_exports.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/request/export_request.h"
#include "kqoapi/request/request_send.h"

using kqoapi::bMonitor;
using kqoapi::RequestBody;

namespace {

constexpr std::uint32_t kKnownFeatures = 0x3;
constexpr int kFeatureCount = 2;

}  // namespace

extern "C" int kqo_enablefeature(bMonitor* context, int features) {
    if (context == nullptr) return kqoapi::kNoContext;
    // Unknown and already enabled bits drop out. With feature 1 enabled, asking for 3 leaves 2, so
    // one pair for feature 2 is sent; when nothing is left the call returns 0.
    const std::uint32_t wanted =
        static_cast<std::uint32_t>(features) & kKnownFeatures & ~context->enabledFeatures;
    if (wanted == 0) return 0;
    // Room for the largest case: the count and two pairs, 20 bytes.
    const long size = kqoapi::kMsgHeaderSize + 4L * (1 + 2 * kFeatureCount);
    unsigned char* message = kqoapi::BeginRequest(context, 22, size);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    RequestBody body(message, size);
    body.Network(static_cast<int>(wanted == kKnownFeatures ? 2 : 1));
    for (int feature = 1; feature <= kFeatureCount; ++feature) {
        if ((wanted & (1u << (feature - 1))) == 0) continue;
        body.Network(feature);
        body.Network(0);
    }
    const int result = kqoapi::SendExportRequest(context, message, body);
    // A feature counts as enabled once its request went out; a failed one may be asked again.
    if (result > 0) context->enabledFeatures |= wanted;
    return result;
}

extern "C" int kqo_enableccs(bMonitor* context) {
    return kqo_enablefeature(context, 1);
}
