#include "plotmere/core/pairs/pair_updates.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "plotmere/core/cache/pair_links.h"
#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/messages/series_notices.h"
#include "plotmere/core/pairs/pair_series.h"
#include "plotmere/core/pairs/pair_value.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"

namespace {

// Pair entries by their series, for the posted changes, which name the series
// so that an entry freed meanwhile withdraws them. A pair has at most one
// computation and one update waiting: a leg that ticks faster than the
// interface thread keeps up adds nothing to the queue.
class PairRegistry {
public:
    void Add(const CDataSeries* series, CSeriesCacheEntry* pair) {
        std::lock_guard guard(mutex_);
        pairs_[series] = {pair, false, false};
    }
    void Remove(const CDataSeries* series) {
        std::lock_guard guard(mutex_);
        pairs_.erase(series);
    }
    // True when nothing of this kind waits yet, so it must be posted.
    bool MarkWaiting(const CDataSeries* series, bool compute) {
        std::lock_guard guard(mutex_);
        const auto it = pairs_.find(series);
        if (it == pairs_.end()) return false;
        bool& waiting = compute ? it->second.computeWaiting : it->second.updateWaiting;
        return !std::exchange(waiting, true);
    }
    CSeriesCacheEntry* TakeWaiting(const CDataSeries* series, bool compute) {
        std::lock_guard guard(mutex_);
        const auto it = pairs_.find(series);
        if (it == pairs_.end()) return nullptr;
        (compute ? it->second.computeWaiting : it->second.updateWaiting) = false;
        return it->second.pair;
    }

private:
    struct Record {
        CSeriesCacheEntry* pair;
        bool computeWaiting;
        bool updateWaiting;
    };
    std::mutex mutex_;
    std::map<const CDataSeries*, Record> pairs_;
};

PairRegistry& Registry() {
    static PairRegistry registry;
    return registry;
}

// The legs of a pair the updater knows, for as long as the entry holds them.
class RegisteredLegs final : public CPairLegs {
public:
    RegisteredLegs(CSeriesCacheEntry& pair, const CPairSeries& definition,
                   std::vector<Leg> longLegs, std::vector<Leg> shortLegs)
        : CPairLegs(definition.name, definition.group, std::move(longLegs),
                    definition.longMultiplier, std::move(shortLegs), definition.shortMultiplier),
          series_(pair.GetSeries()) {
        Registry().Add(series_, &pair);
    }
    ~RegisteredLegs() override { Registry().Remove(series_); }

private:
    const CDataSeries* series_;
};

// Computes or updates a pair whose change was posted, on the interface thread.
void OnPairNotice(uint32_t notice, const CDataSeries* series) {
    const bool compute = notice == kSeriesLoaded;
    CSeriesCacheEntry* pair = Registry().TakeWaiting(series, compute);
    if (!pair) return;
    if (compute) {
        ComputePairSeries(*pair);
    } else {
        UpdatePairSeries(*pair);
    }
}

SeriesClient Updater() {
    static const SeriesClient updater = GetSeriesNotices().AddClient(&OnPairNotice);
    return updater;
}

void Post(CSeriesCacheEntry& pair, uint32_t notice) {
    if (!Registry().MarkWaiting(pair.GetSeries(), notice == kSeriesLoaded)) return;
    GetSeriesNotices().Post(Updater(), notice, pair.GetSeries());
}

// A seasonality pair carries one array from its legs' first; any other pair
// the price arrays from the legs' closes, with its volume left missing.
struct PairLayout {
    int32_t sourceArray;
    int32_t arraysWritten;
};

PairLayout LayoutOf(const CDataSeries& pair) {
    if (pair.GetKind() == kKindSeasonalityPair) return {0, 1};
    return {CDataSeries::kClose, 4};
}

bool LookUp(const std::vector<CPairLeg>& legs, const PairLegLookup& legEntry,
            std::vector<CPairLegs::Leg>& found) {
    for (const CPairLeg& leg : legs) {
        CSeriesCacheEntry* entry = legEntry(leg.symbol);
        if (!entry) return false;
        found.push_back({entry, leg.weight});
    }
    return true;
}

bool AllLoaded(const PairValues& values) {
    for (const auto* side : {&values.longLegs, &values.shortLegs}) {
        for (const LegValues& leg : *side)
            if (!leg.loaded) return false;
    }
    return true;
}

int32_t FewestBars(const PairValues& values) {
    int32_t fewest = std::numeric_limits<int32_t>::max();
    for (const auto* side : {&values.longLegs, &values.shortLegs}) {
        for (const LegValues& leg : *side) fewest = std::min(fewest, leg.barCount);
    }
    return fewest;
}

struct Description {
    int32_t sectorNumber;
    std::string sectorName;
    int32_t groupNumber;
    std::string groupName;
};

// Read apart from writing the pair: a leg's feed lock is never taken while
// the pair's lock is held.
Description DescriptionOf(CDataSeries& first) {
    first.Lock();
    Description d{first.GetSectorNumber(), first.GetSectorName(), first.GetGroupNumber(),
                  first.GetGroupName()};
    first.Unlock();
    return d;
}

void SetDescription(CDataSeries& pair, Description d) {
    pair.SetSectorNumber(d.sectorNumber);
    pair.SetSectorName(std::move(d.sectorName));
    pair.SetGroupNumber(d.groupNumber);
    pair.SetGroupName(std::move(d.groupName));
}

// Appends a bar at the date, whatever future dates the pair has: an intraday
// pair has none, and a daily one may lack a date the leg traded on. A future
// date slot is never filled with a bar of another date.
void AppendPairBar(CDataSeries& pair, int32_t date, double value, int32_t arrays) {
    pair.Reserve(pair.GetBarCount() + 1);
    pair.AppendValueBar(date, value, arrays);
    pair.ExtendDates(pair.GetBarCount(), pair.GetInterval());
}

void OverwriteLastBar(CDataSeries& pair, double value, int32_t arrays) {
    const int32_t last = pair.GetBarCount() - 1;
    for (int32_t k = 0; k < arrays; ++k) {
        CSeries* array = pair.GetArray(k);
        if (array && last >= 0 && last < array->GetCapacity()) array->GetBuffer()[last] = value;
    }
}

}  // namespace

bool AttachPairLegs(CSeriesCacheEntry& pair, const CPairSeries& definition,
                    const PairLegLookup& legEntry) {
    std::vector<CPairLegs::Leg> longLegs, shortLegs;
    if (!LookUp(definition.longLegs, legEntry, longLegs)) return false;
    if (!LookUp(definition.shortLegs, legEntry, shortLegs)) return false;
    for (const auto* side : {&longLegs, &shortLegs}) {
        for (const CPairLegs::Leg& leg : *side) leg.entry->AddDependent(&pair);
    }
    auto legs = std::make_unique<RegisteredLegs>(pair, definition, std::move(longLegs),
                                                 std::move(shortLegs));
    const bool failed = legs->AnyLegFailed();
    pair.SetPairLegs(std::move(legs));
    if (failed) {
        pair.SetFailed();
        return true;
    }
    Post(pair, kSeriesLoaded);
    return true;
}

void ComputePairSeries(CSeriesCacheEntry& pair) {
    CDataSeries& series = *pair.GetSeries();
    const CPairLegs* legs = pair.GetPairLegs();
    if (!legs || pair.IsFailed() || series.IsLoaded() || legs->AnyLegFailed()) return;
    // Without a long leg there are no dates to compute at; the pair can never
    // load, so its clients hear it failed rather than wait for good.
    if (legs->GetLongLegs().empty()) {
        pair.NotifyFailed();
        return;
    }
    const PairLayout layout = LayoutOf(series);
    const PairValues values = CopyPairValues(*legs, layout.sourceArray);
    if (!AllLoaded(values)) return;
    const std::vector<int32_t>& dates = values.longLegs.front().dates;
    const int32_t n = std::min<int32_t>(FewestBars(values), static_cast<int32_t>(dates.size()));
    Description description = DescriptionOf(*legs->GetLongLegs().front().entry->GetSeries());
    series.Lock();
    if (series.GetArrayCount() == 0) {
        if (layout.arraysWritten == 1) {
            series.AddCloseArray();
        } else {
            series.AddPriceArrays();
        }
    }
    series.Reserve(n);
    SetDescription(series, std::move(description));
    for (size_t bar = dates.size() - n; bar < dates.size(); ++bar)
        series.AppendValueBar(dates[bar], PairValueAt(values, dates[bar]), layout.arraysWritten);
    series.ExtendDates(series.GetBarCount(), series.GetInterval());
    series.Unlock();
    pair.NotifyLoaded();
}

void UpdatePairSeries(CSeriesCacheEntry& pair) {
    CDataSeries& series = *pair.GetSeries();
    const CPairLegs* legs = pair.GetPairLegs();
    if (!legs || legs->GetLongLegs().empty() || pair.IsFailed() || !series.IsLoaded()) return;
    // Only this thread writes the pair, so its own bars need no lock to read.
    const int32_t pairBars = series.GetBarCount();
    const int32_t pairLast =
        pairBars > 0 ? series.GetDate(pairBars - 1) : std::numeric_limits<int32_t>::min();
    const PairLayout layout = LayoutOf(series);
    const PairValues values = CopyPairValues(*legs, layout.sourceArray, pairLast);
    const std::vector<int32_t>& dates = values.longLegs.front().dates;
    if (!AllLoaded(values) || dates.empty()) return;
    const int32_t legLast = dates.back();
    if (pairBars == 0 || pairLast < legLast) {
        series.Lock();
        for (const int32_t date : dates) {
            if (pairBars > 0 && date <= pairLast) continue;
            AppendPairBar(series, date, PairValueAt(values, date), layout.arraysWritten);
        }
        series.Unlock();
        pair.NotifyNewBar();
        return;
    }
    // A pair ahead of its first long leg keeps its last bar: the leg's last
    // value belongs to another date.
    if (pairLast != legLast) return;
    series.Lock();
    OverwriteLastBar(series, PairValueAt(values, legLast), layout.arraysWritten);
    series.Unlock();
    pair.NotifyLastBarChanged();
}

void OnPairLegChanged(CSeriesCacheEntry& pair, CSeriesCacheEntry&, uint32_t notice) {
    if (notice != kSeriesLoaded && notice != kSeriesLastBarChanged &&
        notice != kSeriesNewBar)
        return;
    Post(pair, notice);
}

void InstallPairUpdates() {
    Updater();
    SetPairUpdateHook(&OnPairLegChanged);
}
