/*
 * Keeps the entries in one vector in the order they were added and searches it from the front, so
 * the first match wins. Entries are unlinked under the lock but destroyed only after the method's
 * own guard has ended. Feed events name an entry by id; its series takes the bars and answers with
 * a notice, which decides what the clients are told. Callers don't own the pointers they get, so
 * hold GetLock() from a lookup until the entry has a client or a pin.
 */
#include "plotmere/core/cache/series_cache.h"

#include <utility>

#include "plotmere/core/cache/cache_registry.h"
#include "plotmere/core/feed/feed_codes.h"
#include "plotmere/core/feed/feed_port.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"

namespace {

// Entries go last first, after the cache's lock is left, each releasing its
// feed handles before it is freed.
void FreeLastFirst(std::vector<std::unique_ptr<CSeriesCacheEntry>>& doomed) {
    while (!doomed.empty()) doomed.pop_back();
}

bool IsSeasonalKind(int32_t kind) {
    return kind == kKindSeasonality || kind == kKindSeasonalityPair;
}

}  // namespace

// lock_ refers to the mutex inside the shared link, so link_ must stay declared before it. The
// mutex then lives as long as anyone holds the link.
CSeriesCache::CSeriesCache() : link_(std::make_shared<SeriesCacheLink>()), lock_(link_->lock) {
    link_->cache = this;
    // Made here, on the interface thread, rather than by the first feed
    // callback that hands work over: the applier is a window of that thread.
    HandedOverWorkClient();
    RegisterSeriesCache(link_);
}

CSeriesCache::~CSeriesCache() {
    UnregisterSeriesCache(link_.get());
    {
        // Waits for a pass that holds the lock to end; whoever takes it later through the link
        // reads null.
        Guard guard(lock_);
        link_->cache = nullptr;
    }
    RemoveAll();
}

CSeriesCacheEntry* CSeriesCache::Find(std::string_view symbol, int32_t interval,
                                      int32_t sessionStart, int32_t sessionEnd,
                                      bool seasonal) const {
    Guard guard(lock_);
    for (const auto& entry : entries_) {
        const CDataSeries& s = *entry->GetSeries();
        if (s.GetSymbol() == symbol && s.GetInterval() == interval &&
            s.GetSessionStart() == sessionStart && s.GetSessionEnd() == sessionEnd &&
            IsSeasonalKind(s.GetKind()) == seasonal) {
            return entry.get();
        }
    }
    return nullptr;
}

CSeriesCacheEntry* CSeriesCache::FindByKey(int32_t key) const {
    Guard guard(lock_);
    // Entries store their key cut to int16_t too, so 70000 is looked up as 4464, and keys that
    // differ only in their high bits find the same entry.
    const auto wanted = static_cast<int16_t>(key & 0xFFFF);
    for (const auto& entry : entries_) {
        if (entry->GetKey() == wanted) return entry.get();
    }
    return nullptr;
}

CSeriesCacheEntry* CSeriesCache::FindBySeries(const CDataSeries* series) const {
    Guard guard(lock_);
    for (const auto& entry : entries_) {
        if (entry->GetSeries() == series) return entry.get();
    }
    return nullptr;
}

CSeriesCacheEntry* CSeriesCache::FindById(uint32_t id) const {
    Guard guard(lock_);
    for (const auto& entry : entries_) {
        if (entry->GetId() == id) return entry.get();
    }
    return nullptr;
}

bool CSeriesCache::Contains(const CSeriesCacheEntry* entry) const {
    Guard guard(lock_);
    for (const auto& e : entries_) {
        if (e.get() == entry) return true;
    }
    return false;
}

size_t CSeriesCache::GetCount() const {
    Guard guard(lock_);
    return entries_.size();
}

CSeriesCacheEntry* CSeriesCache::GetAt(size_t i) const {
    Guard guard(lock_);
    return i < entries_.size() ? entries_[i].get() : nullptr;
}

// Ticks are 64-bit monotonic milliseconds, so the oldest release is the
// smallest value for as long as the program runs.
ptrdiff_t CSeriesCache::FindVictim() const {
    ptrdiff_t victim = -1;
    uint64_t oldest = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const CSeriesCacheEntry& e = *entries_[i];
        if (e.GetClientCount() != 0) continue;
        // A tie keeps the entry added first: idle ticks 500, 300, 300 choose index 1. Tick 0,
        // which new entries and those with dropped legs carry, goes ahead of later ones.
        if (victim >= 0 && e.GetReleaseTick() >= oldest) continue;
        victim = static_cast<ptrdiff_t>(i);
        oldest = e.GetReleaseTick();
    }
    return victim;
}

// The caller holds the lock. Pair legs are detached here, while it is held, and not left to the
// destructor, which runs after the guard ends.
std::unique_ptr<CSeriesCacheEntry> CSeriesCache::Unlink(size_t i) {
    std::unique_ptr<CSeriesCacheEntry> entry = std::move(entries_[i]);
    entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(i));
    entry->DropPairLegs();
    return entry;
}

// Doesn't look for an existing match, so try Find first under the same lock. The new entry has no
// clients and tick 0, which puts it among the first to be evicted until it gets a client or a pin.
CSeriesCacheEntry* CSeriesCache::Add(const std::string& symbol, int32_t interval,
                                     int32_t sessionStart, int32_t sessionEnd, int32_t key,
                                     int32_t barCount) {
    Doomed doomed;
    CSeriesCacheEntry* added = nullptr;
    {
        Guard guard(lock_);
        // Makes room before adding, or the new idle entry could itself be chosen. At most one
        // entry goes: with 100 cached and none idle the count becomes 101.
        if (entries_.size() >= kCapacity) {
            const ptrdiff_t victim = FindVictim();
            if (victim >= 0) doomed.push_back(Unlink(static_cast<size_t>(victim)));
        }
        entries_.push_back(std::make_unique<CSeriesCacheEntry>(
            lock_, symbol, interval, sessionStart, sessionEnd, key, barCount));
        added = entries_.back().get();
    }
    FreeLastFirst(doomed);
    return added;
}

void CSeriesCache::PurgeUnused() {
    Doomed doomed;
    {
        Guard guard(lock_);
        // Runs from the back because erasing shifts only entries already visited. Inserting at the
        // front of doomed keeps the cache's order for FreeLastFirst.
        for (size_t i = entries_.size(); i-- > 0;) {
            if (entries_[i]->GetClientCount() == 0) doomed.insert(doomed.begin(), Unlink(i));
        }
    }
    FreeLastFirst(doomed);
}

bool CSeriesCache::Discard(CSeriesCacheEntry* entry) {
    Doomed doomed;
    {
        Guard guard(lock_);
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].get() != entry) continue;
            if (entry->GetClientCount() != 0) return false;
            doomed.push_back(Unlink(i));
            break;
        }
    }
    // Must be read before FreeLastFirst empties the list.
    const bool discarded = !doomed.empty();
    FreeLastFirst(doomed);
    return discarded;
}

void CSeriesCache::MarkStale(std::string_view symbol, bool release) {
    Guard guard(lock_);
    for (const auto& entry : entries_) {
        if (entry->GetSeries()->GetSymbol() != symbol) continue;
        entry->SetStale();
        // An idle entry has nobody to tell. One held only by pins or pairs takes a branch below,
        // which posts to no window; LeaveOne drops its legs later.
        if (entry->GetClientCount() == 0) {
            entry->DropPairLegs();
        } else if (release) {
            entry->NotifyRelease();
        } else {
            entry->NotifyRerequest();
        }
    }
}

void CSeriesCache::ReloadSymbol(std::string_view symbol) {
    MarkStale(symbol, false);
}

void CSeriesCache::DropSymbol(std::string_view symbol) {
    MarkStale(symbol, true);
}

void CSeriesCache::RemoveAll() {
    Doomed doomed;
    {
        Guard guard(lock_);
        // Takes entries with clients too, and sends no notice. clear() follows because a
        // moved-from vector's contents are unspecified.
        doomed = std::move(entries_);
        entries_.clear();
    }
    FreeLastFirst(doomed);
}

void CSeriesCache::OnBarSeriesEvent(uint32_t entryId, int32_t reason, SeriesTake take) {
    if (reason < feed::kReasonTitle || reason > feed::kReasonNoHistory) return;
    Guard guard(lock_);
    CSeriesCacheEntry* entry = FindById(entryId);
    if (!entry) return;
    CDataSeries& series = *entry->GetSeries();
    CDataSeries::FeedNotice notice = CDataSeries::kNoticeNone;
    // A kTry event joins work already waiting even if the series is free by now, so it can't
    // overtake it. If HandOver returns false, the call waits for the series after all. Reason 3 is
    // recorded as bit value 8, and a repeat before it is applied merges into that bit.
    if (take == SeriesTake::kWait || entry->HasHandedOver() ||
        !series.TryTakeFeedBars(reason, notice)) {
        if (take == SeriesTake::kTry && entry->HandOver({.barReasons = 1u << reason})) return;
        notice = series.TakeFeedBars(reason);
    }
    switch (notice) {
        case CDataSeries::kNoticeLoaded:
            entry->NotifyLoaded();
            break;
        case CDataSeries::kNoticeLastBarChanged:
            entry->NotifyLastBarChanged();
            break;
        case CDataSeries::kNoticeNewBar:
            entry->NotifyNewBar();
            break;
        case CDataSeries::kNoticeTitleChanged:
            entry->NotifyTitleChanged();
            break;
        case CDataSeries::kNoticeFailed:
            if (entry->IsFailed()) break;
            if (noHistory_) {
                noHistory_(*entry);
            } else {
                entry->NotifyFailed();
            }
            break;
        default:
            break;
    }
}

void CSeriesCache::SetNoHistoryHandler(NoHistoryHandler handler) {
    Guard guard(lock_);
    noHistory_ = std::move(handler);
}

void CSeriesCache::OnQuoteEvent(uint32_t entryId, uint32_t quote, int32_t reason) {
    Guard guard(lock_);
    CSeriesCacheEntry* entry = FindById(entryId);
    // A late event from a quote the series no longer uses is ignored.
    if (!entry || entry->GetSeries()->GetFeedQuote() != quote) return;
    if (reason == feed::kReasonComplete) {
        entry->OnQuoteDaily();
    } else if (reason == feed::kReasonUpdated &&
               GetFeedPort().QuoteFieldChanged(quote, feed::kFieldLastTrade)) {
        entry->OnQuoteIntraday();
    }
}
