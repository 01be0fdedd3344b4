#pragma once

namespace kqoapi {

// The port of this user's communication service on a terminal server, learnt through the
// configuration store under the cross-session lock: read when the service runs, else the
// service is started and its port awaited. 0 on any failure.
int ExchangePortOnTermServer();

// The port of this user's running service, read under the lock; 0 when it doesn't run or on
// failure.
int ReadPortOfRunningService();

// How long the lock and the new service's port are waited for.
inline constexpr int kTermServerWaitMs = 6000;

}  // namespace kqoapi
