/*
 * Scans the peer slots in index order; callers recognise failure by the negative result.
 */
#include "kqoapi/request/live_peer.h"

#include "kqoapi/monitor/monitor.h"

namespace kqoapi {

int LivePeer(const bMonitor* context) {
    for (int i = 0; i < context->peerCapacity; ++i) {
        if (context->Peers()[i].socket != -1) return i;
    }
    return -1999;
}

}  // namespace kqoapi
