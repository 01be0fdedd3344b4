/*
 * Turns a dotted IPv4 address and a port into a connected client context. All four exports end in
 * ConnectServer, which parses the address, creates the context, connects it in blocking or
 * asynchronous form, makes it current and stores five caller words in its identity record. The
 * caller gets the context or null, with the outcome in the status word.
 */
#include "kqoapi/api/connect_exports.h"
#include "kqoapi/monitor/connect_peer.h"
#include "kqoapi/monitor/current_context.h"
#include "kqoapi/monitor/monitor.h"
#include "platform/base/net/ipv4_text.h"

using kqoapi::bMonitor;

namespace kqoapi {
namespace {

enum ServerStatus : int {
    kServerAsynchStarted = 0,
    kServerConnected = 11,
    kServerConnectFailed = -8,
    kServerNullAddress = -9,
};

// The server connect exports answer through a status word; a caller without one still gets
// the context.
int g_ignoredStatus = 0;

bMonitor* ConnectServer(int* status, const char* address, int port, const int (&words)[5],
                        bool asynch) {
    int& outcome = status != nullptr ? *status : g_ignoredStatus;
    // The success code, 0 or 11 by form, is stored before the attempt; the failure paths below
    // overwrite it.
    outcome = asynch ? kServerAsynchStarted : kServerConnected;
    if (address == nullptr) {
        outcome = kServerNullAddress;
        return nullptr;
    }
    std::uint32_t ip = 0;
    bMonitor* context = nullptr;
    if (platform::ParseDottedIPv4(address, &ip))
        context = bMonitorCreate(kClientOnlyPort, "", kConnectPeerCapacity);
    // The blocking form runs the whole handshake: the service's grant is the answer it waits
    // for.
    const int result = context == nullptr ? -1
                       : asynch           ? bMonitorConnectPeerAsynch(context, ip, port)
                                          : bMonitorConnectListeningPeer(context, ip, port, 0);
    // An address that doesn't parse and a context that couldn't be created both arrive here as -1
    // with a null context, so they report the same -8 as a failed connect.
    if (result < 0) {
        bMonitorDestroy(context);
        outcome = kServerConnectFailed;
        return nullptr;
    }
    // Done only after the connect call succeeded, so a context destroyed above is not installed
    // here as the current one.
    SetCurrentContext(context);
    // The caller's words go to indexes 1 to 5, so w1 lands at index 1; index 0 and indexes 6 to 9
    // are zeroed.
    context->identityRecord[0] = 0;
    for (int i = 0; i < 5; ++i)
        context->identityRecord[1 + i] = static_cast<std::uint32_t>(words[i]);
    for (int i = 6; i < 10; ++i) context->identityRecord[i] = 0;
    context->identityBlock = 0;
    return context;
}

}  // namespace
}  // namespace kqoapi

extern "C" bMonitor* kqo_connect_server_user(int* status, const char* address, int port, int w1,
                                             int w2, int w3, int w4, int w5) {
    return kqoapi::ConnectServer(status, address, port, {w1, w2, w3, w4, w5}, false);
}

extern "C" bMonitor* kqo_connect_server_user_asynch(int* status, const char* address, int port,
                                                    int w1, int w2, int w3, int w4, int w5) {
    return kqoapi::ConnectServer(status, address, port, {w1, w2, w3, w4, w5}, true);
}

extern "C" bMonitor* kqo_connect_server(int* status, const char* address, int port) {
    return kqo_connect_server_user(status, address, port, 0, 0, 0, 0, 0);
}

extern "C" bMonitor* kqo_connect_server_asynch(int* status, const char* address, int port) {
    return kqo_connect_server_user_asynch(status, address, port, 0, 0, 0, 0, 0);
}
