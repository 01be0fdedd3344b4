#pragma once

#include <cstdint>
#include <string>

#include "platform/base/net/tcp_socket.h"

namespace platform {

// Reads dotted IPv4 text ("a.b.c.d") into an address with its bytes in network order; false
// for anything else, host names included.
bool ParseDottedIPv4(const std::string& text, std::uint32_t* address);

// Dotted text ("a.b.c.d") of an address with its bytes in network order.
std::string FormatDottedIPv4(std::uint32_t address);

// The IPv4 address (bytes in network order) and port of a socket's far end; false when the
// handle is no connected IPv4 socket.
bool SocketPeerIPv4(SocketHandle handle, std::uint32_t* address, std::uint16_t* port);
// The same of the socket's own end; false when the handle is no bound IPv4 socket.
bool SocketLocalIPv4(SocketHandle handle, std::uint32_t* address, std::uint16_t* port);

}  // namespace platform
