/*
 * Counts the feed callbacks running on each bar handle and holds a release back until that count
 * is zero. A release asked for meanwhile marks the handle deferred, and the last callback to leave
 * carries it out. Deferred and releasing handles both refuse new callbacks, so the count can only
 * fall.
 */
#include "plotmere/core/cache/bar_feed_gate.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "plotmere/core/feed/feed_port.h"

namespace {

// The gate's mutex is held only around its own tables, never while calling
// the adapter or taking another lock.
struct Gate {
    std::mutex mutex;
    std::unordered_map<uint32_t, int32_t> inFlight;
    std::unordered_set<uint32_t> deferred;
    std::unordered_set<uint32_t> releasing;
};

Gate& GetGate() {
    static Gate gate;
    return gate;
}

void ReleaseNow(uint32_t handle) {
    // The handle stays in releasing until the adapter returns, so a callback arriving during the
    // release is refused.
    GetFeedPort().ReleaseBars(handle);
    Gate& gate = GetGate();
    std::lock_guard lock(gate.mutex);
    gate.releasing.erase(handle);
}

}  // namespace

bool EnterBarCallback(uint32_t handle) {
    Gate& gate = GetGate();
    std::lock_guard lock(gate.mutex);
    if (gate.releasing.contains(handle) || gate.deferred.contains(handle)) return false;
    ++gate.inFlight[handle];
    return true;
}

void LeaveBarCallback(uint32_t handle) {
    Gate& gate = GetGate();
    {
        std::lock_guard lock(gate.mutex);
        const auto it = gate.inFlight.find(handle);
        // With two callbacks inside, the first leave lowers the count from 2 to 1 and returns; the
        // second reaches 0 and goes on to a deferred release.
        if (it == gate.inFlight.end() || --it->second > 0) return;
        gate.inFlight.erase(it);
        if (!gate.deferred.erase(handle)) return;
        gate.releasing.insert(handle);
    }
    ReleaseNow(handle);
}

void ReleaseBarSeriesHandle(uint32_t handle) {
    if (!handle) return;
    Gate& gate = GetGate();
    {
        std::lock_guard lock(gate.mutex);
        if (gate.inFlight.contains(handle)) {
            gate.deferred.insert(handle);
            return;
        }
        gate.releasing.insert(handle);
    }
    ReleaseNow(handle);
}
