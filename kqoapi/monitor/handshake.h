#pragma once

namespace kqoapi {

struct bMonitor;

inline constexpr long kHelloSize = 112;
inline constexpr long kGrantBufferSize = 256;
// Modes a hello carries: a plain connect, the daily connect, and a hello sent again because the
// service asked for the handshake once more (type 984).
inline constexpr int kHelloPlain = 0;
inline constexpr int kHelloDaily = 1;
inline constexpr int kHelloResend = 2;

// Sends the hello (type 951) on a connected slot. 0, or -1905 with the peer dropped.
int bMonitorInitHandshake(bMonitor* context, int slot, int mode);

// Reads the slot's socket until a grant (type 952) is taken into `buffer` or the grant time-out
// (6 s) passes. 0, or -1905 with the peer dropped.
int bMonitorWaitGrant(bMonitor* context, int slot, void* buffer, long bufferSize);

// Makes a granted slot usable: server process id, peer version, identity values of an identity
// grant (service 17) or a request table for a server peer, and a place in Global.SelectMask.
// 0, or -1915 with the peer dropped.
int bMonitorHandshakeFinish(bMonitor* context, int slot, const void* grant);

}  // namespace kqoapi
