/*
 * Lets code under test ask for data series with no server behind it. GetSeries reduces a request
 * to a cache key, then either joins the entry it finds or adds one and passes it to StartFeed;
 * ReleaseSeries takes the client off again. Both hold the cache's lock for the whole lookup and
 * change. The object registers itself as the series router when built and clears that registration
 * when destroyed.
 */
#include "test_series_router.h"

#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"
#include "zeb/zeb.h"

TestSeriesRouter::TestSeriesRouter() {
    SetSeriesRouter(this);
}

TestSeriesRouter::~TestSeriesRouter() {
    SetSeriesRouter(nullptr);
}

CDataSeries* TestSeriesRouter::GetSeries(const std::string& requested, int32_t interval,
                                         int32_t sessionStart, int32_t sessionEnd, int32_t barCount,
                                         SeriesClient client, bool seasonal) {
    std::string symbol = requested;
    // Only the first _IDX is cut, so ABC_IDX and ABC with the same other settings share one cache
    // entry.
    if (const size_t at = symbol.find("_IDX"); at != std::string::npos) symbol.erase(at, 4);
    if (symbol.find_first_of("'\",\\") != std::string::npos) return nullptr;
    std::lock_guard guard(cache.GetLock());
    if (CSeriesCacheEntry* hit = cache.Find(symbol, interval, sessionStart, sessionEnd, seasonal)) {
        hit->AddClient(client);
        // A client that joins a settled entry has missed the callback that settled it, so the
        // outcome is posted to that client alone. A stale or still loading entry posts nothing
        // here.
        if (hit->IsFailed()) {
            hit->PostFailedTo(client);
        } else if (!hit->IsStale() && hit->GetSeries()->IsLoaded()) {
            hit->PostLoadedTo(client);
        }
        return hit->GetSeries();
    }
    CSeriesCacheEntry* entry =
        cache.Add(symbol, interval, sessionStart, sessionEnd, ++nextKey_, barCount);
    entry->AddClient(client);
    // The client and the kind must be in place before StartFeed, which can fail the entry at once.
    entry->GetSeries()->SetKind(seasonal ? kKindSeasonality : kKindStock);
    StartFeed(*entry);
    return entry->GetSeries();
}

void TestSeriesRouter::StartFeed(CSeriesCacheEntry& entry) {
    CDataSeries& series = *entry.GetSeries();
    if (useQuotes) {
        const uint32_t quote =
            ZEBQCreate(series.GetSymbol().c_str(), SeriesCacheQuoteCallback, entry.GetId());
        series.SetFeedQuote(quote);
        ZEBQInit(quote);
    }
    if (!useFeed) return;
    std::string interval;
    FormatInterval(series.GetInterval(), interval);
    const uint32_t bars =
        ZEBBSCreate(series.GetSymbol().c_str(), interval.c_str(), series.GetSessionStart(),
                    series.GetSessionEnd(), entry.GetRequestedBarCount(), SeriesCacheBarCallback,
                    entry.GetId());
    // A zero handle means failure. GetSeries still returns the series, so the entry's failed state
    // is what tells the outcome.
    if (!bars) {
        entry.NotifyFailed();
        return;
    }
    series.SetFeedBarSeries(bars);
}

void TestSeriesRouter::ReleaseSeries(CDataSeries* series, SeriesClient client) {
    std::lock_guard guard(cache.GetLock());
    if (CSeriesCacheEntry* entry = cache.FindBySeries(series)) entry->RemoveClient(client);
}

void TestSeriesRouter::RequestFieldValues(CDataSeries* series, int32_t firstArrayIndex,
                                          const std::vector<std::string>& names) {
    fieldRequests.push_back({series, firstArrayIndex, names});
}
