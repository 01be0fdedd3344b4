#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/ranked_mutex.h"
#include "plotmere/core/cache/pair_links.h"
#include "plotmere/core/messages/series_notices.h"

class CDataSeries;

// How a feed update takes its series under the cache's lock: a feed callback
// only when the series is free at once, handing its work over otherwise; the
// interface thread, doing the work handed over, waits for it.
enum class SeriesTake { kTry, kWait };

// One cached series with the windows that use it (its clients) and the pair
// series that use it as a leg (its dependents). Client lists, flags and
// notifications are guarded by the cache's lock, which every operation here
// takes (it is recursive, so callers that already hold it may call in); the
// feed's callbacks hold the same lock while they change the series and post.
class CSeriesCacheEntry {
public:
    struct Client {
        SeriesClient window;
        int32_t references;
    };

    CSeriesCacheEntry(platform::RankedRecursiveMutex& cacheLock, std::string symbol, int32_t interval,
                      int32_t sessionStart, int32_t sessionEnd, int32_t key, int32_t barCount);
    // Releases the series' feed handles before the series goes, and withdraws
    // the notifications still queued about it.
    ~CSeriesCacheEntry();
    CSeriesCacheEntry(const CSeriesCacheEntry&) = delete;
    CSeriesCacheEntry& operator=(const CSeriesCacheEntry&) = delete;

    // Names the entry in feed callbacks: unique in the process and never
    // reused, unlike the 16-bit request key or the entry's address.
    uint32_t GetId() const { return id_; }
    int16_t GetKey() const { return key_; }
    int32_t GetRequestedBarCount() const { return barCount_; }
    CDataSeries* GetSeries() const { return series_.get(); }
    int32_t GetClientCount() const;
    std::vector<Client> GetClients() const;
    std::vector<CSeriesCacheEntry*> GetDependents() const;
    // Monotonic milliseconds when the last client left; 0 evicts first.
    uint64_t GetReleaseTick() const;
    void SetReleaseTick(uint64_t tick);
    bool IsFailed() const;
    void SetFailed();
    bool IsStale() const;
    void SetStale();
    // A stale pair about to be built again from its definition.
    void ClearStale();
    CPairLegs* GetPairLegs() const { return pairLegs_.get(); }
    void SetPairLegs(std::unique_ptr<CPairLegs> legs);

    // A null window is ignored; a window present already counts once more.
    void AddClient(SeriesClient window);
    // An unknown window is ignored.
    void RemoveClient(SeriesClient window);
    // Counts as one more client while the router works on the entry, so that
    // an entry asked for without a window isn't evicted by the requests it
    // makes itself (a pair's legs); Unpin leaves as RemoveClient does.
    void Pin();
    void Unpin();
    void AddDependent(CSeriesCacheEntry* pair);
    void RemoveDependent(CSeriesCacheEntry* pair);
    void DropPairLegs();

    // 0x81F5 to every client (to one window for the Post*To forms).
    void NotifyLoaded();
    void NotifyReloaded();
    // Returns false when no window was there to tell.
    bool NotifyFailed();
    void NotifyRerequest();
    void NotifyRelease();
    void NotifyLastBarChanged();
    void NotifyNewBar();
    void NotifyTitleChanged();
    void PostLoadedTo(SeriesClient window) const;
    void PostFailedTo(SeriesClient window) const;

    // Live quote updates of the current bar through the series' feed quote,
    // for a loaded series. The series' lock is taken only when it is free at
    // once: while another thread holds the series (a long calculation), the
    // update is handed over and applied later from the quote as it then
    // stands, so the newest quote always reaches the bars.
    void OnQuoteIntraday();
    void OnQuoteDaily();

    // Feed work that found the series held by another thread: bit 1 << reason
    // per bar-series reason, and the quote updates (kQuoteDaily,
    // kQuoteIntraday).
    struct HandedOver {
        static constexpr uint32_t kQuoteDaily = 1;
        static constexpr uint32_t kQuoteIntraday = 2;
        uint32_t barReasons = 0;
        uint32_t quotes = 0;
    };
    // Records the work and, unless some already waits, posts the series to
    // the interface thread, whose handler (HandedOverWorkClient) does it
    // once the series is free. False, and nothing recorded, where nothing
    // delivers the post: the caller then waits for the series.
    bool HandOver(const HandedOver& work);
    // The work handed over since the last call; afterwards none waits.
    HandedOver TakeHandedOver();
    // True while work handed over waits: later feed work joins it instead of
    // running ahead of it, so bar reasons keep the order the feed gave them.
    bool HasHandedOver() const { return handedOver_.barReasons != 0 || handedOver_.quotes != 0; }
    // Does the quote updates of HandedOver::quotes, waiting for the series.
    void ApplyQuotes(uint32_t quotes);

private:
    using Guard = std::lock_guard<platform::RankedRecursiveMutex>;

    void LeaveOne();
    void MarkLoaded();
    void PostToClients(uint32_t notice) const;
    void UpdateDependents(uint32_t notice);
    void UpdateFromQuote(uint32_t kind, SeriesTake take);

    platform::RankedRecursiveMutex& cacheLock_;
    const uint32_t id_;
    int32_t clientCount_ = 0;
    uint64_t releaseTick_ = 0;
    int16_t key_;
    int32_t barCount_;
    std::vector<Client> clients_;
    std::unique_ptr<CDataSeries> series_;
    bool failed_ = false;
    bool stale_ = false;
    std::unique_ptr<CPairLegs> pairLegs_;
    std::vector<CSeriesCacheEntry*> dependents_;
    HandedOver handedOver_;
};
