/*
 * Adds windows, pins and dependent pairs into one client count. When that falls to zero, the entry
 * is stamped with the release time or, if failed or stale, loses its pair legs and is put first in
 * line for eviction. Bar changes reach the dependents first, through the update hook, and then the
 * client windows as queued notices. Feed work that finds the series busy is gathered as bits until
 * TakeHandedOver collects it.
 */
#include "plotmere/core/cache/series_cache_entry.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/base/monotonic_clock.h"
#include "plotmere/core/cache/bar_feed_gate.h"
#include "plotmere/core/cache/cache_registry.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"

namespace {

// Starts at 1 and serves every cache in the process; atomic because each cache has its own lock.
std::atomic<uint32_t> g_nextId{1};

}  // namespace

CSeriesCacheEntry::CSeriesCacheEntry(platform::RankedRecursiveMutex& cacheLock, std::string symbol,
                                     int32_t interval, int32_t sessionStart, int32_t sessionEnd,
                                     int32_t key, int32_t barCount)
    : cacheLock_(cacheLock),
      id_(g_nextId++),
      key_(static_cast<int16_t>(key)),
      barCount_(barCount),
      series_(
          std::make_unique<CDataSeries>(std::move(symbol), interval, sessionStart, sessionEnd)) {}

CSeriesCacheEntry::~CSeriesCacheEntry() {
    const uint32_t bars = series_->GetFeedBarSeries();
    series_->SetFeedBarSeries(0);
    ReleaseBarSeriesHandle(bars);
    series_->ReleaseFeedHandles();
    // Queued notices carry the series pointer, so they are discarded last, after the feed handles
    // are released and while series_ still exists.
    GetSeriesNotices().Discard(series_.get());
}

// Includes pins and dependents: two windows, one pin and one pair give 4. A window added three
// times still counts once.
int32_t CSeriesCacheEntry::GetClientCount() const {
    Guard guard(cacheLock_);
    return clientCount_;
}

std::vector<CSeriesCacheEntry::Client> CSeriesCacheEntry::GetClients() const {
    Guard guard(cacheLock_);
    return clients_;
}

// Returns a copy, so UpdateDependents can keep looping even if a hook changes the list.
std::vector<CSeriesCacheEntry*> CSeriesCacheEntry::GetDependents() const {
    Guard guard(cacheLock_);
    return dependents_;
}

uint64_t CSeriesCacheEntry::GetReleaseTick() const {
    Guard guard(cacheLock_);
    return releaseTick_;
}

void CSeriesCacheEntry::SetReleaseTick(uint64_t tick) {
    Guard guard(cacheLock_);
    releaseTick_ = tick;
}

bool CSeriesCacheEntry::IsFailed() const {
    Guard guard(cacheLock_);
    return failed_;
}

void CSeriesCacheEntry::SetFailed() {
    Guard guard(cacheLock_);
    failed_ = true;
}

bool CSeriesCacheEntry::IsStale() const {
    Guard guard(cacheLock_);
    return stale_;
}

void CSeriesCacheEntry::SetStale() {
    Guard guard(cacheLock_);
    stale_ = true;
}

void CSeriesCacheEntry::ClearStale() {
    Guard guard(cacheLock_);
    stale_ = false;
}

void CSeriesCacheEntry::SetPairLegs(std::unique_ptr<CPairLegs> legs) {
    Guard guard(cacheLock_);
    pairLegs_ = std::move(legs);
}

void CSeriesCacheEntry::AddClient(SeriesClient window) {
    if (window == kNoSeriesClient) return;
    Guard guard(cacheLock_);
    const auto it = std::find_if(clients_.begin(), clients_.end(),
                                 [&](const Client& c) { return c.window == window; });
    if (it != clients_.end()) {
        ++it->references;
        return;
    }
    clients_.push_back({window, 1});
    ++clientCount_;
}

// The client list is guarded by the cache's lock rather than the series'
// lock: the feed's callbacks take the cache's lock before the series', so
// taking the series' lock here, under the cache's, would reverse that order.
void CSeriesCacheEntry::RemoveClient(SeriesClient window) {
    Guard guard(cacheLock_);
    const auto it = std::find_if(clients_.begin(), clients_.end(),
                                 [&](const Client& c) { return c.window == window; });
    if (it == clients_.end()) return;
    // A window leaves only after as many removals as it had adds.
    if (--it->references > 0) return;
    clients_.erase(it);
    LeaveOne();
}

// A pin is not in clients_, so it receives no notices. Each needs exactly one Unpin, since
// LeaveOne doesn't check whose count it takes away.
void CSeriesCacheEntry::Pin() {
    Guard guard(cacheLock_);
    ++clientCount_;
}

void CSeriesCacheEntry::Unpin() {
    Guard guard(cacheLock_);
    LeaveOne();
}

void CSeriesCacheEntry::AddDependent(CSeriesCacheEntry* pair) {
    if (!pair) return;
    Guard guard(cacheLock_);
    // A pair is counted once however often it is added, so a single RemoveDependent takes it off.
    if (std::find(dependents_.begin(), dependents_.end(), pair) != dependents_.end()) return;
    dependents_.push_back(pair);
    ++clientCount_;
}

void CSeriesCacheEntry::RemoveDependent(CSeriesCacheEntry* pair) {
    Guard guard(cacheLock_);
    const auto it = std::find(dependents_.begin(), dependents_.end(), pair);
    if (it == dependents_.end()) return;
    dependents_.erase(it);
    LeaveOne();
}

void CSeriesCacheEntry::LeaveOne() {
    if (--clientCount_ > 0) return;
    // DropPairLegs sets the tick of a failed or stale entry to 0, which evicts it ahead of those
    // stamped below. A healthy pair keeps its legs while idle, ready to be used again.
    if (failed_ || stale_) {
        DropPairLegs();
        return;
    }
    releaseTick_ = platform::MonotonicMilliseconds();
}

void CSeriesCacheEntry::DropPairLegs() {
    Guard guard(cacheLock_);
    // Zeroed even when there are no legs, because LeaveOne and MarkStale rely on this to have the
    // entry evicted early.
    releaseTick_ = 0;
    if (!pairLegs_) return;
    pairLegs_->Detach(*this);
    pairLegs_.reset();
}

void CSeriesCacheEntry::PostToClients(uint32_t notice) const {
    Guard guard(cacheLock_);
    for (const Client& client : clients_)
        GetSeriesNotices().Post(client.window, notice, series_.get());
}

void CSeriesCacheEntry::UpdateDependents(uint32_t notice) {
    const PairUpdateHook hook = GetPairUpdateHook();
    if (!hook) return;
    for (CSeriesCacheEntry* pair : GetDependents()) hook(*pair, *this, notice);
}

bool CSeriesCacheEntry::HandOver(const HandedOver& work) {
    const SeriesClient applier = HandedOverWorkClient();
    if (applier == kNoSeriesClient) return false;
    Guard guard(cacheLock_);
    // Read before the bits are added, or the first work would look as if it had been posted
    // already. Reason 3 sets 8 and posts; reason 4 then makes it 24 without a second post.
    const bool posted = HasHandedOver();
    handedOver_.barReasons |= work.barReasons;
    handedOver_.quotes |= work.quotes;
    // The applier needs only the series; the notice code is not read.
    if (!posted) GetSeriesNotices().Post(applier, 0, series_.get());
    return true;
}

CSeriesCacheEntry::HandedOver CSeriesCacheEntry::TakeHandedOver() {
    Guard guard(cacheLock_);
    // Taken and cleared in one step under the lock, so work that arrives afterwards posts again.
    return std::exchange(handedOver_, HandedOver{});
}

void CSeriesCacheEntry::PostLoadedTo(SeriesClient window) const {
    GetSeriesNotices().Post(window, kSeriesLoaded, series_.get());
}

void CSeriesCacheEntry::PostFailedTo(SeriesClient window) const {
    GetSeriesNotices().Post(window, kSeriesFailed, series_.get());
}

// A feed-filled series is marked by the feed's callback under its lock
// already; taking that lock again here would add the cache-then-feed order
// that the feed's own callbacks reverse.
void CSeriesCacheEntry::MarkLoaded() {
    if (series_->IsLoaded()) return;
    series_->Lock();
    series_->SetLoaded(true);
    series_->Unlock();
}

void CSeriesCacheEntry::NotifyLoaded() {
    Guard guard(cacheLock_);
    MarkLoaded();
    // Runs before the windows are told, so the hook has already been called for each pair when
    // they react.
    UpdateDependents(kSeriesLoaded);
    PostToClients(kSeriesLoaded);
}

// Unlike NotifyLoaded, this doesn't call the update hook for the dependents.
void CSeriesCacheEntry::NotifyReloaded() {
    Guard guard(cacheLock_);
    MarkLoaded();
    PostToClients(kSeriesReloaded);
}

bool CSeriesCacheEntry::NotifyFailed() {
    Guard guard(cacheLock_);
    failed_ = true;
    // A pair over a failed leg can't be computed; its own clients learn of
    // that when they ask for it again.
    for (CSeriesCacheEntry* pair : dependents_) {
        // Only pairs that still hold legs are marked, and the failure goes no further than these
        // direct dependents.
        if (pair->GetPairLegs()) pair->SetFailed();
    }
    PostToClients(kSeriesFailed);
    // Pins and dependents don't count here, so this can be false while GetClientCount() is above
    // zero.
    return !clients_.empty();
}

void CSeriesCacheEntry::NotifyRerequest() {
    PostToClients(kSeriesRerequest);
}

void CSeriesCacheEntry::NotifyRelease() {
    PostToClients(kSeriesRelease);
}

void CSeriesCacheEntry::NotifyLastBarChanged() {
    Guard guard(cacheLock_);
    UpdateDependents(kSeriesLastBarChanged);
    PostToClients(kSeriesLastBarChanged);
}

void CSeriesCacheEntry::NotifyNewBar() {
    Guard guard(cacheLock_);
    UpdateDependents(kSeriesNewBar);
    PostToClients(kSeriesNewBar);
}

void CSeriesCacheEntry::NotifyTitleChanged() {
    PostToClients(kSeriesTitleChanged);
}
