/*
 * Turns a host and port into a connected socket, directly or by way of a proxy. Each connect, read
 * or write is tried first, and only one that can't finish at once goes to WaitForSocket, which
 * watches the stop event too. OpenThroughProxy builds on Resolve and Open, then lends the socket
 * to a SocketProxyChannel for the length of RunProxyHandshake; the caller gets the socket only
 * when that ends in kReady.
 */
#include "plotmere/server/connection/server_dialer.h"

#include "platform/base/net/ipv4_text.h"
#include "platform/base/net/socket_calls.h"
#include "plotmere/server/connection/socket_byte_source.h"

namespace {

// The handshake's bytes over the socket to the proxy: every wait ends at the
// time-out or the shut-down, so a silent proxy can't hold the connecting
// thread.
class SocketProxyChannel final : public ProxyChannel {
public:
    SocketProxyChannel(platform::TcpSocket& socket, const platform::WakeEvent& stop,
                       int32_t timeoutMs)
        : m_socket(socket), m_stop(stop), m_timeoutMs(timeoutMs) {}

    bool Send(const uint8_t* data, size_t size) override {
        while (size > 0) {
            const platform::IoResult result = m_socket.Write(data, size);
            if (result.status == platform::IoStatus::Ok) {
                // A write may take only part of the data: of 10 bytes with 4 taken, the loop goes
                // on with the last 6.
                data += result.bytes;
                size -= result.bytes;
                continue;
            }
            if (result.status != platform::IoStatus::WouldBlock ||
                !WaitForSocket(m_socket, m_stop, true, m_timeoutMs)) {
                return false;
            }
        }
        return true;
    }

    // May return fewer bytes than asked for. A failure, a time-out and the stop all come back as
    // 0, so the handshake can't tell them apart.
    size_t Receive(uint8_t* buffer, size_t size) override {
        for (;;) {
            const platform::IoResult result = m_socket.Read(buffer, size);
            if (result.status == platform::IoStatus::Ok) return result.bytes;
            if (result.status != platform::IoStatus::WouldBlock ||
                !WaitForSocket(m_socket, m_stop, false, m_timeoutMs)) {
                return 0;
            }
        }
    }

private:
    platform::TcpSocket& m_socket;
    const platform::WakeEvent& m_stop;
    int32_t m_timeoutMs;
};

}  // namespace

bool ServerDialer::Resolve(const std::string& host, uint32_t* address) {
    return platform::ParseDottedIPv4(host, address) || platform::ResolveIPv4(host, address);
}

std::shared_ptr<platform::TcpSocket> ServerDialer::Open(uint32_t address, uint16_t port) const {
    auto socket = std::make_shared<platform::TcpSocket>(platform::TcpSocket::Create());
    if (!socket->IsValid()) return nullptr;
    const platform::ConnectStatus status =
        socket->Connect(platform::FormatDottedIPv4(address), port);
    if (status == platform::ConnectStatus::Failed) return nullptr;
    // A connect under way shows its end by the socket turning writable. WaitForSocket also returns
    // true for a failed socket, so FinishConnect has to tell whether the connection was made.
    if (status == platform::ConnectStatus::InProgress &&
        (!WaitForSocket(*socket, m_stop, true, static_cast<int32_t>(m_connectTimeoutMs)) ||
         !socket->FinishConnect())) {
        return nullptr;
    }
    return socket;
}

ProxyResult ServerDialer::OpenThroughProxy(const ProxySettings& proxy, const ProxyTarget& target,
                                           std::shared_ptr<platform::TcpSocket>* socket,
                                           std::vector<std::string>& notes) const {
    uint32_t proxyAddress = 0;
    // The range is checked before the cast to 16 bits, which would turn 65616 into port 80.
    if (proxy.port <= 0 || proxy.port > 0xFFFF || !Resolve(proxy.host, &proxyAddress))
        return ProxyResult::kNoConnection;
    std::shared_ptr<platform::TcpSocket> connected =
        Open(proxyAddress, static_cast<uint16_t>(proxy.port));
    if (!connected) return ProxyResult::kNoConnection;
    SocketProxyChannel channel(*connected, m_stop, static_cast<int32_t>(m_connectTimeoutMs));
    const ProxyResult result = RunProxyHandshake(channel, proxy, target, notes);
    if (result == ProxyResult::kReady) *socket = std::move(connected);
    return result;
}
