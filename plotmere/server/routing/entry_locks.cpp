#include "plotmere/server/routing/entry_locks.h"

#include <mutex>

#include "plotmere/core/cache/bar_feed_gate.h"
#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/feed/bar_series.h"

namespace {

// A feed series created or released between two looks is looked at again;
// the interface thread does that rarely, so a few rounds always settle.
constexpr int kRounds = 4;

struct Sighting {
    uint32_t entryId = 0;
    uint32_t feed = 0;
};

// The entry's id and feed handle, or none.
bool Look(CSeriesCache& cache, const std::function<CSeriesCacheEntry*()>& find,
          Sighting* sighting) {
    std::lock_guard guard(cache.GetLock());
    CSeriesCacheEntry* entry = sighting->entryId == 0 ? find() : cache.FindById(sighting->entryId);
    if (entry == nullptr) return false;
    sighting->entryId = entry->GetId();
    sighting->feed = entry->GetSeries()->GetFeedBarSeries();
    return true;
}

}  // namespace

bool WithEntryLocked(CSeriesCache& cache, const std::function<CSeriesCacheEntry*()>& find,
                     const std::function<void(CSeriesCacheEntry&)>& work) {
    Sighting sighting;
    for (int round = 0; round < kRounds; ++round) {
        if (!Look(cache, find, &sighting)) return false;
        const uint32_t feed = sighting.feed;
        // A handle being released can't be locked; its series is about to
        // lose it, so the next look sees the change.
        if (feed != 0 && !EnterBarCallback(feed)) continue;
        bool done = false;
        {
            const feed::BarSeriesLock feedLock(feed);
            std::lock_guard guard(cache.GetLock());
            CSeriesCacheEntry* entry = cache.FindById(sighting.entryId);
            CDataSeries* series = entry ? entry->GetSeries() : nullptr;
            if (series != nullptr && series->GetFeedBarSeries() == feed) {
                series->Lock();
                work(*entry);
                series->Unlock();
                done = true;
            }
        }
        if (feed != 0) LeaveBarCallback(feed);
        if (done) return true;
    }
    return false;
}
