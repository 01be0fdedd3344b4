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

bool SocketPeerIPv4(SocketHandle handle, std::uint32_t* address, std::uint16_t* port) {
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    if (::getpeername(handle, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return false;
    if (peer.ss_family != AF_INET || size < sizeof(sockaddr_in)) return false;
    sockaddr_in ipv4{};
    std::memcpy(&ipv4, &peer, sizeof ipv4);
    std::memcpy(address, &ipv4.sin_addr.s_addr, sizeof *address);
    *port = ntohs(ipv4.sin_port);
    return true;
}

}  // namespace platform
