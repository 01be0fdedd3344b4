#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/net/tcp_socket.h"

namespace platform {

// Plain calls on a socket handle for callers that keep handles in their own records (the
// vendor API's peer table) instead of owning a TcpSocket. Each returns 0 on success or the
// errno value of the failure; the caller decides what the number means.

// A blocking IPv4 stream socket (close-on-exec); kNoSocket with *error set on failure.
SocketHandle OpenStreamSocket(int* error);
void CloseSocketHandle(SocketHandle handle);
// A second handle on the same open socket (close-on-exec), which stays valid and keeps the
// connection open until it is closed itself, whatever happens to the first handle; kNoSocket
// with *error set on failure.
SocketHandle DuplicateSocketHandle(SocketHandle handle, int* error);

int SetSocketNonBlocking(SocketHandle handle);
int SetSocketLinger(SocketHandle handle, bool on, int seconds);
int SetSocketKeepAlive(SocketHandle handle, bool on);
int SetSocketNoDelay(SocketHandle handle, bool on);
int SetSocketReceiveBuffer(SocketHandle handle, int bytes);
int SetSocketSendBuffer(SocketHandle handle, int bytes);

// Addresses are IPv4 with their bytes in network order; 0 is any address.
int BindSocket(SocketHandle handle, std::uint32_t address, std::uint16_t port);
// A non-blocking socket reports EINPROGRESS while the connection is being made.
int ConnectSocket(SocketHandle handle, std::uint32_t address, std::uint16_t port);
// The outcome of a connect that was in progress: 0, or its errno value.
int PendingSocketError(SocketHandle handle);

// The bound local port; 0 when the handle has none.
std::uint16_t SocketLocalPort(SocketHandle handle);

// Bytes that can be read without waiting.
int SocketBytesAvailable(SocketHandle handle, long* count);

// Bytes moved (0 from a receive: the peer closed), or -1 with *error set. A send never raises
// SIGPIPE; an interrupted call is not retried, the caller sees EINTR.
long SendOnSocket(SocketHandle handle, const void* data, std::size_t size, int* error);
long ReceiveOnSocket(SocketHandle handle, void* buffer, std::size_t size, int* error);

// The machine's host name, and the first IPv4 address a name resolves to.
int LocalHostName(std::string* name);
bool ResolveIPv4(const std::string& name, std::uint32_t* address);

}  // namespace platform
