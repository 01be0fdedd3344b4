/*
 * Builds administrative messages and sends them over a connection context. Each export checks its
 * arguments, begins a message with a type, request id and service code, sets its description,
 * wraps it in a RequestBody and passes it to SendExportRequest. Calls without a body share
 * SendAdmin; those that carry a body or alter the header do the steps themselves. Once a message
 * has begun, no path returns before the send.
 */
#include "kqoapi/api/admin_exports.h"

#include <cstdio>
#include <cstring>

#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/peer_report.h"
#include "kqoapi/net/dotted_address.h"
#include "kqoapi/request/export_request.h"
#include "kqoapi/request/request_message.h"

using kqoapi::bMonitor;
using kqoapi::RequestBody;

namespace {

constexpr std::int32_t kCommServer = 10;
constexpr std::int32_t kDbServer = 11;
constexpr int kBadPeer = -1904;
constexpr int kTooLarge = -3;

// The service's parameters by name, with the values each takes, its name included.
struct CommParameter {
    int name;
    int values;
};
// The count includes the name, so each of these parameters takes the name and one value.
constexpr CommParameter kCommParameters[] = {{1, 2}, {2, 2}};

// Null and an empty count are ruled out before values[0] is read. A known name with the wrong
// count fails, as does an unknown name.
bool IsParameterCall(int count, const int* values) {
    if (values == nullptr || count < 1) return false;
    for (const CommParameter& p : kCommParameters) {
        if (p.name == values[0]) return p.values == count;
    }
    return false;
}

// The fields are general slots: reports and traces put their level in requestId, and the 980 to
// 982 settings put their value in serviceCode.
struct Admin {
    std::int32_t type;
    std::int32_t requestId;
    std::int32_t serviceCode;
};

// Sends an administrative message without body; the description is already formatted.
int SendAdmin(bMonitor* context, const Admin& a, const char* description) {
    if (context == nullptr) return kqoapi::kNoContext;
    unsigned char* message =
        kqoapi::BeginAdminMessage(context, a.type, a.requestId, a.serviceCode, 0);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    // Passing the text through "%s" keeps a percent sign in it from being read as a format.
    kqoapi::SetMessageDescription(message, "%s", description);
    RequestBody body(message, kqoapi::kMsgHeaderSize);
    return kqoapi::SendExportRequest(context, message, body, false);
}

// Reports and peer settings answer with the value they were sent under.
int ZeroWhenEchoed(int result, int value) {
    // A report of level 3 goes out with request id 3, so a result of 3 becomes 0, while another
    // result, such as an error code, passes through.
    return result == value ? 0 : result;
}

}  // namespace

extern "C" int kqo_echo_comm(bMonitor* context) {
    return SendAdmin(context, {955, 0, kCommServer}, "Echo...");
}

extern "C" int kqo_exit_comm(bMonitor* context) {
    return SendAdmin(context, {990, 0, kCommServer}, "Exit Comm Server");
}

extern "C" int kqo_exit_db(bMonitor* context) {
    return SendAdmin(context, {991, 0, kDbServer}, "Exit DB Server");
}

extern "C" int kqo_report_comm(bMonitor* context, int level) {
    const int result = SendAdmin(context, {986, level, kCommServer}, "Report Comm Server");
    // The peer table is printed even when the send failed; only a null context skips it.
    if (context != nullptr) kqoapi::bMonitorPrintPeerTable(context);
    return ZeroWhenEchoed(result, level);
}

extern "C" int kqo_report_db(bMonitor* context, int level) {
    return ZeroWhenEchoed(SendAdmin(context, {987, level, kDbServer}, "Report DB Server"), level);
}

extern "C" int kqo_set_heart_beat(bMonitor* context, int seconds) {
    char text[32];
    // The longest result, for -2147483648, is 28 characters and its terminator, which fits the 32
    // bytes.
    std::snprintf(text, sizeof text, "Set HEARTBEAT to %li", static_cast<long>(seconds));
    return SendAdmin(context, {980, 0, seconds}, text);
}

extern "C" int kqo_set_wait_select(bMonitor* context, int value) {
    char text[32];
    std::snprintf(text, sizeof text, "Set WAITSELECT to %li", static_cast<long>(value));
    return SendAdmin(context, {981, 0, value}, text);
}

extern "C" int kqo_set_send_accum(bMonitor* context, int value) {
    return SendAdmin(context, {982, 0, value}, "SENDACCUM request");
}

extern "C" int kqo_set_peer_flags(bMonitor* context, int peer, int flags, const char* text) {
    if (context == nullptr) return kqoapi::kNoContext;
    if (peer < -1) return kBadPeer;
    // The text's length is the caller's: a text that can't fit a message is refused, not cut.
    const char* shown = text != nullptr ? text : "";
    const long room = kqoapi::kMaxMessageSize - kqoapi::kMsgHeaderSize;
    // The scan stops at room, so a text without a terminator in that span is refused below. The
    // longest accepted text is room - 1 characters, and its terminator takes the last byte.
    const long length = static_cast<long>(strnlen(shown, static_cast<std::size_t>(room)));
    if (length >= room) return kTooLarge;
    // The peer travels as the request id and the flags as the service code, which is why the
    // result is compared with peer at the end.
    unsigned char* message = kqoapi::BeginAdminMessage(context, 983, peer, flags, length + 1);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    kqoapi::SetMessageDescription(message, "Peer %li: Flags=0x%08X", static_cast<long>(peer),
                                  static_cast<unsigned>(flags));
    RequestBody body(message, kqoapi::kMsgHeaderSize + length + 1);
    body.Text(shown, length);
    return ZeroWhenEchoed(kqoapi::SendExportRequest(context, message, body, false), peer);
}

extern "C" int kqo_comm_parm_set(bMonitor* context, int count, const int* values) {
    if (context == nullptr) return kqoapi::kNoContext;
    if (!IsParameterCall(count, values)) return kqoapi::kNullArgument;
    // Four bytes for each value: a count of 2 gives a body of 8.
    const long bodySize = 4L * count;
    unsigned char* message =
        kqoapi::BeginAdminMessage(context, 993, kqoapi::kLibraryRequestId, kCommServer, bodySize);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    kqoapi::SetMessageDescription(message, "PARMSET %s/%li",
                                  kqoapi::DottedAddress(context->address),
                                  static_cast<long>(context->port));
    RequestBody body(message, kqoapi::kMsgHeaderSize + bodySize);
    // The name goes first, as values[0], followed by its value.
    for (int i = 0; i < count; ++i) body.Network(values[i]);
    // Sent under the library's own id, which would read as an error code: success is 0.
    const int result = kqoapi::SendExportRequest(context, message, body, false);
    return result == kqoapi::kLibraryRequestId ? 0 : result;
}

extern "C" int kqo_trace_comm(bMonitor* context, int level) {
    return SendAdmin(context, {971, level, kCommServer}, "Comm Server Trace");
}

extern "C" int kqo_trace_db(bMonitor* context, int level) {
    return SendAdmin(context, {970, level, kDbServer}, "DB Server Trace");
}

extern "C" int kqo_send_wrap(bMonitor* context, int value) {
    if (context == nullptr) return kqoapi::kNoContext;
    unsigned char* message =
        kqoapi::BeginAdminMessage(context, 1000, kqoapi::kLibraryRequestId, kCommServer, 0);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    kqoapi::SetMessageDescription(message, "Wrap %X", static_cast<unsigned>(value));
    kqoapi::MsgHeader header = kqoapi::LoadMsgHeader(message);
    // header is a copy, so the value reaches the message only through the store that follows.
    header.identity[0] = value;
    kqoapi::StoreMsgHeader(message, header);
    RequestBody body(message, kqoapi::kMsgHeaderSize);
    return kqoapi::SendExportRequest(context, message, body, false);
}
