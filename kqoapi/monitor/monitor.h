#pragma once

#include <cstdint>

#include "kqoapi/monitor/hash_map.h"
#include "kqoapi/monitor/list.h"
#include "kqoapi/monitor/peer.h"

namespace platform {
class TcpListener;
}

namespace kqoapi {

inline constexpr std::int32_t kClientOnlyPort = -1;
inline constexpr std::int32_t kDefaultCommPort = 8194;
inline constexpr long kMonitorNameSize = 256;
inline constexpr std::int32_t kDefaultPeerCapacity = 16;
inline constexpr std::int32_t kConnectPeerCapacity = 2;

inline constexpr long kStampRecordSize = 136;

// Time-zone bits of a context: the library tracks the zone itself (switched on by the local
// connect exports), and the application asked (its answer comes back as reply kind 36).
inline constexpr std::int32_t kTracksTimeZone = 1;
inline constexpr std::int32_t kApplicationAskedTimeZone = 2;

// The connection context every export takes. Its peer table lies in the same block, right
// behind these fields.
struct bMonitor {
    std::uint32_t address;  // 127.0.0.1 in network order for a client-only context
    std::int32_t port;      // -1: client-only, no socket of its own
    std::int32_t pid;
    std::int64_t startTime;
    long messagesReceived;
    long messagesDropped;
    long invalidMessages;
    long grantsReceived;
    long defaultBufferSize;
    long maxRequests;
    std::uint32_t traceFlags;  // library trace bits at creation
    std::int32_t peerCapacity;
    std::int32_t livePeers;
    std::int32_t highestPeer;  // -1 when no slot is in use
    char name[kMonitorNameSize + 1];
    std::int32_t identity[4];
    std::int32_t socksIndex;
    std::int32_t socket;  // its own socket, -1 for a client-only context
    platform::TcpListener* listener;
    HashMap* requestMap;
    std::int32_t resolverPeer;
    ListHead* lists[3];
    // Sent with type-1037 requests, numbers in network order; refreshed on each of them.
    unsigned char stamp[kStampRecordSize];
    int lastConnectStatus;      // of the last connect issued, 0 or -1905
    std::int32_t identityPeer;  // slot of the identity grant, -1 without one
    std::int64_t dayStart;      // local midnight recorded by the daily connect, wall seconds
    // Request trailers: contexts of the local connect exports carry the process-wide identity
    // block, those of the server connect exports their identity record.
    int identityBlock;
    std::uint32_t identityRecord[10];
    long suppressedRequests;  // requests the service gate held back
    // Request exports: set by a stop-all until the next monitor request, the features asked
    // for, and the request id of the pending time-zone query (0 for none).
    int stopAll;
    std::uint32_t enabledFeatures;
    std::int32_t timeZoneRequest;
    // Seconds the reply decoders add to times of day, and the time-zone tracking bits (bit 0:
    // the library tracks the zone itself, bit 1: the application asked).
    std::int32_t timeZoneOffset;
    std::int32_t timeZoneFlags;

    bPeer* Peers() { return reinterpret_cast<bPeer*>(this + 1); }
    const bPeer* Peers() const { return reinterpret_cast<const bPeer*>(this + 1); }
    bPeer* Peer(int index) {
        return index >= 0 && index < peerCapacity ? Peers() + index : nullptr;
    }
};

static_assert(alignof(bMonitor) >= alignof(bPeer));
static_assert(sizeof(bMonitor) % alignof(bPeer) == 0);

// Sets up a context whose block holds room for peerCapacity slots (0: 16). port 0 means 8194;
// -1 builds a client-only context. 0, or -1910, -1957 or -1959 when its own socket fails.
int bMonitorConstruct(bMonitor* context, std::int32_t port, const char* name);

// A context from the pool with room for peerCapacity slots, constructed; it becomes the
// current context. Null when it can't be made.
bMonitor* bMonitorCreate(std::int32_t port, const char* name,
                         std::int32_t peerCapacity = kConnectPeerCapacity);

// The live peer: the first slot with a socket; -1999 when there is none.
int LivePeer(const bMonitor* context);

// Frees the peers' request lists, the request map with the requests it still holds and the
// context's list heads.
void bMonitorFreeRequestRouting(bMonitor* context);

// Drops every peer, closing the sockets it still holds, closes the context's own socket and
// frees the block.
void bMonitorDestroy(bMonitor* context);

}  // namespace kqoapi
