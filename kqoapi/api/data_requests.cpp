/*
 * Builds the reference-data, time zone and lookup requests. An entry point checks its arguments,
 * works out the message size, gets the message from BeginRequest, fills it through RequestBody and
 * hands it to SendExportRequest, whose result it returns. kqo_gettimezone builds no message
 * itself: it asks for one field through kqo_getdata and keeps the positive result in the context.
 * The size is fixed before the first word is written, so a change to a body must be matched in its
 * size.
 */
#include <cstdio>

#include "kqoapi/api/request_exports.h"
#include "kqoapi/api/result_codes.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/request/export_request.h"
#include "kqoapi/request/request_send.h"

using kqoapi::bMonitor;
using kqoapi::RequestBody;

namespace {

constexpr int kBadFieldCount = -1913;
constexpr int kMissingLookupText = -1919;
// The service reads reference-data requests of at most this many bytes before the trailer.
constexpr long kMaxDataMessage = 2047;
constexpr int kTimeZoneField = 6996;
constexpr const char* kTimeZoneSecurity = "USD Currency";
// Longest text taken for each of the three lookup arguments, in argument order.
constexpr long kLookupChars[3] = {10, 80, 80};
// The reply to several securities points at no more entries than this.
constexpr int kMostDataSecurities = 10;

// The bytes of n texts of 32-byte slots as a body carries them.
long long SlotTextsSize(const char* slots, int n) {
    // Each text takes its own length and one byte more. A count of zero reads no slot, so slots
    // may be null then.
    long long size = 0;
    for (int i = 0; i < n; ++i) size += kqoapi::SecurityLength(slots, i) + 1;
    return size;
}

}  // namespace

extern "C" int kqo_getdata(bMonitor* context, int keyType, const char* security, int fieldCount,
                           const int* fieldIds, int overrideCount, const int* overrideIds,
                           const char* overrideTexts) {
    if (context == nullptr) return kqoapi::kNoContext;
    if (fieldCount <= 0 || overrideCount < 0) return kBadFieldCount;
    if (security == nullptr || fieldIds == nullptr ||
        (overrideCount > 0 && (overrideIds == nullptr || overrideTexts == nullptr)))
        return kqoapi::kNullArgument;
    // Counts come from the caller: the size is reckoned wide before any of it is trusted.
    long long size = kqoapi::kMsgHeaderSize + 12 + 4LL * fieldCount + 4LL * overrideCount;
    // The fixed part is checked alone first, so a huge count is refused before SlotTextsSize walks
    // that many slots: 600 fields take 2400 bytes and stop here.
    if (size > kMaxDataMessage) return kqoapi::kBodyTooLong;
    size += SlotTextsSize(overrideTexts, overrideCount);
    if (size > kMaxDataMessage) return kqoapi::kBodyTooLong;
    unsigned char* message = kqoapi::BeginRequest(context, 3, static_cast<long>(size));
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    // The security travels in the message description, which is why the size holds no room for its
    // text.
    kqoapi::SetSecurityDescription(message, security);
    RequestBody body(message, static_cast<long>(size));
    // The three single words are the 12 in the size. One field and no overrides make a 16-byte
    // body: key type, 1, field id, 0.
    body.Host(keyType);
    body.Host(fieldCount);
    for (int i = 0; i < fieldCount; ++i) body.Host(fieldIds[i]);
    body.Host(overrideCount);
    for (int i = 0; i < overrideCount; ++i) body.Host(overrideIds[i]);
    for (int i = 0; i < overrideCount; ++i) body.Security(overrideTexts, i);
    return kqoapi::SendExportRequest(context, message, body);
}

extern "C" int kqo_getdatax(bMonitor* context, int securityCount, const char* securities,
                            const int* keyTypes, int fieldCount, const int* fieldIds,
                            int overrideCount, const int* overrideIds, const char* overrideTexts) {
    if (context == nullptr) return kqoapi::kNoContext;
    if (securities == nullptr || keyTypes == nullptr || fieldIds == nullptr || securityCount < 1 ||
        securityCount > kMostDataSecurities || fieldCount < 1 || overrideCount < 0 ||
        (overrideCount > 0 && (overrideIds == nullptr || overrideTexts == nullptr)))
        return kqoapi::kNullArgument;
    // Here the securities lie in the body, so their texts count toward the limit too; the 12
    // covers the three counts.
    long long size =
        kqoapi::kMsgHeaderSize + 12 + 4LL * securityCount + 4LL * fieldCount + 4LL * overrideCount;
    if (size > kMaxDataMessage) return kqoapi::kBodyTooLong;
    size += SlotTextsSize(securities, securityCount) + SlotTextsSize(overrideTexts, overrideCount);
    if (size > kMaxDataMessage) return kqoapi::kBodyTooLong;
    unsigned char* message = kqoapi::BeginRequest(context, 37, static_cast<long>(size));
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    RequestBody body(message, static_cast<long>(size));
    body.Network(securityCount);
    // Grouped by kind: all the texts, then all the key types, matched by position.
    for (int i = 0; i < securityCount; ++i) body.Security(securities, i);
    for (int i = 0; i < securityCount; ++i) body.Network(keyTypes[i]);
    body.Network(fieldCount);
    for (int i = 0; i < fieldCount; ++i) body.Network(fieldIds[i]);
    body.Network(overrideCount);
    for (int i = 0; i < overrideCount; ++i) body.Network(overrideIds[i]);
    for (int i = 0; i < overrideCount; ++i) body.Security(overrideTexts, i);
    return kqoapi::SendExportRequest(context, message, body);
}

extern "C" int kqo_gettimezone(bMonitor* context, int flag) {
    if (context == nullptr) return kqoapi::kNoContext;
    // Zero withdraws the question locally: the number and the bit are cleared and nothing is sent.
    if (flag == 0) {
        context->timeZoneRequest = 0;
        context->timeZoneFlags &= ~kqoapi::kApplicationAskedTimeZone;
        return 0;
    }
    char security[kqoapi::kSecuritySlotSize] = {};
    std::snprintf(security, sizeof security, "%s", kTimeZoneSecurity);
    const int field = kTimeZoneField;
    const int result = kqo_getdata(context, 0, security, 1, &field, 0, nullptr, nullptr);
    // A failed request leaves the earlier number and flag as they were.
    if (result <= 0) return result;
    context->timeZoneRequest = result;
    // Asked by the application: the answer comes back to it as kind 36. The library's own
    // refresh takes the bit back off for its questions.
    context->timeZoneFlags |= kqoapi::kApplicationAskedTimeZone;
    return result;
}

extern "C" int kqo_tklookup(bMonitor* context, const char* first, const char* second,
                            const char* third) {
    if (context == nullptr) return kqoapi::kNoContext;
    // All three texts are read; a missing third one is refused like the others.
    const char* texts[3] = {first, second, third};
    // Checked before BeginRequest, so no message is begun for a call that can't fill it.
    for (const char* text : texts) {
        if (text == nullptr) return kMissingLookupText;
    }
    // Room is taken for the longest texts and one byte more each, 11 + 81 + 81 = 173 bytes after
    // the header, however short the actual texts are.
    long size = kqoapi::kMsgHeaderSize;
    for (long chars : kLookupChars) size += chars + 1;
    unsigned char* message = kqoapi::BeginRequest(context, 13, size);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    RequestBody body(message, size);
    for (int i = 0; i < 3; ++i) body.Text(texts[i], kLookupChars[i]);
    return kqoapi::SendExportRequest(context, message, body);
}
