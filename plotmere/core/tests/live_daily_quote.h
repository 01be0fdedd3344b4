#pragma once

#include <mutex>

#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/series/data_series.h"
#include "zeb/fake/fake_adapter.h"
#include "zeb/zeb.h"

namespace lock_testing {

// Gives a loaded daily series of the cache a live quote of the fake feed,
// as the router gives one to a server-filled daily series, its trade dated
// on the series' last day: each zebfake::UpdateQuote of the symbol then
// reaches the series on the caller's thread through the cache, which takes
// the cache's lock and then the series'.
inline void GiveLiveQuote(CSeriesCache& cache, CDataSeries& series) {
    uint32_t entry = 0;
    {
        std::lock_guard guard(cache.GetLock());
        entry = cache.FindBySeries(&series)->GetId();
    }
    series.Lock();
    const int32_t lastDay = series.GetDate(series.GetBarCount() - 1);
    series.Unlock();
    zebfake::QuoteData quote;
    quote.values = {{ZEB_QF_TRADE_TIME, lastDay + 36000},
                    {ZEB_QF_OPEN, 10},
                    {ZEB_QF_HIGH, 12},
                    {ZEB_QF_LOW, 9},
                    {ZEB_QF_LAST, 11}};
    zebfake::CompleteQuote(series.GetSymbol(), quote);
    const uint32_t handle = ZEBQCreate(series.GetSymbol().c_str(), SeriesCacheQuoteCallback, entry);
    series.SetFeedQuote(handle);
    ZEBQInit(handle);
}

}  // namespace lock_testing
