#pragma once

namespace kqoapi {

// The communication-service port kept per user on terminal servers, under
// "SOFTWARE\Ostrane L.P.\KQOComm\Parameters" "Port" of the per-user root.
int bMonitorWritePortOnTermServer(long port);  // 1 on success, else 0
int bMonitorReadPortOnTermServer();            // the port, 0 on failure

}  // namespace kqoapi
