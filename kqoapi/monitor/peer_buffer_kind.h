#pragma once

#include "kqoapi/monitor/buffer_record.h"
#include "kqoapi/monitor/peer.h"
#include "kqoapi/monitor/peer_flags.h"

namespace kqoapi {

// Server peers' buffers may grow to the server limit, every other peer's to the client limit.
inline BufferPeerKind PeerBufferKind(const bPeer& peer) {
    return (peer.flags & kPeerServer) != 0 ? BufferPeerKind::Server : BufferPeerKind::Client;
}

inline long PeerQueueLimit(const bPeer& peer) {
    return BufferLimit(PeerBufferKind(peer));
}

}  // namespace kqoapi
