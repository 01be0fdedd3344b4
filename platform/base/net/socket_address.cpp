/*
 * Fills an IPv4 socket address from dotted text and a host-order port; host names fail, as
 * inet_pton resolves nothing.
 */
#include "platform/base/net/socket_address.h"

#include <arpa/inet.h>

namespace platform {

bool MakeSocketAddress(const std::string& host, uint16_t port, sockaddr_in* address) {
    *address = sockaddr_in{};
    address->sin_family = AF_INET;
    address->sin_port = htons(port);
    return ::inet_pton(AF_INET, host.c_str(), &address->sin_addr) == 1;
}

}  // namespace platform
