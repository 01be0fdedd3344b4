#include "platform/base/net/tcp_listener.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>

#include "platform/base/monotonic_clock.h"
#include "platform/base/net/socket_address.h"
#include "platform/base/net/socket_calls.h"

namespace platform {
namespace {

// Long enough for a loop to do real work meanwhile, short enough that a
// descriptor freed is put to use at once in human terms.
constexpr uint64_t kOutOfDescriptorsPauseMs = 100;

}  // namespace

TcpListener::~TcpListener() {
    Close();
}

bool TcpListener::Listen(const std::string& host, uint16_t port, int backlog) {
    Close();
    sockaddr_in address{};
    if (!MakeSocketAddress(host, port, &address)) return false;
    m_handle = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_handle < 0) {
        m_handle = kNoSocket;
        return false;
    }
    // A restarted service must be able to take its port back at once.
    const int on = 1;
    ::setsockopt(m_handle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(m_handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_handle, backlog) != 0) {
        Close();
        return false;
    }
    return true;
}

uint16_t TcpListener::Port() const {
    return SocketLocalPort(m_handle);
}

TcpSocket TcpListener::Accept() {
    for (;;) {
        const int fd = ::accept4(m_handle, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) return TcpSocket(fd);
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
            m_pausedUntilMs = MonotonicMilliseconds() + kOutOfDescriptorsPauseMs;
        return TcpSocket();
    }
}

bool TcpListener::Accepting() const {
    return m_handle != kNoSocket && MonotonicMilliseconds() >= m_pausedUntilMs;
}

void TcpListener::Close() {
    if (m_handle == kNoSocket) return;
    // A thread still polling the socket keeps it alive, and listening, past
    // close(); shutting it down first refuses new connections at once.
    ::shutdown(m_handle, SHUT_RDWR);
    ::close(m_handle);
    m_handle = kNoSocket;
}

}  // namespace platform
