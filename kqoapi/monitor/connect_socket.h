#pragma once

#include <cstdint>

#include "kqoapi/net/local_address.h"

namespace kqoapi {

struct bMonitor;

inline constexpr int kConnectFailed = 2001;
inline constexpr int kConnectDone = 2002;
inline constexpr int kConnectInProgress = 2003;

// Connects a created slot to an IPv4 address (network order) and port. 2002 connected, 2003
// in progress, 2001 failed (the peer is dropped).
int bMonitorConnectSocket(bMonitor* context, int slot, std::uint32_t address, int port);

// Waits for a connect in progress for the library's connect time-out. 0, or -1905 with the peer
// dropped on time-out or failure.
int bMonitorSocketWaitReadability(bMonitor* context, int slot);

}  // namespace kqoapi
