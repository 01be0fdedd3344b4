#pragma once

#include <cstdint>

namespace kqoapi {

struct bMonitor;

// What the context's request map holds under a request id: the request id itself, then the
// slot and request id of the peer the request came from.
struct RequestOwner {
    std::int32_t requestId;
    std::int32_t ownerSlot;
    std::int32_t ownerRequestId;
};

// Tells the owner of a request that a message of `peerIndex` for it was lost to a full receive
// buffer (notice -2177, body the peer's address, port and -1); with alsoManagers every manager
// peer hears it too. Nothing happens for a request id the map doesn't know.
void TellReceiveOverflow(bMonitor* context, int peerIndex, std::int32_t requestId,
                         bool alsoManagers);

}  // namespace kqoapi
