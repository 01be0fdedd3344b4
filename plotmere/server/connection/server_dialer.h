#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/net/tcp_socket.h"
#include "platform/base/wake_event.h"
#include "plotmere/server/connection/proxy_settings.h"
#include "plotmere/server/proxy/proxy_handshake.h"

// Opens the connection's sockets: to a server, or to a SOCKS proxy that
// leads on to it. Every wait ends at the connect time-out or when the stop
// event is signalled, so a silent server or proxy can't hold the connecting
// thread. It keeps no state of the connection's.
class ServerDialer {
public:
    ServerDialer(const platform::WakeEvent& stop, uint32_t connectTimeoutMs)
        : m_stop(stop), m_connectTimeoutMs(connectTimeoutMs) {}

    // A dotted address as it stands, else the first IPv4 address of the
    // name; the address's bytes in network order.
    static bool Resolve(const std::string& host, uint32_t* address);

    // A socket connected to the address (network order) and port; null on
    // failure.
    std::shared_ptr<platform::TcpSocket> Open(uint32_t address, uint16_t port) const;
    // Connects to the proxy and runs the handshake towards the target; the
    // socket, on kReady, then leads to the server. What the handshake has to
    // tell the user is added to `notes`. kNoConnection for a proxy port out
    // of range, a host that doesn't resolve or a proxy that can't be reached.
    ProxyResult OpenThroughProxy(const ProxySettings& proxy, const ProxyTarget& target,
                                 std::shared_ptr<platform::TcpSocket>* socket,
                                 std::vector<std::string>& notes) const;

private:
    const platform::WakeEvent& m_stop;
    uint32_t m_connectTimeoutMs;
};
