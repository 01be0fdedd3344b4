#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>

// Private to the socket layer: never included from outside platform/base/net.
namespace platform {

bool MakeSocketAddress(const std::string& host, uint16_t port, sockaddr_in* address);

}  // namespace platform
