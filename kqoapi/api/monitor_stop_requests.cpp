/*
 * Builds and sends the requests that end monitors: chosen ones, chosen fields of chosen ones, or
 * all. Each function checks its arguments, begins a message of the exact size, fills the body in
 * order and sends it. The table of active monitors is kept in step, losing the listed ids after a
 * send and being emptied before a stop-all goes out.
 */
#include "kqoapi/api/request_exports.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/request/export_request.h"
#include "kqoapi/request/monitor_table.h"
#include "kqoapi/request/request_message.h"
#include "kqoapi/request/request_send.h"

using kqoapi::bMonitor;
using kqoapi::RequestBody;

namespace {

constexpr int kMaxStoppedMonitors = 500;
constexpr int kBadStopCount = -1947;
constexpr int kPeerTooOld = -2006;
// The number of 4-byte words in a message of the largest size, which also keeps the size computed
// from a field count small.
constexpr int kMaxFieldIds = static_cast<int>(kqoapi::kMaxMessageSize / 4);

void ForgetMonitors(int count, const int* monitorIds) {
    for (int i = 0; i < count; ++i) kqoapi::RemoveActiveMonitor(monitorIds[i]);
}

}  // namespace

extern "C" int kqo_stopmntr(bMonitor* context, int count, const int* monitorIds) {
    if (context == nullptr) return kqoapi::kNoContext;
    // A missing id array is refused like a bad count rather than read.
    if (count < 1 || count > kMaxStoppedMonitors || monitorIds == nullptr) return kBadStopCount;
    // One word for the count and one per id: 3 ids take 16 bytes after the header.
    const long size = kqoapi::kMsgHeaderSize + 4L * (1 + count);
    unsigned char* message = kqoapi::BeginRequest(context, 5, size);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    kqoapi::SetMessageDescription(message, "STOPMONITOR on %li items", static_cast<long>(count));
    RequestBody body(message, size);
    body.Host(count);
    for (int i = 0; i < count; ++i) body.Host(monitorIds[i]);
    const int result = kqoapi::SendExportRequest(context, message, body, false);
    // The ids leave the table whatever the send returned.
    ForgetMonitors(count, monitorIds);
    return result;
}

extern "C" int kqo_stopmntr_enhanced(bMonitor* context, int count, const int* monitorIds,
                                     int fieldCount, const int* fieldIds) {
    if (context == nullptr) return kqoapi::kNoContext;
    // Tested before the counts and arrays, so an older peer gives kPeerTooOld even when those are
    // bad too.
    if (!kqoapi::PeerKnowsEnhancedMonitors(context)) return kPeerTooOld;
    if (count < 1 || count > kMaxStoppedMonitors) return kBadStopCount;
    if (monitorIds == nullptr || fieldIds == nullptr || fieldCount < 1 || fieldCount > kMaxFieldIds)
        return kqoapi::kNullArgument;
    // Two count words plus both lists: 2 monitors and 3 fields take 4 * 7 = 28 bytes after the
    // header. The writes below must add up to this.
    const long size = kqoapi::kMsgHeaderSize + 4L * (2 + count + fieldCount);
    unsigned char* message = kqoapi::BeginRequest(context, 69, size);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    kqoapi::SetMessageDescription(message, "STOPMONITOR on %li items", static_cast<long>(count));
    RequestBody body(message, size);
    body.Host(count);
    for (int i = 0; i < count; ++i) body.Host(monitorIds[i]);
    body.Host(fieldCount);
    for (int i = 0; i < fieldCount; ++i) body.Host(fieldIds[i]);
    const int result = kqoapi::SendExportRequest(context, message, body, false);
    ForgetMonitors(count, monitorIds);
    return result;
}

extern "C" int kqo_stopall(bMonitor* context) {
    if (context == nullptr) return kqoapi::kNoContext;
    unsigned char* message = kqoapi::BeginRequest(context, 6, kqoapi::kMsgHeaderSize);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    kqoapi::SetMessageDescription(message, "STOPALL request");
    RequestBody body(message, kqoapi::kMsgHeaderSize);
    // Set before the send, so monitor data read from now on already counts as arriving after the
    // stop; starting a tick monitor clears the mark.
    context->stopAll = 1;
    kqoapi::ClearActiveMonitors();
    return kqoapi::SendExportRequest(context, message, body, false);
}
