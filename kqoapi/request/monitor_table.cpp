/*
 * Keeps the active monitor ids in one set, so adding an id twice counts once and removing an
 * unknown id does nothing.
 */
#include "kqoapi/request/monitor_table.h"

#include <set>

namespace kqoapi {
namespace {

std::set<std::int32_t>& Table() {
    // Built on first use, so it is ready for any caller.
    static std::set<std::int32_t> table;
    return table;
}

}  // namespace

void AddActiveMonitor(std::int32_t monitorId) {
    Table().insert(monitorId);
}

void RemoveActiveMonitor(std::int32_t monitorId) {
    Table().erase(monitorId);
}

bool IsActiveMonitor(std::int32_t monitorId) {
    return Table().count(monitorId) != 0;
}

void ClearActiveMonitors() {
    Table().clear();
}

long ActiveMonitorCount() {
    return static_cast<long>(Table().size());
}

}  // namespace kqoapi
