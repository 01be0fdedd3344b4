#pragma once

namespace kqoapi {

struct bMonitor;

// Passes the identity values of a fresh identity grant to every server peer (type 963).
void bMonitorSendIdentityNote(bMonitor* context);

}  // namespace kqoapi
