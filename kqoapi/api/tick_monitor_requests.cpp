/*
 * Builds and sends the requests that start tick monitors for one to ten securities or resume
 * monitors by id. Each request checks its arguments, clears stopAll, works out the room its
 * message needs, begins the message with a service code and writes the body before handing it to
 * SendExportRequest. The plain and typed forms share SendTickMonitor, while the others carry extra
 * words or another record layout and build their message themselves. Argument errors return before
 * stopAll changes or a message is begun.
 */
#include "kqoapi/api/request_exports.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/peer_version.h"
#include "kqoapi/request/export_request.h"
#include "kqoapi/request/request_message.h"
#include "kqoapi/request/request_send.h"

using kqoapi::bMonitor;
using kqoapi::RequestBody;

namespace {

constexpr int kMaxSecurities = 10;
constexpr int kMaxResumedMonitors = 1000;
constexpr int kBadMonitorRequest = -1950;
constexpr int kPeerTooOld = -2006;
constexpr long kResumeRecordSize = 16;
constexpr long kResumeTextSize = 12;
// Enhanced monitors are understood by peers above 1.9.255.255.
constexpr std::int32_t kLastPlainPeer = kqoapi::PeerVersion(1, 9, 255, 255);
// More field ids than any message can carry.
constexpr int kMaxFieldIds = static_cast<int>(kqoapi::kMaxMessageSize / 4);

// Bundles what the monitor requests have in common, so that one check and one body writer serve
// them. It only borrows the caller's arrays, which must stay valid until the body is written.
struct TickMonitor {
    std::int32_t serviceCode;
    const char* description;
    int count;
    const int* keyTypes;  // null for the untyped monitors
    const char* securities;
};

// Counts one word for the count, one per security for its key type and the extra words, then the
// room for each security. Three securities without extra words take the header + 16 + 3 *
// kSecurityBodyRoom; untyped requests reserve the key-type words too but leave them unwritten.
long TickMonitorRoom(int count, long extraWords) {
    return kqoapi::kMsgHeaderSize + 4L * (1 + count + extraWords) +
           kqoapi::kSecurityBodyRoom * count;
}

// The order is the count, then all key types, then all securities, not pairs of type and security.
// Null key types are left out altogether, with no placeholder words.
void WriteMonitoredSecurities(RequestBody& body, const TickMonitor& m) {
    body.Host(m.count);
    for (int i = 0; m.keyTypes != nullptr && i < m.count; ++i) body.Host(m.keyTypes[i]);
    for (int i = 0; i < m.count; ++i) body.Security(m.securities, i);
}

bool BadMonitor(const TickMonitor& m, bool typed) {
    return m.count < 1 || m.count > kMaxSecurities || m.securities == nullptr ||
           (typed && m.keyTypes == nullptr);
}

int SendTickMonitor(bMonitor* context, const TickMonitor& m) {
    if (context == nullptr) return kqoapi::kNoContext;
    // Service code 2 is the untyped request and may come without key types; the other codes sent
    // through here, 16 and 49, are refused without them.
    if (BadMonitor(m, m.serviceCode != 2)) return kBadMonitorRequest;
    // Cleared as soon as the arguments pass, so it stays cleared even when the message can't be
    // allocated or sent.
    context->stopAll = 0;
    const long size = TickMonitorRoom(m.count, 0);
    unsigned char* message = kqoapi::BeginRequest(context, m.serviceCode, size);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    kqoapi::SetMessageDescription(message, "%s", m.description);
    RequestBody body(message, size);
    WriteMonitoredSecurities(body, m);
    return kqoapi::SendExportRequest(context, message, body);
}

}  // namespace

namespace kqoapi {

bool PeerKnowsEnhancedMonitors(const bMonitor* context) {
    const int live = LivePeer(context);
    if (context->peerCapacity <= 0 || live < 0) return false;
    return context->Peers()[live].peerVersion > kLastPlainPeer;
}

}  // namespace kqoapi

extern "C" int kqo_tickmntr(bMonitor* context, int count, const char* securities) {
    return SendTickMonitor(context, {2, "=TICKMONITOR", count, nullptr, securities});
}

extern "C" int kqo_tickmntrx(bMonitor* context, int count, const char* securities, int value) {
    // A value of 0 is not sent at all: the request then goes out as the plain one with service
    // code 2 instead of 50.
    if (value == 0) return kqo_tickmntr(context, count, securities);
    if (context == nullptr) return kqoapi::kNoContext;
    if (count < 1 || count > kMaxSecurities || securities == nullptr) return kBadMonitorRequest;
    context->stopAll = 0;
    const long size = TickMonitorRoom(count, 1);
    unsigned char* message = kqoapi::BeginRequest(context, 50, size);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    kqoapi::SetMessageDescription(message, "=TICKMONITORX");
    RequestBody body(message, size);
    WriteMonitoredSecurities(body, {50, nullptr, count, nullptr, securities});
    // The count travels converted by the send path; the value behind the texts is not.
    body.Network(value);
    return kqoapi::SendExportRequest(context, message, body);
}

extern "C" int kqo_tickmntr_typed(bMonitor* context, int count, const int* keyTypes,
                                  const char* securities) {
    return SendTickMonitor(context, {16, "=TICKMONITOR_TYPED", count, keyTypes, securities});
}

extern "C" int kqo_tickmntr_typedx(bMonitor* context, int count, const int* keyTypes,
                                   const char* securities) {
    return SendTickMonitor(context, {49, "=TICKMONITOR_TYPED", count, keyTypes, securities});
}

extern "C" int kqo_tickmntr_enhanced(bMonitor* context, int count, const int* keyTypes,
                                     const char* securities, int fieldCount, const int* fieldIds,
                                     int value) {
    if (context == nullptr) return kqoapi::kNoContext;
    // Must follow the null check, because it reads the context. It also comes before the argument
    // checks, so with an old or absent peer the caller gets -2006 even for bad arguments.
    if (!kqoapi::PeerKnowsEnhancedMonitors(context)) return kPeerTooOld;
    const TickMonitor m{68, "=TICKMONITOR_ENHANCED", count, keyTypes, securities};
    // The upper limit on fieldCount keeps the size computed below within what a message could
    // carry at four bytes an id.
    if (BadMonitor(m, true) || fieldCount < 1 || fieldCount > kMaxFieldIds || fieldIds == nullptr)
        return kBadMonitorRequest;
    context->stopAll = 0;
    // The two fixed extra words are value and fieldCount. With three field ids that makes five
    // extra words, or 20 bytes.
    const long size = TickMonitorRoom(count, 2L + fieldCount);
    unsigned char* message = kqoapi::BeginRequest(context, m.serviceCode, size);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    kqoapi::SetMessageDescription(message, "%s", m.description);
    RequestBody body(message, size);
    WriteMonitoredSecurities(body, m);
    body.Host(value);
    body.Host(fieldCount);
    for (int i = 0; i < fieldCount; ++i) body.Host(fieldIds[i]);
    return kqoapi::SendExportRequest(context, message, body);
}

extern "C" int kqo_monitor_monid(bMonitor* context, int count, const int* monitorIds,
                                 const char* texts) {
    if (context == nullptr) return kqoapi::kNoContext;
    if (count < 1 || count > kMaxResumedMonitors || monitorIds == nullptr)
        return kBadMonitorRequest;
    context->stopAll = 0;
    // A resume record is a 4-byte id and 12 bytes of text, so two monitors need the header + 4 +
    // 32 bytes.
    const long size = kqoapi::kMsgHeaderSize + 4 + kResumeRecordSize * count;
    unsigned char* message = kqoapi::BeginRequest(context, 14, size);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    kqoapi::SetMessageDescription(message, "=RESUMEMONITOR");
    RequestBody body(message, size);
    body.Host(count);
    for (int i = 0; i < count; ++i) {
        body.Host(monitorIds[i]);
        // Texts are fixed 12-byte fields laid end to end, so the third starts at byte 24 and needs
        // no terminator. The placeholder is exactly 12 characters long, which the fixed copy
        // length relies on.
        body.Bytes(texts != nullptr ? texts + kResumeTextSize * i : "Unknown sec.",
                   kResumeTextSize);
    }
    return kqoapi::SendExportRequest(context, message, body);
}
