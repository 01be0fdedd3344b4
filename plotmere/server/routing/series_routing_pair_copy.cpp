#include <cstdint>
#include <mutex>
#include <vector>

#include "plotmere/core/cache/pair_links.h"
#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/server/routing/entry_locks.h"
#include "plotmere/server/routing/series_routing.h"

// The copy of a chart's pair that "Calculate Pair" works on. The pair's
// record is read under the cache's lock; each leg's close afterwards under
// that leg's own locks in the feed's order (its bar series, the cache, the
// series), since locking a feed-filled leg under the cache's lock alone
// would reverse that order.

namespace {

// Each leg's symbol and weight, and the id its entry is found by again.
void CopyLegs(const std::vector<CPairLegs::Leg>& legs, std::vector<CPairLeg>& definition,
              std::vector<uint32_t>& entryIds) {
    for (const CPairLegs::Leg& leg : legs) {
        const CDataSeries* series = leg.entry != nullptr ? leg.entry->GetSeries() : nullptr;
        definition.push_back({series != nullptr ? series->GetSymbol() : std::string(), leg.weight});
        entryIds.push_back(leg.entry != nullptr ? leg.entry->GetId() : 0);
    }
}

// kNoValue for a leg without bars, or one no longer cached.
std::vector<double> LastCloses(CSeriesCache& cache, const std::vector<uint32_t>& entryIds) {
    std::vector<double> closes;
    for (const uint32_t id : entryIds) {
        double close = kNoValue;
        WithEntryLocked(
            cache, [&] { return cache.FindById(id); },
            [&](CSeriesCacheEntry& entry) {
                const CDataSeries& series = *entry.GetSeries();
                const int32_t count = series.GetBarCount();
                if (count > 0) close = series.GetValue(CDataSeries::kClose, count - 1);
            });
        closes.push_back(close);
    }
    return closes;
}

}  // namespace

std::optional<PairToCalculate> CSeriesRouting::CopyPair(const CDataSeries* series) {
    PairToCalculate copy;
    std::vector<uint32_t> longIds;
    std::vector<uint32_t> shortIds;
    {
        std::lock_guard guard(m_cache.GetLock());
        const CSeriesCacheEntry* entry = m_cache.FindBySeries(series);
        const CPairLegs* legs = entry != nullptr ? entry->GetPairLegs() : nullptr;
        if (legs == nullptr) return std::nullopt;
        copy.pair.name = legs->GetName();
        copy.pair.group = legs->GetGroup();
        copy.pair.longMultiplier = legs->GetLongMultiplier();
        copy.pair.shortMultiplier = legs->GetShortMultiplier();
        CopyLegs(legs->GetLongLegs(), copy.pair.longLegs, longIds);
        CopyLegs(legs->GetShortLegs(), copy.pair.shortLegs, shortIds);
    }
    copy.longCloses = LastCloses(m_cache, longIds);
    copy.shortCloses = LastCloses(m_cache, shortIds);
    return copy;
}
