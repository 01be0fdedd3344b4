/*
 * Turns a lost incoming message into notices: the request map leads from the request id to the
 * peer that asked, which gets its own id back, and manager peers are found by walking the slots.
 */
#include "kqoapi/monitor/request_owner.h"

#include <cstring>

#include "kqoapi/monitor/hash_map.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/notice.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/wire_words.h"

namespace kqoapi {

void TellReceiveOverflow(bMonitor* context, int peerIndex, std::int32_t requestId,
                         bool alsoManagers) {
    const bPeer* peer = context->Peer(peerIndex);
    if (peer == nullptr) return;
    unsigned char body[12];
    std::memcpy(body, &peer->address, 4);
    WriteNetworkWord(body + 4, peer->port);
    // Holds -1 where the overflow notice of the sending side carries its queue number.
    WriteNetworkWord(body + 8, -1);
    const auto* owner = static_cast<const RequestOwner*>(cHashMap(context->requestMap, requestId));
    if (owner != nullptr) {
        bMonitorNotice(context, owner->ownerSlot, owner->ownerRequestId, -2177, nullptr, body,
                       sizeof body, false);
    }
    // The map plays no part from here on: managers get `requestId` itself, even when no owner was
    // found.
    if (!alsoManagers) return;
    for (int i = 0; i <= context->highestPeer && i < context->peerCapacity; ++i) {
        const bPeer& other = context->Peers()[i];
        if (other.socket != -1 && (other.flags & kPeerManager) != 0) {
            bMonitorNotice(context, i, requestId, -2177, nullptr, body, sizeof body, false);
        }
    }
}

}  // namespace kqoapi
