#pragma once

#include <cstdint>

namespace kqoapi {

// Dotted text of an IPv4 address held in network order (its bytes in memory are the address's
// bytes in wire order). The text is process-wide and overwritten by the next call.
const char* DottedAddress(std::uint32_t networkOrderAddress);

}  // namespace kqoapi
