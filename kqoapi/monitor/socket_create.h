#pragma once

#include <cstdint>

namespace kqoapi {

struct bMonitor;

inline constexpr int kInRangeBase = 8194;
inline constexpr int kInRangeCount = 2000;
inline constexpr int kOutOfRangeFirst = 10195;
inline constexpr int kOutOfRangeAttempts = 16384;

// A non-blocking TCP socket with linger 0 and keep-alive, bound in or out of range, in a fresh
// slot flagged "not yet connected". The slot index, or -1910 (socket), -1957 (options), -1959
// (bind), -1998 (table full).
int bMonitorSocketCreate(bMonitor* context, bool inRange);

// Bind to any address at the next free port of 8195..10194, continuing after the port bound
// last; or at 10195 and above. The bound port, or 0 with the socket closed.
int bMonitorSocketBindInRange(int socket);
int bMonitorSocketBindOutOfRange(int socket);

// How a bind is tried: 0 or an errno value. Tests replace it so that the ports tried can be
// watched without taking fixed ports that other programs may hold; null restores the socket's.
using BindAttempt = int (*)(int socket, std::uint32_t address, std::uint16_t port);
void SetBindAttempt(BindAttempt attempt);
// Tests start both port rotations over.
void ResetBindRotation();

}  // namespace kqoapi
