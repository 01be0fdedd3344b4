/*
 * Opens the socket to the server, directly or through a proxy, and writes lines to it. Connect
 * dials without holding a lock and then installs the socket, its generation and the flags in one
 * step under the state mutex. Other threads work from a Snapshot, whose shared pointer keeps the
 * socket alive after it has been replaced. Writers take the write turn around WriteLine, so that
 * lines don't mix, and proxy notices wait in a short queue until PopProxyNotice fetches them.
 */
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/base/net/ipv4_text.h"
#include "platform/ui/dialog_service.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/server/connection/server_connection.h"
#include "plotmere/server/connection/socket_byte_source.h"

namespace {

constexpr const char* kProxyErrorCaption = "Proxy Error";
constexpr const char* kProgramCaption = "Plotmere";
// Proxy notices waiting for the notify window; a proxy that fails on every
// attempt of the reconnect loop must not pile up boxes.
constexpr size_t kProxyNoticesMax = 16;

// The envelope's view of the two ends; 0 and empty for what the system
// can't say.
LineEnds EndsOf(const platform::TcpSocket& socket) {
    LineEnds ends;
    ends.localPort = socket.LocalPort();
    // An address of 0 leaves the text empty, so it never shows up as 0.0.0.0.
    if (const uint32_t local = socket.LocalAddressBytes(); local != 0)
        ends.localAddress = platform::FormatDottedIPv4(local);
    ends.peerPort = socket.PeerPort();
    if (const uint32_t peer = socket.PeerAddressBytes(); peer != 0)
        ends.peerAddress = platform::FormatDottedIPv4(peer);
    return ends;
}

}  // namespace

int32_t CServerConnection::Connect(const std::string& host, uint16_t port) {
    uint32_t address = 0;
    // The name is resolved here even when a proxy is used, because the proxy target is given as an
    // address.
    if (!ServerDialer::Resolve(host, &address)) return kConnectFailed;
    const ProxySettings proxy = GetProxy();
    std::shared_ptr<platform::TcpSocket> socket;
    if (proxy.use != 0) {
        const ProxyResult result = ConnectThroughProxy(proxy, {address, port}, &socket);
        if (result != ProxyResult::kReady) {
            // A refused destination lets the caller try the next server
            // quietly; the rest the user has to know about.
            if (result == ProxyResult::kRequestFailed || Stopping()) return kConnectFailed;
            PostProxyNotice({ProxyErrorText(result), kProxyErrorCaption,
                             platform::ui::kMbOk | platform::ui::kMbIconStop});
            // This result differs from kConnectFailed on purpose: ConnectForLogon goes on to the
            // next server after a failure but stops at a proxy error.
            return kConnectProxyError;
        }
    } else {
        socket = m_dialer.Open(address, port);
        if (!socket) return kConnectFailed;
    }
    socket->SetNoDelay(true);
    std::lock_guard lock(m_stateMutex);
    // Tested under the lock that also covers the installation, so a dial that finishes after the
    // shutdown flag was set doesn't bring the connection back up.
    if ((m_flags.load() & kShuttingDown) != 0) return kConnectFailed;
    // Shutting down the old socket ends reads and writes still going on in other threads, which
    // hold their own pointer to it.
    if (m_socket) m_socket->Shutdown();
    m_socket = std::move(socket);
    m_ends = EndsOf(*m_socket);
    m_server = {host, port};
    // Plain assignment, not an added bit: what was sent, accepted or refused on the old connection
    // no longer holds on this one.
    m_flags = kConnected;
    ++m_generation;
    // Wake takes the wake mutex while the state mutex is held here. Code that holds the wake mutex
    // must therefore not ask for the state mutex, or the two threads could block each other.
    Wake(&m_connectedSignal);
    return kConnectOk;
}

ProxyResult CServerConnection::ConnectThroughProxy(const ProxySettings& proxy,
                                                   const ProxyTarget& target,
                                                   std::shared_ptr<platform::TcpSocket>* socket) {
    std::vector<std::string> notes;
    const ProxyResult result = m_dialer.OpenThroughProxy(proxy, target, socket, notes);
    if (!Stopping()) {
        for (std::string& note : notes)
            PostProxyNotice({std::move(note), kProgramCaption, platform::ui::kMbOk});
    }
    return result;
}

void CServerConnection::PostProxyNotice(ProxyNotice notice) {
    {
        std::lock_guard lock(m_textMutex);
        // An equal notice that is still waiting covers this one, so neither a second copy nor a
        // second event is needed.
        if (std::find(m_proxyNotices.begin(), m_proxyNotices.end(), notice) !=
            m_proxyNotices.end())
            return;
        if (m_proxyNotices.size() == kProxyNoticesMax) m_proxyNotices.pop_front();
        m_proxyNotices.push_back(std::move(notice));
    }
    PostEvent(kConnectionProxyNotice, 0);
}

std::optional<CServerConnection::ProxyNotice> CServerConnection::PopProxyNotice() {
    std::lock_guard lock(m_textMutex);
    // An event may find no notice left: when a 17th notice arrives, the oldest is dropped though
    // its event has already been posted.
    if (m_proxyNotices.empty()) return std::nullopt;
    ProxyNotice notice = std::move(m_proxyNotices.front());
    m_proxyNotices.pop_front();
    return notice;
}

CServerConnection::SocketSnapshot CServerConnection::Snapshot() const {
    // Socket and generation are read under one lock, so they belong to the same connection.
    std::lock_guard lock(m_stateMutex);
    return {m_socket, m_generation.load()};
}

bool CServerConnection::WaitFor(const platform::TcpSocket& socket, bool write,
                                int32_t timeoutMs) const {
    return WaitForSocket(socket, m_stopEvent, write, timeoutMs);
}

bool CServerConnection::WriteLine(platform::TcpSocket& socket, std::string_view line,
                                  int32_t timeoutMs) {
    // A write may take only part of the line. If 60 of 100 bytes go out, the remaining 40 are
    // tried next. The timeout applies to each wait for room, not to the whole line.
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
        // The line is built under the lock so that the ends it names are those of the socket just
        // copied.
        line = FormatRequestLine(kVerbLogout, m_ends, "");
    }
    // The sender may be stuck on a server that stopped reading: the logout
    // is a courtesy, not worth waiting long for.
    if (!m_writeTurn.TakeWithin(std::chrono::milliseconds(m_timings.logoutTimeoutMs))) return;
    // Holding the turn keeps the logout from landing inside a request that is half written. The
    // result is ignored, as nothing depends on the logout getting through.
    WriteLine(*socket, line, static_cast<int32_t>(m_timings.logoutTimeoutMs));
    m_writeTurn.Give();
}
