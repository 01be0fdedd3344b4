/*
 * Opens a context connected to the communication service, on this machine or at a given IPv4
 * address, by an ordinary or an asynchronous connect. The entry points settle a port, create a
 * client-only context and connect it. The context then goes through Connected, which makes it the
 * current one and returns it, or through Discard, which destroys it. Callers therefore get a
 * connected context or null, with no code to tell the failures apart. Terminal-services mode
 * changes where the port comes from, and only kqo_connect outside that mode tries to start a
 * service that refuses.
 */
#include "kqoapi/api/connect_exports.h"
#include "kqoapi/connect/service_port.h"
#include "kqoapi/connect/service_program.h"
#include "kqoapi/connect/term_server_port.h"
#include "kqoapi/monitor/connect_peer.h"
#include "kqoapi/monitor/connect_socket.h"
#include "kqoapi/monitor/current_context.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/registry/terminal_services.h"
#include "kqoapi/request/identity_block.h"
#include "kqoapi/trace/trace.h"
#include "platform/base/net/ipv4_text.h"

using kqoapi::bMonitor;

namespace kqoapi {
namespace {

constexpr int kRefused = -1905;

bMonitor* NewConnectContext() {
    return bMonitorCreate(kClientOnlyPort, "", kConnectPeerCapacity);
}

bMonitor* Discard(bMonitor* context) {
    bMonitorDestroy(context);
    return nullptr;
}

// After an asynchronous connect this runs before the handshake is complete; kqo_rcvdata finishes
// it when the grant arrives.
bMonitor* Connected(bMonitor* context) {
    SetCurrentContext(context);
    // Nothing else would ever start the library's own time-zone tracking.
    context->timeZoneFlags |= kTracksTimeZone;
    SetIdentityMode(0);
    RebuildIdentityBlock();
    return context;
}

// A refused connect means no service listens: start it and give it a few seconds to.
int ConnectStartingService(bMonitor* context, int port) {
    int result = bMonitorConnectListeningPeerDaily(context, LoopbackAddress(), port);
    // Only a refusal leads to starting the service; success and other errors go back at once.
    if (result != kRefused) return result;
    const std::string program = FindServiceProgram();
    if (program.empty()) {
        bTrace2("kqo_connect: !!! No %s program to start \n", kServiceProgramName);
        return result;
    }
    // If the start fails, the result is still the first connect's refusal.
    if (!StartServiceProgram(program)) return result;
    const ServiceStartSettings& settings = ServiceStart();
    // With 3 attempts there are up to 3 connects and 2 waits between them. Here any nonzero result
    // is retried, not just a refusal, and the last one is returned.
    for (int attempt = 1; attempt <= settings.attempts; ++attempt) {
        result = bMonitorConnectListeningPeerDaily(context, LoopbackAddress(), port);
        if (result == 0) return 0;
        // No pause after the last attempt: nothing follows it.
        if (attempt < settings.attempts) WaitForServiceStart();
    }
    return result;
}

// The port a local connect uses outside terminal-services mode; 0 looked up.
int LocalPort(int port) {
    return port != 0 ? port : LookUpCommServicePort();
}

bMonitor* ConnectRemote(const char* address, int port, bool asynch) {
    std::uint32_t ip = 0;
    // Checked before a context exists, so these early returns have nothing to destroy.
    if (address == nullptr || !platform::ParseDottedIPv4(address, &ip)) return nullptr;
    port = LocalPort(port);
    if (port == 0) return nullptr;
    bMonitor* context = NewConnectContext();
    if (context == nullptr) return nullptr;
    const int result = asynch ? bMonitorConnectPeerAsynch(context, ip, port)
                              : bMonitorConnectListeningPeer(context, ip, port, 0);
    return result < 0 ? Discard(context) : Connected(context);
}

}  // namespace
}  // namespace kqoapi

using namespace kqoapi;

extern "C" bMonitor* kqo_connect(int port) {
    const bool termServer = TerminalServicesMode() != 0;
    if (!termServer) {
        port = LocalPort(port);
        if (port == 0) return nullptr;
    }
    bMonitor* context = NewConnectContext();
    if (context == nullptr) return nullptr;
    if (termServer) {
        // The caller's port is ignored in this mode. The context already exists by now, so a
        // failed exchange has to discard it.
        port = ExchangePortOnTermServer();
        if (port == 0) return Discard(context);
        if (bMonitorConnectListeningPeerDaily(context, LoopbackAddress(), port) != 0)
            return Discard(context);
        return Connected(context);
    }
    return ConnectStartingService(context, port) == 0 ? Connected(context) : Discard(context);
}

extern "C" bMonitor* kqo_connect2(int port) {
    // Outside terminal-services mode the port is used exactly as given; 0 is not looked up as it
    // is in kqo_connect.
    if (TerminalServicesMode() != 0) {
        port = ReadPortOfRunningService();
        if (port == 0) return nullptr;
    }
    bMonitor* context = NewConnectContext();
    if (context == nullptr) return nullptr;
    if (bMonitorConnectListeningPeer(context, LoopbackAddress(), port, 0) != 0)
        return Discard(context);
    return Connected(context);
}

extern "C" bMonitor* kqo_connect_asynch(int port) {
    port = TerminalServicesMode() != 0 ? ReadPortOfRunningService() : LocalPort(port);
    if (port == 0) return nullptr;
    bMonitor* context = NewConnectContext();
    if (context == nullptr) return nullptr;
    // Only a negative result fails here, whereas kqo_connect2 takes any nonzero result as failure.
    if (bMonitorConnectPeerAsynch(context, LoopbackAddress(), port) < 0) return Discard(context);
    return Connected(context);
}

extern "C" bMonitor* kqo_connect_remote(const char* address, int port) {
    return ConnectRemote(address, port, false);
}

extern "C" bMonitor* kqo_connect_remote_asynch(const char* address, int port) {
    return ConnectRemote(address, port, true);
}
