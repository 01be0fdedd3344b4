/*
 * Sends the permission, authorization, entitlement and logon validation requests. Two helpers do
 * the work: SendValues for requests made of five numbers and perhaps one more,
 * SendSecurityEntitlements for those that list securities with a value each. The entry points
 * choose the service code and shape and return the helper's result. Body words go in through
 * Network throughout.
 */
#include "kqoapi/api/request_exports.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/request/export_request.h"
#include "kqoapi/request/request_send.h"

using kqoapi::bMonitor;
using kqoapi::RequestBody;

namespace {

constexpr int kMaxEntitlementSecurities = 10;

// trailingWords sizes the body, but at most one trailing word is written, so callers pass 0 or 1.
// Service 70 gets 20 bytes, service 74 gets 24, and service 67 ends in a zero word because it
// names no trailing value.
int SendValues(bMonitor* context, std::int32_t serviceCode, const int (&values)[5],
               int trailingWords, const char* description = nullptr, int trailing = 0) {
    if (context == nullptr) return kqoapi::kNoContext;
    const long size = kqoapi::kMsgHeaderSize + 4L * (5 + trailingWords);
    unsigned char* message = kqoapi::BeginRequest(context, serviceCode, size);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    if (description != nullptr) kqoapi::SetMessageDescription(message, "%s", description);
    RequestBody body(message, size);
    for (int value : values) body.Network(value);
    if (trailingWords > 0) body.Network(trailing);
    return kqoapi::SendExportRequest(context, message, body);
}

// leading is null or points at two words that go before the count; values and securities hold
// count entries each, from 1 to 10.
int SendSecurityEntitlements(bMonitor* context, std::int32_t serviceCode, const int* leading,
                             int count, const int* values, const char* securities) {
    if (context == nullptr) return kqoapi::kNoContext;
    if (count < 1 || count > kMaxEntitlementSecurities || values == nullptr ||
        securities == nullptr)
        return kqoapi::kNullArgument;
    // The 3 stands for the two leading words and the count, and is reserved even when leading is
    // null. Two securities take 20 bytes of words plus two text rooms.
    const long size = kqoapi::kMsgHeaderSize + 4L * (3 + count) + kqoapi::kSecurityBodyRoom * count;
    unsigned char* message = kqoapi::BeginRequest(context, serviceCode, size);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    RequestBody body(message, size);
    if (leading != nullptr) {
        body.Network(leading[0]);
        body.Network(leading[1]);
    }
    body.Network(count);
    for (int i = 0; i < count; ++i) body.Network(values[i]);
    for (int i = 0; i < count; ++i) body.Security(securities, i);
    return kqoapi::SendExportRequest(context, message, body);
}

}  // namespace

extern "C" int kqo_get_realtime_permission(bMonitor* context, int v1, int v2, int v3, int v4,
                                           int v5) {
    return SendValues(context, 67, {v1, v2, v3, v4, v5}, 1);
}

extern "C" int kqo_get_authorization(bMonitor* context, int v1, int v2, int v3, int v4, int v5) {
    return SendValues(context, 70, {v1, v2, v3, v4, v5}, 0);
}

extern "C" int kqo_get_user_entitlements(bMonitor* context, int v1, int v2, int v3, int v4,
                                         int v5) {
    return SendValues(context, 71, {v1, v2, v3, v4, v5}, 0);
}

extern "C" int kqo_get_security_entitlements(bMonitor* context, int count, const int* values,
                                             const char* securities) {
    return SendSecurityEntitlements(context, 72, nullptr, count, values, securities);
}

extern "C" int kqo_get_security_entitlements_for_user(bMonitor* context, int first, int second,
                                                      int count, const int* values,
                                                      const char* securities) {
    const int leading[2] = {first, second};
    return SendSecurityEntitlements(context, 80, leading, count, values, securities);
}

extern "C" int kqo_validate_zwnt_logon(bMonitor* context, int v1, int v2, int v3, int v4, int v5,
                                       int sixth) {
    // Checked here although SendValues checks too, because context->pid is read before that call.
    if (context == nullptr) return kqoapi::kNoContext;
    // Without a value of the caller's, the logon is tied to this process.
    const int own = sixth != 0 ? sixth : context->pid;
    return SendValues(context, 74, {v1, v2, v3, v4, v5}, 1, "VALIDATE_ZWNT_LOGON request", own);
}
