/*
 * Wraps the system's socket calls so that failures come back as errno values instead of through
 * the global errno. Most setters go through one helper for integer options, and bind and connect
 * share one address builder. Nothing here keeps state or owns a handle: whoever opens or
 * duplicates one must close it.
 */
#include "platform/base/net/socket_calls.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace platform {
namespace {

// Must take the call's result directly, as any other system call in between could overwrite errno.
int Result(int rc) {
    return rc == 0 ? 0 : errno;
}

// Only the port is swapped; the address already has its bytes in network order.
sockaddr_in MakeAddress(std::uint32_t address, std::uint16_t port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    result.sin_addr.s_addr = address;
    return result;
}

int SetIntOption(SocketHandle handle, int level, int option, int value) {
    return Result(::setsockopt(handle, level, option, &value, sizeof value));
}

}  // namespace

SocketHandle OpenStreamSocket(int* error) {
    // Setting close-on-exec at creation leaves no gap in which another thread's fork and exec
    // could inherit the socket.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    *error = fd < 0 ? errno : 0;
    return fd < 0 ? kNoSocket : fd;
}

void CloseSocketHandle(SocketHandle handle) {
    if (handle != kNoSocket) ::close(handle);
}

SocketHandle DuplicateSocketHandle(SocketHandle handle, int* error) {
    const int fd = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
    *error = fd < 0 ? errno : 0;
    return fd < 0 ? kNoSocket : fd;
}

int SetSocketNonBlocking(SocketHandle handle) {
    // The present flags are read first so that adding O_NONBLOCK keeps the others.
    const int flags = ::fcntl(handle, F_GETFL, 0);
    if (flags < 0) return errno;
    return Result(::fcntl(handle, F_SETFL, flags | O_NONBLOCK));
}

int SetSocketLinger(SocketHandle handle, bool on, int seconds) {
    // On with 0 seconds makes close drop unsent data and reset a TCP connection instead of ending
    // it in order.
    const linger value{on ? 1 : 0, seconds};
    return Result(::setsockopt(handle, SOL_SOCKET, SO_LINGER, &value, sizeof value));
}

int SetSocketKeepAlive(SocketHandle handle, bool on) {
    return SetIntOption(handle, SOL_SOCKET, SO_KEEPALIVE, on ? 1 : 0);
}

int SetSocketNoDelay(SocketHandle handle, bool on) {
    return SetIntOption(handle, IPPROTO_TCP, TCP_NODELAY, on ? 1 : 0);
}

int SetSocketReceiveBuffer(SocketHandle handle, int bytes) {
    return SetIntOption(handle, SOL_SOCKET, SO_RCVBUF, bytes);
}

int SetSocketSendBuffer(SocketHandle handle, int bytes) {
    return SetIntOption(handle, SOL_SOCKET, SO_SNDBUF, bytes);
}

int BindSocket(SocketHandle handle, std::uint32_t address, std::uint16_t port) {
    const sockaddr_in where = MakeAddress(address, port);
    return Result(::bind(handle, reinterpret_cast<const sockaddr*>(&where), sizeof where));
}

int ConnectSocket(SocketHandle handle, std::uint32_t address, std::uint16_t port) {
    const sockaddr_in where = MakeAddress(address, port);
    return Result(::connect(handle, reinterpret_cast<const sockaddr*>(&where), sizeof where));
}

// Reading SO_ERROR also clears it, so the outcome of a connect can be fetched once; a second call
// would give 0.
int PendingSocketError(SocketHandle handle) {
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
    return error;
}

// After a bind to port 0 this tells which port the system picked.
std::uint16_t SocketLocalPort(SocketHandle handle) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
}

int SocketBytesAvailable(SocketHandle handle, long* count) {
    // FIONREAD writes an int, so the count can't go straight into the caller's long.
    int available = 0;
    if (::ioctl(handle, FIONREAD, &available) != 0) return errno;
    *count = available;
    return 0;
}

long SendOnSocket(SocketHandle handle, const void* data, std::size_t size, int* error) {
    // May take fewer bytes than asked, so the caller has to send the rest itself.
    const ssize_t sent = ::send(handle, data, size, MSG_NOSIGNAL);
    *error = sent < 0 ? errno : 0;
    return static_cast<long>(sent);
}

long ReceiveOnSocket(SocketHandle handle, void* buffer, std::size_t size, int* error) {
    const ssize_t received = ::recv(handle, buffer, size, 0);
    *error = received < 0 ? errno : 0;
    return static_cast<long>(received);
}

int LocalHostName(std::string* name) {
    // The last byte stays zero, which ends the text even if the system cuts a long name off
    // without a terminator.
    char buffer[HOST_NAME_MAX + 1] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0) return errno;
    *name = buffer;
    return 0;
}

bool ResolveIPv4(const std::string& name, std::uint32_t* address) {
    addrinfo hints{};
    // Asking for AF_INET alone is what makes the cast of the first result to sockaddr_in valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return false;
    }
    *address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return true;
}

}  // namespace platform
