#pragma once

#include <cstdint>

namespace kqoapi {

// The local host's IPv4 address in network order, looked up once for the process from the
// host name; -1955 when the name doesn't resolve, -1953 when the host name can't be had. The
// result is a std::int64_t so that every address stays apart from the error codes.
std::int64_t GetIPaddr();

// 127.0.0.1 in network order.
std::uint32_t LoopbackAddress();

// Whether the socket layer is usable. Sockets need no start-up here, so this is always 0.
int kqotest_api();

}  // namespace kqoapi
