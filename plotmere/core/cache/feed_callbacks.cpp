#include <algorithm>
#include <vector>

#include "plotmere/core/cache/bar_feed_gate.h"
#include "plotmere/core/cache/cache_registry.h"
#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/feed/feed_codes.h"
#include "plotmere/core/feed/feed_port.h"
#include "plotmere/core/series/data_series.h"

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

void DeliverBarEvent(uint32_t handle, int32_t reason, uint32_t user, SeriesTake take) {
    if (!EnterBarCallback(handle)) return;
    {
        const CFeedBarsLock lock(handle);
        ForEachCache([&](CSeriesCache& cache) { cache.OnBarSeriesEvent(user, reason, take); });
    }
    LeaveBarCallback(handle);
}

// The quotes are applied under the cache's lock alone; the bar reasons are
// delivered as the feed delivers them, the bars' lock before the cache's. The
// bars' handle is kept from release from the moment it is read, while the
// entry can't go, until its reasons are delivered.
void DoHandedOverWork(uint32_t, const CDataSeries* series) {
    for (const auto& link : CurrentLinks()) {
        CSeriesCacheEntry::HandedOver work;
        uint32_t id = 0;
        uint32_t bars = 0;
        {
            std::lock_guard lock(link->lock);
            CSeriesCacheEntry* entry = link->cache ? link->cache->FindBySeries(series) : nullptr;
            if (!entry) continue;
            work = entry->TakeHandedOver();
            entry->ApplyQuotes(work.quotes);
            id = entry->GetId();
            bars = entry->GetSeries()->GetFeedBarSeries();
            if (!work.barReasons || !bars || !EnterBarCallback(bars)) continue;
        }
        for (int32_t reason = feed::kReasonTitle; reason <= feed::kReasonNoHistory; ++reason) {
            if (work.barReasons & (1u << reason))
                DeliverBarEvent(bars, reason, id, SeriesTake::kWait);
        }
        LeaveBarCallback(bars);
    }
}

}  // namespace

SeriesClient HandedOverWorkClient() {
    static const SeriesClient client = GetSeriesNotices().AddClient(&DoHandedOverWork);
    return client;
}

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
    DeliverBarEvent(handle, reason, user, SeriesTake::kTry);
}

extern "C" void SeriesCacheQuoteCallback(uint32_t handle, int32_t reason, uint32_t user) {
    ForEachCache([&](CSeriesCache& cache) { cache.OnQuoteEvent(user, handle, reason); });
}
