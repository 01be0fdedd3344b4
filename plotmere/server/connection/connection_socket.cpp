#include <chrono>

#include "platform/base/net/ipv4_text.h"
#include "platform/base/net/socket_calls.h"
#include "plotmere/server/connection/server_connection.h"
#include "plotmere/server/connection/socket_byte_source.h"

namespace {

// A dotted address as it stands, else the first IPv4 address of the name.
bool Resolve(const std::string& host, std::string* dotted) {
    uint32_t address = 0;
    if (!platform::ParseDottedIPv4(host, &address) && !platform::ResolveIPv4(host, &address))
        return false;
    *dotted = platform::FormatDottedIPv4(address);
    return true;
}

// The envelope's view of the two ends; 0 and empty for what the system
// can't say.
LineEnds EndsOf(const platform::TcpSocket& socket) {
    LineEnds ends;
    ends.localPort = socket.LocalPort();
    if (const uint32_t local = socket.LocalAddressBytes(); local != 0)
        ends.localAddress = platform::FormatDottedIPv4(local);
    ends.peerPort = socket.PeerPort();
    if (const uint32_t peer = socket.PeerAddressBytes(); peer != 0)
        ends.peerAddress = platform::FormatDottedIPv4(peer);
    return ends;
}

}  // namespace

int32_t CServerConnection::Connect(const std::string& host, uint16_t port) {
    std::string dotted;
    if (!Resolve(host, &dotted)) return kConnectFailed;
    auto socket = std::make_shared<platform::TcpSocket>(platform::TcpSocket::Create());
    if (!socket->IsValid()) return kConnectFailed;
    const platform::ConnectStatus status = socket->Connect(dotted, port);
    if (status == platform::ConnectStatus::Failed) return kConnectFailed;
    if (status == platform::ConnectStatus::InProgress &&
        (!WaitFor(*socket, true, static_cast<int32_t>(m_timings.connectTimeoutMs)) ||
         !socket->FinishConnect())) {
        return kConnectFailed;
    }
    socket->SetNoDelay(true);
    std::lock_guard lock(m_stateMutex);
    if ((m_flags.load() & kShuttingDown) != 0) return kConnectFailed;
    if (m_socket) m_socket->Shutdown();
    m_socket = std::move(socket);
    m_ends = EndsOf(*m_socket);
    m_server = {host, port};
    m_flags = kConnected;
    ++m_generation;
    Wake(&m_connectedSignal);
    return kConnectOk;
}

CServerConnection::SocketSnapshot CServerConnection::Snapshot() const {
    std::lock_guard lock(m_stateMutex);
    return {m_socket, m_generation.load()};
}

bool CServerConnection::WaitFor(const platform::TcpSocket& socket, bool write,
                                int32_t timeoutMs) const {
    return WaitForSocket(socket, m_stopEvent, write, timeoutMs);
}

bool CServerConnection::WriteLine(platform::TcpSocket& socket, std::string_view line,
                                  int32_t timeoutMs) {
    while (!line.empty()) {
        const platform::IoResult result = socket.Write(line.data(), line.size());
        if (result.status == platform::IoStatus::Ok) {
            line.remove_prefix(result.bytes);
            continue;
        }
        if (result.status != platform::IoStatus::WouldBlock) return false;
        if (!WaitFor(socket, true, timeoutMs)) return false;
    }
    return true;
}

void CServerConnection::WriteLogout() {
    std::string line;
    std::shared_ptr<platform::TcpSocket> socket;
    {
        std::lock_guard lock(m_stateMutex);
        if ((m_flags.load() & kConnected) == 0 || !m_socket) return;
        socket = m_socket;
        line = FormatRequestLine(kVerbLogout, m_ends, "");
    }
    // The sender may be stuck on a server that stopped reading: the logout
    // is a courtesy, not worth waiting long for.
    if (!m_writeTurn.TakeWithin(std::chrono::milliseconds(m_timings.logoutTimeoutMs))) return;
    WriteLine(*socket, line, static_cast<int32_t>(m_timings.logoutTimeoutMs));
    m_writeTurn.Give();
}
