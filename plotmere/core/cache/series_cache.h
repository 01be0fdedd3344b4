#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/ranked_mutex.h"
#include "plotmere/core/cache/series_cache_entry.h"

class CDataSeries;
struct SeriesCacheLink;

// Every data series of the program, shared between the windows that show the
// same symbol, interval and session window. An entry without clients stays
// until room is needed: beyond 100 entries each Add evicts the idle entry
// released longest ago.
//
// Threads: the interface thread finds, adds, releases and evicts; the feed's
// thread runs the callbacks below. Both sides hold the cache's lock for their
// whole pass, so a callback never works on an entry being freed, and an
// entry's feed handles are released before it is freed. Lock order
// (plotmere/core/threads/lock_order.h): the cache's lock before any series'
// lock; code holding a series' lock must not call into the cache or the
// router.
class CSeriesCache {
public:
    static constexpr size_t kCapacity = 100;

    CSeriesCache();
    ~CSeriesCache();
    CSeriesCache(const CSeriesCache&) = delete;
    CSeriesCache& operator=(const CSeriesCache&) = delete;

    // Recursive; the router holds it across a find-or-add and its client.
    platform::RankedRecursiveMutex& GetLock() { return lock_; }

    // Symbols compare with case; `seasonal` matches kinds 7 and 8 only.
    CSeriesCacheEntry* Find(std::string_view symbol, int32_t interval, int32_t sessionStart,
                            int32_t sessionEnd, bool seasonal) const;
    // By the low 16 bits of key.
    CSeriesCacheEntry* FindByKey(int32_t key) const;
    CSeriesCacheEntry* FindBySeries(const CDataSeries* series) const;
    CSeriesCacheEntry* FindById(uint32_t id) const;
    bool Contains(const CSeriesCacheEntry* entry) const;
    size_t GetCount() const;
    CSeriesCacheEntry* GetAt(size_t i) const;

    CSeriesCacheEntry* Add(const std::string& symbol, int32_t interval, int32_t sessionStart,
                           int32_t sessionEnd, int32_t key, int32_t barCount);
    // Frees every entry without clients.
    void PurgeUnused();
    // Frees the entry if it has no clients, as an eviction would; false,
    // and nothing done, while it has some.
    bool Discard(CSeriesCacheEntry* entry);
    // The symbol's data is out of date: clients are asked to request it
    // again (ReloadSymbol) or to let it go (DropSymbol).
    void ReloadSymbol(std::string_view symbol);
    void DropSymbol(std::string_view symbol);
    void RemoveAll();

    // The data feed's callbacks for an entry, by its id: bar-series reasons
    // 2 to 6 and quote reasons 2 (complete) and 3 (updated). An id no longer
    // cached is ignored. Neither waits for a series held by another thread
    // (SeriesTake::kTry): the work is handed over to the interface thread,
    // which does it once the series is free (CSeriesCacheEntry::HandOver);
    // that thread delivers the bar reasons handed over with kWait.
    void OnBarSeriesEvent(uint32_t entryId, int32_t reason, SeriesTake take);
    void OnQuoteEvent(uint32_t entryId, uint32_t quote, int32_t reason);

    // Ends an entry the data feed has no history for (bar-series reason 6),
    // once, under the cache's lock, on the feed's thread (the interface
    // thread's when the series was held meanwhile): the owner fails it
    // as it fails one nobody has data for. Unset, the entry simply fails.
    using NoHistoryHandler = std::function<void(CSeriesCacheEntry&)>;
    void SetNoHistoryHandler(NoHistoryHandler handler);

private:
    using Guard = std::lock_guard<platform::RankedRecursiveMutex>;
    using Doomed = std::vector<std::unique_ptr<CSeriesCacheEntry>>;

    // Unlinks the entry at i: afterwards no callback can find it.
    std::unique_ptr<CSeriesCacheEntry> Unlink(size_t i);
    ptrdiff_t FindVictim() const;
    void MarkStale(std::string_view symbol, bool release);

    std::shared_ptr<SeriesCacheLink> link_;
    platform::RankedRecursiveMutex& lock_;
    std::vector<std::unique_ptr<CSeriesCacheEntry>> entries_;
    NoHistoryHandler noHistory_;
};

// The callbacks to create feed bar series and quotes with, with the
// entry's GetId() as the user value; they find the entry in whichever cache
// holds it.
extern "C" void SeriesCacheBarCallback(uint32_t handle, int32_t reason, uint32_t user);
extern "C" void SeriesCacheQuoteCallback(uint32_t handle, int32_t reason, uint32_t user);
