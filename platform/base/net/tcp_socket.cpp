/*
 * Wraps one non-blocking IPv4 stream socket whose handle has a single owner: a move hands it over
 * and destruction closes it. A client creates a socket, sets options or a local address, then
 * connects; a connect still in progress is settled by FinishConnect after a poll. Read and Write
 * turn the outcome of recv and send into an IoStatus, so callers need not look at errno.
 * ConnectLoopback and WriteAll add waits with a time limit on top of these by polling for
 * writability.
 */
#include "platform/base/net/tcp_socket.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>

#include <utility>

#include "platform/base/net/ipv4_text.h"
#include "platform/base/net/socket_address.h"
#include "platform/base/net/socket_calls.h"

namespace platform {

TcpSocket::~TcpSocket() {
    Close();
}

// The source is left with kNoSocket, so its destructor closes nothing and the handle is closed
// just once.
TcpSocket::TcpSocket(TcpSocket&& other) noexcept
    : m_handle(std::exchange(other.m_handle, kNoSocket)) {}

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
    // Without this check a self-move would close the very handle it is meant to keep.
    if (this != &other) {
        Close();
        m_handle = std::exchange(other.m_handle, kNoSocket);
    }
    return *this;
}

TcpSocket TcpSocket::Create() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    return TcpSocket(fd < 0 ? kNoSocket : fd);
}

TcpSocket TcpSocket::ConnectLoopback(uint16_t port, int timeoutMs, int receiveBufferBytes) {
    TcpSocket socket = Create();
    // From here on, each early return destroys the local socket, which closes its handle.
    if (!socket.IsValid()) return socket;
    if (receiveBufferBytes > 0 && SetSocketReceiveBuffer(socket.m_handle, receiveBufferBytes) != 0)
        return TcpSocket();
    const ConnectStatus status = socket.Connect("127.0.0.1", port);
    if (status == ConnectStatus::Failed) return TcpSocket();
    if (status == ConnectStatus::InProgress) {
        pollfd entry{socket.m_handle, POLLOUT, 0};
        // poll also returns 1 when the connect was refused, because error conditions wake it too;
        // FinishConnect tells success from failure. A timeout (0) or a poll error (-1) counts as
        // failure.
        if (::poll(&entry, 1, timeoutMs) != 1 || !socket.FinishConnect()) return TcpSocket();
    }
    return socket;
}

ConnectStatus TcpSocket::Connect(const std::string& host, uint16_t port) {
    sockaddr_in address{};
    if (!MakeSocketAddress(host, port, &address)) return ConnectStatus::Failed;
    if (::connect(m_handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return ConnectStatus::Connected;
    // EINPROGRESS is the normal answer of a non-blocking connect whose handshake is still under
    // way.
    return errno == EINPROGRESS ? ConnectStatus::InProgress : ConnectStatus::Failed;
}

bool TcpSocket::FinishConnect() {
    return PendingSocketError(m_handle) == 0;
}

// A size of 0 must not be passed: recv would return 0, which is taken here for the peer's orderly
// end of stream.
IoResult TcpSocket::Read(void* buffer, size_t size) {
    for (;;) {
        const ssize_t n = ::recv(m_handle, buffer, size, 0);
        if (n > 0) return {IoStatus::Ok, static_cast<size_t>(n)};
        if (n == 0) return {IoStatus::Closed, 0};
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return {IoStatus::WouldBlock, 0};
        // A reset ends the connection just as an orderly close does, so callers handle both
        // through Closed.
        if (errno == ECONNRESET) return {IoStatus::Closed, 0};
        return {IoStatus::Error, 0};
    }
}

IoResult TcpSocket::Write(const void* data, size_t size) {
    for (;;) {
        const ssize_t n = ::send(m_handle, data, size, MSG_NOSIGNAL);
        // The count may be smaller than size when the send buffer fills up; the caller has to send
        // the rest, as WriteAll does.
        if (n >= 0) return {IoStatus::Ok, static_cast<size_t>(n)};
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return {IoStatus::WouldBlock, 0};
        if (errno == EPIPE || errno == ECONNRESET) return {IoStatus::Closed, 0};
        return {IoStatus::Error, 0};
    }
}

bool TcpSocket::WriteAll(const void* data, size_t size, int timeoutMs) {
    // The deadline is fixed once for the whole transfer, so partial writes don't extend it. With a
    // timeout of 500 ms and 300 ms gone, the next poll waits at most 200 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const IoResult result = Write(bytes, size);
        if (result.status == IoStatus::Ok) {
            bytes += result.bytes;
            size -= result.bytes;
            continue;
        }
        if (result.status != IoStatus::WouldBlock) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry{m_handle, POLLOUT, 0};
        // Less than a whole millisecond left is cut to 0 and counts as timed out. A negative value
        // must not reach poll, which would then wait without limit.
        if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) != 1)
            return false;
    }
    return true;
}

bool TcpSocket::Bind(const std::string& host, uint16_t port) {
    sockaddr_in address{};
    if (!MakeSocketAddress(host, port, &address)) return false;
    return ::bind(m_handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool TcpSocket::SetKeepAlive(bool on) {
    return SetSocketKeepAlive(m_handle, on) == 0;
}

bool TcpSocket::SetLinger(bool on, int seconds) {
    return SetSocketLinger(m_handle, on, seconds) == 0;
}

bool TcpSocket::SetNoDelay(bool on) {
    return SetSocketNoDelay(m_handle, on) == 0;
}

bool TcpSocket::SetSendBuffer(int bytes) {
    return SetSocketSendBuffer(m_handle, bytes) == 0;
}

uint16_t TcpSocket::LocalPort() const {
    return SocketLocalPort(m_handle);
}

uint32_t TcpSocket::LocalAddressBytes() const {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    // The port is fetched because the call fills both values; only the address is wanted here.
    return SocketLocalIPv4(m_handle, &address, &port) ? address : 0;
}

uint32_t TcpSocket::PeerAddressBytes() const {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    return SocketPeerIPv4(m_handle, &address, &port) ? address : 0;
}

uint16_t TcpSocket::PeerPort() const {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    return SocketPeerIPv4(m_handle, &address, &port) ? port : 0;
}

void TcpSocket::Shutdown() {
    if (m_handle != kNoSocket) ::shutdown(m_handle, SHUT_RDWR);
}

void TcpSocket::Close() {
    if (m_handle == kNoSocket) return;
    ::close(m_handle);
    // Forgetting the number makes a second Close harmless; the system may already have given the
    // same number to another descriptor.
    m_handle = kNoSocket;
}

}  // namespace platform
