#pragma once

#include <cstdint>

namespace kqoapi {

enum PeerFlag : std::uint32_t {
    kPeerHandshakeDone = 0x00000001,
    kPeerOnHold = 0x00000004,  // requests other than stop kinds are refused
    kPeerTraceLosses = 0x00000008,
    kPeerServer = 0x00000010,    // granted with a service code other than 17
    kPeerIdentity = 0x00000020,  // granted with service code 17
    kPeerConnectIssued = 0x00000100,
    kPeerHelloSent = 0x00000200,
    kPeerSocksResolving = 0x00000400,
    kPeerSocksGreeting = 0x00000800,
    kPeerSocksGreeted = 0x00001000,
    kPeerSocksStates = 0x00007C00,
    kPeerBroken = 0x00100000,  // to be disconnected
    kPeerSendQueueWarned = 0x00400000,
    kPeerFile = 0x02000000,
    kPeerManager = 0x04000000,
    kPeerDbServer = 0x08000000,
    kPeerListening = 0x10000000,
    kPeerTickPipe = 0x20000000,
    kPeerMessageQueue = 0x40000000,  // not a socket: never closed, never selected on
    kPeerNotConnected = 0x80000000,
};

// The flags a plain client may have.
inline constexpr std::uint32_t kPlainClientFlags = 0x04000009;

inline bool IsPlainClient(std::uint32_t flags) {
    return (flags & ~kPlainClientFlags) == 0;
}

}  // namespace kqoapi
