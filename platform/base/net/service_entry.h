#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The port of a named service in the system's services database (e.g. "OstraneComm", "tcp"),
// in host order; 0 when there is no such entry.
std::uint16_t LookUpServicePort(const std::string& name, const std::string& protocol);

}  // namespace platform
