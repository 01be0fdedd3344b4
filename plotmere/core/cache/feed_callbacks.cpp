#include <algorithm>
#include <vector>

#include "plotmere/core/cache/bar_feed_gate.h"
#include "plotmere/core/cache/cache_registry.h"
#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/feed/feed_port.h"

namespace {

using Links = std::vector<std::shared_ptr<SeriesCacheLink>>;

struct Registry {
    std::mutex mutex;
    Links links;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

Links CurrentLinks() {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.links;
}

template <typename Dispatch>
void ForEachCache(Dispatch dispatch) {
    for (const auto& link : CurrentLinks()) {
        std::lock_guard lock(link->lock);
        if (link->cache) dispatch(*link->cache);
    }
}

}  // namespace

void RegisterSeriesCache(std::shared_ptr<SeriesCacheLink> link) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    registry.links.push_back(std::move(link));
}

void UnregisterSeriesCache(const SeriesCacheLink* link) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    std::erase_if(registry.links, [&](const auto& l) { return l.get() == link; });
}

// The user value is an entry id, never an address: an entry evicted while the
// adapter still had a callback on the way is simply not found.
extern "C" void SeriesCacheBarCallback(uint32_t handle, int32_t reason, uint32_t user) {
    if (!EnterBarCallback(handle)) return;
    {
        const CFeedBarsLock lock(handle);
        ForEachCache([&](CSeriesCache& cache) { cache.OnBarSeriesEvent(user, reason); });
    }
    LeaveBarCallback(handle);
}

extern "C" void SeriesCacheQuoteCallback(uint32_t handle, int32_t reason, uint32_t user) {
    ForEachCache([&](CSeriesCache& cache) { cache.OnQuoteEvent(user, handle, reason); });
}
