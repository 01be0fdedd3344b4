#pragma once

#include <cstdint>

namespace kqoapi {

struct bMonitor;

// Host size of the next whole message in a peer's receive buffer (a compact one counted at the
// largest size it can expand to); 0 while none is complete; -1921 for framing that can't be
// right. A length of 0 or less marks the peer broken and gives 0. When an incomplete message
// can't fit behind the read position the buffer grows or its bytes move to the front.
long bMonitorNextMessageSize(bMonitor* context, int peerIndex);

// The next message's size as above, and without consuming it its service code, status
// (identity[0]) and first body word. The other outputs are 0 for sizes below 88 and for
// new-format messages. Any output pointer may be null.
long bMonitorPeekMessage(bMonitor* context, int peerIndex, std::int32_t* serviceCode,
                         std::int32_t* status, std::int32_t* firstWord);

// Takes the next message into `buffer` in host form (new-format messages as they came).
// Returns its host size; 0 when none is complete; -1994 for an invalid message (reported, the
// buffered bytes dropped, the peer marked broken); -1917 for a body with a bad count (peer
// marked broken); -1973 for a request of a peer on hold; -1931 when `buffer` can't hold the
// message (it stays buffered).
long bMonitorTakeMessage(bMonitor* context, int peerIndex, void* buffer, long bufferSize);

}  // namespace kqoapi
