#pragma once

#include <cstdint>

namespace kqoapi {

// The process-wide table of active monitors: filled from monitor replies, emptied by the stop
// requests.
void AddActiveMonitor(std::int32_t monitorId);
void RemoveActiveMonitor(std::int32_t monitorId);
bool IsActiveMonitor(std::int32_t monitorId);
void ClearActiveMonitors();
long ActiveMonitorCount();

}  // namespace kqoapi
