#pragma once

#include <memory>

#include "plotmere/core/messages/series_notices.h"
#include "plotmere/core/threads/lock_order.h"

class CSeriesCache;

// What the data feed's C callbacks reach a cache through. The link holds the
// cache's lock and outlives the cache for as long as a callback holds it; the
// cache clears its pointer under that lock before it goes. The registry's
// own mutex is held only to copy the list, never while taking a cache's lock,
// so a callback fired synchronously under the cache's lock can't deadlock
// with one from the feed's thread.
struct SeriesCacheLink {
    platform::RankedRecursiveMutex lock{kSeriesCacheLockRank};
    CSeriesCache* cache = nullptr;
};

void RegisterSeriesCache(std::shared_ptr<SeriesCacheLink> link);
void UnregisterSeriesCache(const SeriesCacheLink* link);

// The interface thread's half of the feed's callbacks: the client of the
// series notices that an entry's handed-over work is posted to
// (CSeriesCacheEntry::HandOver). Its handler does that work for the series in
// whichever cache holds it, waiting for the series there, in the callbacks'
// own lock order. Made by the first call, on the interface thread;
// kNoSeriesClient where nothing delivers notices.
SeriesClient HandedOverWorkClient();
