#include <algorithm>
#include <mutex>
#include <vector>

#include "plotmere/core/cache/cache_registry.h"
#include "plotmere/core/cache/series_cache.h"

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<CSeriesCache*> caches;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterSeriesCache(CSeriesCache* cache) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    registry.caches.push_back(cache);
}

void UnregisterSeriesCache(CSeriesCache* cache) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    std::erase(registry.caches, cache);
}

// The user value is an entry id, never an address: an entry evicted while the
// adapter still had a callback on the way is simply not found.
extern "C" void SeriesCacheBarCallback(uint32_t /*handle*/, int32_t reason, uint32_t user) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    for (CSeriesCache* cache : registry.caches) cache->OnBarSeriesEvent(user, reason);
}

extern "C" void SeriesCacheQuoteCallback(uint32_t handle, int32_t reason, uint32_t user) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    for (CSeriesCache* cache : registry.caches) cache->OnQuoteEvent(user, handle, reason);
}
