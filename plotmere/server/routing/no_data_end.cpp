/*
 * Fails the entry first, so a series of the second daily interval fails too, but only other
 * intervals with clients get an atom of their symbol.
 */
#include "plotmere/server/routing/no_data_end.h"

#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"

platform::ui::Atom FailForNoData(CSeriesCacheEntry& entry) {
    if (!entry.NotifyFailed()) return platform::ui::kNoAtom;
    const CDataSeries& series = *entry.GetSeries();
    if (series.GetInterval() == kIntervalDaily2) return platform::ui::kNoAtom;
    return platform::ui::GlobalAddAtom(series.GetSymbol());
}
