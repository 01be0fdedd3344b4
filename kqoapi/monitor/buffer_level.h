#pragma once

namespace kqoapi {

struct bMonitor;

inline constexpr int kReceiveQueue = -1;
inline constexpr int kImmediateQueue = 0;

// After a peer's buffer grew or shrank: warns at 70 % of the peer's queue limit and gives the
// all-clear at 50 %, to the peer itself when it is a plain client, else to every plain client.
// Queue -1 is the receive buffer; queue 0 (an immediate send) is never checked.
void bMonitorCheckBufferLevel(bMonitor* context, int peerIndex, int queue);

}  // namespace kqoapi
