/*
 * Converts IPv4 addresses between dotted text and a 32-bit value, and reads the address and port
 * of either end of a socket. Address bytes are copied as they lie in memory, in network order,
 * while ports are turned to host order. Both socket queries share one check of the name they get
 * back.
 */
#include "platform/base/net/ipv4_text.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace platform {

bool ParseDottedIPv4(const std::string& text, std::uint32_t* address) {
    in_addr parsed{};
    if (::inet_pton(AF_INET, text.c_str(), &parsed) != 1) return false;
    std::memcpy(address, &parsed.s_addr, sizeof *address);
    return true;
}

std::string FormatDottedIPv4(std::uint32_t address) {
    in_addr value{};
    std::memcpy(&value.s_addr, &address, sizeof address);
    char text[INET_ADDRSTRLEN] = {};
    return ::inet_ntop(AF_INET, &value, text, sizeof text) != nullptr ? text : "";
}

namespace {

bool IPv4Of(const sockaddr_storage& name, socklen_t size, std::uint32_t* address,
            std::uint16_t* port) {
    // Another family, such as IPv6, is refused before either output is written.
    if (name.ss_family != AF_INET || size < sizeof(sockaddr_in)) return false;
    sockaddr_in ipv4{};
    std::memcpy(&ipv4, &name, sizeof ipv4);
    std::memcpy(address, &ipv4.sin_addr.s_addr, sizeof *address);
    *port = ntohs(ipv4.sin_port);
    return true;
}

}  // namespace

bool SocketPeerIPv4(SocketHandle handle, std::uint32_t* address, std::uint16_t* port) {
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    if (::getpeername(handle, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return false;
    return IPv4Of(peer, size, address, port);
}

bool SocketLocalIPv4(SocketHandle handle, std::uint32_t* address, std::uint16_t* port) {
    sockaddr_storage local{};
    socklen_t size = sizeof local;
    if (::getsockname(handle, reinterpret_cast<sockaddr*>(&local), &size) != 0) return false;
    return IPv4Of(local, size, address, port);
}

}  // namespace platform
