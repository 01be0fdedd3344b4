#include <mutex>
#include <string>
#include <vector>

#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/pairs/pair_updates.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/feed_services.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/core/sessions/session_list.h"
#include "plotmere/feed/bar_series.h"
#include "plotmere/feed/quote.h"
#include "plotmere/server/classify_symbol.h"
#include "plotmere/server/routing/entry_locks.h"
#include "plotmere/server/routing/no_data_end.h"
#include "plotmere/server/routing/routed_kinds.h"
#include "plotmere/server/routing/series_request_lines.h"
#include "plotmere/server/routing/series_routing.h"
#include "plotmere/server/routing/symbol_text.h"
#include "plotmere/server/sectors/sector_group_table.h"

// The router runs on the interface thread and holds the cache's lock for a
// whole request, so an entry it works on can't go meanwhile; the feed's
// callbacks find entries by id under the same lock.

namespace {

bool FeedOffers(uint32_t service) {
    return (GetFeedServices() & service) != 0;
}

int32_t RoutedKeyOf(const CSeriesCacheEntry& entry) {
    return static_cast<uint16_t>(entry.GetKey());
}

// A close-only request makes a close-only series (a pair: a close-only pair).
int32_t KindOf(std::string_view symbol, bool closeOnly) {
    const int32_t kind = ClassifySymbol(symbol);
    if (!closeOnly) return kind;
    return kind == kKindPair ? kKindSeasonalityPair : kKindSeasonality;
}

}  // namespace

CDataSeries* CSeriesRouting::GetSeries(const std::string& symbol, int32_t interval,
                                       int32_t sessionStart, int32_t sessionEnd, int32_t barCount,
                                       platform::ui::WindowHandle client, bool seasonal) {
    SeriesRequest request{
        WithoutIndexMarks(symbol), interval, sessionStart, sessionEnd, barCount, client, seasonal};
    if (IsDailyOrLonger(interval))
        FindSessionTimes(request.symbol, &request.sessionStart, &request.sessionEnd);
    CSeriesCacheEntry* entry = RouteRequest(request);
    return entry != nullptr ? entry->GetSeries() : nullptr;
}

CSeriesCacheEntry* CSeriesRouting::RouteRequest(const SeriesRequest& asked) {
    SeriesRequest request = asked;
    request.symbol = WithoutIndexMarks(asked.symbol);
    if (request.symbol.empty() || IsRefusedSymbol(request.symbol)) return nullptr;
    std::lock_guard guard(m_cache.GetLock());
    CSeriesCacheEntry* entry = m_cache.Find(request.symbol, request.interval, request.sessionStart,
                                            request.sessionEnd, request.closeOnly);
    // A failure everyone let go of is asked for afresh: the servers may know
    // the symbol by now, and otherwise the asker learns why it fails.
    if (entry != nullptr && entry->IsFailed() && m_cache.Discard(entry)) entry = nullptr;
    if (entry == nullptr) return StartEntry(request);
    entry->AddClient(request.client);
    if (entry->IsFailed()) {
        entry->PostFailedTo(request.client);
    } else if (entry->IsStale() && IsPairKind(entry->GetSeries()->GetKind())) {
        RebuildPair(*entry);
    } else if (entry->GetSeries()->IsLoaded()) {
        entry->PostLoadedTo(request.client);
    }
    return entry;
}

CSeriesCacheEntry* CSeriesRouting::StartEntry(const SeriesRequest& request) {
    const int32_t key = m_keys.Next([this](int32_t k) { return m_cache.FindByKey(k) != nullptr; });
    if (key == 0) return nullptr;
    CSeriesCacheEntry* entry = m_cache.Add(request.symbol, request.interval, request.sessionStart,
                                           request.sessionEnd, key, request.barCount);
    entry->AddClient(request.client);
    CDataSeries& series = *entry->GetSeries();
    series.SetKind(KindOf(request.symbol, request.closeOnly));
    const bool daily = IsDailyOrLonger(request.interval);
    switch (ClassifySymbol(request.symbol)) {
        case kKindIndex:
            if (std::string name; m_host.LookupIndexName(request.symbol, &name))
                series.SetName(name);
            if (!daily) {
                if (!FeedOffers(feed::kServiceBars)) {
                    entry->NotifyFailed();
                } else {
                    CreateBarSeries(*entry);
                }
                break;
            }
            QueueSeriesLines(*entry);
            if (!request.closeOnly) CreateQuote(*entry);
            break;
        case kKindFuture:
        case kKindFutureIndex:
            if (FeedOffers(feed::kServiceBars | feed::kServiceHistoryBars)) {
                CreateBarSeries(*entry);
            } else {
                entry->NotifyFailed();
            }
            break;
        case kKindPair:
            StartPair(*entry);
            break;
        case kKindSectorIndex: {
            const SectorRecord* sector = m_sectors.FindSectorByCode(request.symbol);
            if (sector == nullptr || !daily) {
                entry->NotifyFailed();
                break;
            }
            series.SetName(sector->name);
            series.SetSectorName(sector->name);
            series.SetSectorNumber(sector->id);
            QueueSeriesLines(*entry);
            break;
        }
        case kKindGroupIndex: {
            const GroupRecord* group = m_sectors.FindGroupByCode(request.symbol);
            if (group == nullptr || !daily) {
                entry->NotifyFailed();
                break;
            }
            series.SetName(group->name);
            series.SetGroupName(group->name);
            series.SetGroupNumber(group->id);
            series.SetSectorNumber(group->sectorId);
            if (const SectorRecord* sector = m_sectors.FindSector(group->sectorId))
                series.SetSectorName(sector->name);
            QueueSeriesLines(*entry);
            break;
        }
        default:  // stocks and funds
            QueueSeriesLines(*entry);
            if (request.closeOnly) break;
            if (!daily) {
                if (FeedOffers(feed::kServiceBars)) CreateBarSeries(*entry);
            } else if (request.interval != kIntervalDaily2) {
                CreateQuote(*entry);
            }
            break;
    }
    return entry;
}

// An index is named by the "Indexes" folder. A series started before the
// folder was in (the workspace reopened at start-up, or after a reconnect,
// asks for its charts before the lists arrive) has only its symbol for a
// name; it takes the folder's now, and a loaded one tells its charts.
void CSeriesRouting::OnIndexListsLoaded() {
    std::vector<uint32_t> indexes;
    {
        std::lock_guard guard(m_cache.GetLock());
        for (size_t i = 0; i < m_cache.GetCount(); ++i) {
            const CSeriesCacheEntry& entry = *m_cache.GetAt(i);
            if (ClassifySymbol(entry.GetSeries()->GetSymbol()) == kKindIndex)
                indexes.push_back(entry.GetId());
        }
    }
    for (const uint32_t id : indexes) {
        WithEntryLocked(
            m_cache, [&] { return m_cache.FindById(id); },
            [&](CSeriesCacheEntry& entry) {
                CDataSeries& series = *entry.GetSeries();
                std::string name;
                if (!m_host.LookupIndexName(series.GetSymbol(), &name) || name == series.GetName())
                    return;
                series.SetName(std::move(name));
                if (series.IsLoaded()) entry.NotifyTitleChanged();
            });
    }
}

void CSeriesRouting::QueueSeriesLines(CSeriesCacheEntry& entry) {
    for (const std::string& payload :
         SeriesRequestPayloads(*entry.GetSeries(), RoutedKeyOf(entry), entry.GetRequestedBarCount()))
        m_host.QueueDataLine(entry.GetId(), payload);
}

void CSeriesRouting::CreateQuote(CSeriesCacheEntry& entry) {
    if (!FeedOffers(feed::kServiceQuotes)) return;
    CDataSeries& series = *entry.GetSeries();
    feed::Quote quote =
        feed::Quote::Create(series.GetSymbol(), SeriesCacheQuoteCallback, entry.GetId());
    if (!quote) return;
    // Named to the series before the init, whose callback may come at once
    // for a quote that is complete already; the series releases it.
    series.SetFeedQuote(quote.Id());
    quote.Init();
    quote.Release();
}

bool CSeriesRouting::StartFeedBars(CSeriesCacheEntry& entry) {
    std::lock_guard guard(m_cache.GetLock());
    CDataSeries& series = *entry.GetSeries();
    std::string interval;
    FormatInterval(series.GetInterval(), interval);
    feed::BarSeries bars = feed::BarSeries::Create(
        series.GetSymbol(), interval, series.GetSessionStart(), series.GetSessionEnd(),
        entry.GetRequestedBarCount(), SeriesCacheBarCallback, entry.GetId());
    if (!bars) return false;
    // The series releases it from now on.
    series.SetFeedBarSeries(bars.Release());
    return true;
}

bool CSeriesRouting::CreateBarSeries(CSeriesCacheEntry& entry) {
    if (StartFeedBars(entry)) return true;
    entry.NotifyFailed();
    return false;
}

// The own server had no data for it: without the feed's bars there are none.
bool CSeriesRouting::CreateBarSeriesForEntry(uint32_t entryId) {
    std::lock_guard guard(m_cache.GetLock());
    CSeriesCacheEntry* entry = m_cache.FindById(entryId);
    if (entry == nullptr || entry->GetSeries()->GetFeedBarSeries() != 0 ||
        entry->GetSeries()->IsLoaded())
        return false;
    if (StartFeedBars(*entry)) return true;
    m_host.PostSymbolNotFound(FailForNoData(*entry));
    return false;
}

void CSeriesRouting::StartPair(CSeriesCacheEntry& pair) {
    CDataSeries& series = *pair.GetSeries();
    const CPairSeries* definition = m_host.FindPair(series.GetSymbol());
    if (definition == nullptr || definition->longLegs.empty() || definition->shortLegs.empty()) {
        pair.NotifyFailed();
        return;
    }
    const bool closeOnly = series.GetKind() == kKindSeasonalityPair;
    // Each leg keeps the pair as a dependent from the moment it is routed,
    // and the pair counts as used meanwhile: routing a leg may evict an
    // unused entry, and none of these may be the one.
    std::vector<CSeriesCacheEntry*> routed;
    pair.Pin();
    const auto routeLeg = [&](const std::string& symbol) -> CSeriesCacheEntry* {
        // A leg that is a pair could name its own pair; legs are plain symbols.
        if (!symbol.empty() && symbol.front() == '#') return nullptr;
        CSeriesCacheEntry* leg = RouteRequest(
            {symbol, series.GetInterval(), series.GetSessionStart(), series.GetSessionEnd(),
             pair.GetRequestedBarCount(), platform::ui::kNoWindow, closeOnly});
        if (leg != nullptr) {
            leg->AddDependent(&pair);
            routed.push_back(leg);
        }
        return leg;
    };
    const bool attached = AttachPairLegs(pair, *definition, routeLeg);
    if (!attached) {
        for (CSeriesCacheEntry* leg : routed) leg->RemoveDependent(&pair);
    }
    pair.Unpin();
    if (!attached || pair.IsFailed()) pair.NotifyFailed();
}

// The pair's definition changed (NotifySymbolUpdated): the pair is computed
// again, from the legs the definition names now.
void CSeriesRouting::RebuildPair(CSeriesCacheEntry& pair) {
    pair.DropPairLegs();
    CDataSeries& series = *pair.GetSeries();
    series.Lock();
    series.ClearBars();
    series.Unlock();
    pair.ClearStale();
    StartPair(pair);
}

void CSeriesRouting::ReleaseSeries(CDataSeries* series, platform::ui::WindowHandle client) {
    std::lock_guard guard(m_cache.GetLock());
    if (CSeriesCacheEntry* entry = m_cache.FindBySeries(series)) entry->RemoveClient(client);
}

void CSeriesRouting::ResubmitRequests() {
    std::lock_guard guard(m_cache.GetLock());
    const uint64_t generation = m_host.ForgetLinesOfEarlierConnections();
    for (size_t i = 0; i < m_cache.GetCount(); ++i) {
        CSeriesCacheEntry& entry = *m_cache.GetAt(i);
        CDataSeries& series = *entry.GetSeries();
        if (entry.IsFailed() || IsPairKind(series.GetKind())) continue;
        if (series.IsLoaded()) {
            entry.NotifyLoaded();
            continue;
        }
        const std::vector<std::string> payloads =
            SeriesRequestPayloads(series, RoutedKeyOf(entry), entry.GetRequestedBarCount());
        if (payloads.empty()) continue;
        // Lines still waiting go again with the rest, once; bars of an
        // answer the lost connection cut short are not kept.
        if (!m_host.WithdrawUnsentLines(entry.GetId(), generation)) continue;
        if (series.GetFeedBarSeries() == 0) {
            series.Lock();
            series.ClearBars();
            series.Unlock();
        }
        for (const std::string& payload : payloads) m_host.QueueDataLine(entry.GetId(), payload);
    }
}
