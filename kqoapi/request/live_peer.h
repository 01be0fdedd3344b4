#pragma once

namespace kqoapi {

struct bMonitor;

// The first peer slot with a socket; -1999 when there is none.
int LivePeer(const bMonitor* context);

}  // namespace kqoapi
