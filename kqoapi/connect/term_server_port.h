#pragma once

namespace kqoapi {

// The port of this user's communication service on a terminal server, learnt through the
// configuration store under the cross-session lock: read when the service runs, else the
// service is started and its port awaited. 0 on any failure.
int ExchangePortOnTermServer();

// The port of this user's running service, read under the lock; 0 when it doesn't run or on
// failure.
int ReadPortOfRunningService();

// Tests stand in for the process list: the check gives 1 running, 0 not running, -1 when it
// can't tell. Null restores the process list.
using ServiceRunningCheck = int (*)();
void SetServiceRunningCheck(ServiceRunningCheck check);

// How long the lock and the new service's port are waited for.
inline constexpr int kTermServerWaitMs = 6000;

}  // namespace kqoapi
