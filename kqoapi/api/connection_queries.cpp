/*
 * Closes a connection context and reads its state, mostly through the peer that LivePeer finds,
 * where a negative index means there is none.
 */
#include "kqoapi/api/connect_exports.h"
#include "kqoapi/monitor/disconnect.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/trace/trace.h"

using kqoapi::bMonitor;

namespace {

constexpr int kNoContext = -1907;
constexpr int kNoSocket = -1945;

}  // namespace

extern "C" int kqo_disconnect(bMonitor* context) {
    if (context == nullptr) return kNoContext;
    const int peer = kqoapi::LivePeer(context);
    // The result is settled before the context is destroyed, because the disconnect still needs
    // it.
    const int result = peer < 0 ? peer : kqoapi::bMonitorDisconnectPeer(context, peer);
    kqoapi::bMonitorDestroy(context);
    return result;
}

extern "C" int kqo_getsocket(bMonitor* context) {
    if (context == nullptr) return kNoContext;
    const int peer = kqoapi::LivePeer(context);
    return peer < 0 ? kNoSocket : context->Peers()[peer].socket;
}

extern "C" int kqo_check_connection(bMonitor* context) {
    if (context == nullptr) return kNoContext;
    // Reads peer 0 directly, without asking whether it is live.
    return static_cast<int>(context->Peers()[0].flags);
}

extern "C" int kqo_get_server_version(bMonitor* context) {
    if (context == nullptr) return 0;
    const int peer = kqoapi::LivePeer(context);
    return peer < 0 ? 0 : context->Peers()[peer].peerVersion;
}

extern "C" int kqo_set_error_handler(void (*handler)(const char* text)) {
    kqoapi::SetErrorHandler(handler);
    return 0;
}

// The context is ignored and may be null; the level is taken as a set of bits for the library's
// trace.
extern "C" int kqo_trace_appl(bMonitor*, int level) {
    kqoapi::SetLibraryTraceBits(static_cast<std::uint32_t>(level));
    return 0;
}
