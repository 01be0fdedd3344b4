#include "plotmere/core/pairs/pair_updates.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "platform/ui/message_ids.h"
#include "plotmere/core/cache/pair_links.h"
#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/pairs/pair_series.h"
#include "plotmere/core/pairs/pair_value.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"

namespace {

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

int32_t FewestBars(const CPairLegs& legs) {
    int32_t fewest = std::numeric_limits<int32_t>::max();
    for (const auto* side : {&legs.GetLongLegs(), &legs.GetShortLegs()}) {
        for (const CPairLegs::Leg& leg : *side)
            fewest = std::min(fewest, leg.entry->GetSeries()->GetBarCount());
    }
    return fewest;
}

// Appends a bar at the date, whatever future dates the pair has: an intraday
// pair has none, and a daily one may lack a date the leg traded on. A future
// date slot is never filled with a bar of another date.
void AppendPairBar(CDataSeries& pair, int32_t date, double value, int32_t arrays) {
    const int32_t bars = pair.GetBarCount();
    pair.Reserve(bars + 1);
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

bool ReadyForUpdate(CSeriesCacheEntry& pair) {
    const CPairLegs* legs = pair.GetPairLegs();
    return legs && !legs->GetLongLegs().empty() && !pair.IsFailed() && legs->AllLegsLoaded();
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
    auto legs = std::make_unique<CPairLegs>(definition.name, definition.group, std::move(longLegs),
                                            definition.longMultiplier, std::move(shortLegs),
                                            definition.shortMultiplier);
    const bool failed = legs->AnyLegFailed();
    pair.SetPairLegs(std::move(legs));
    if (failed) {
        pair.SetFailed();
        return true;
    }
    ComputePairSeries(pair);
    return true;
}

void ComputePairSeries(CSeriesCacheEntry& pair) {
    CDataSeries& series = *pair.GetSeries();
    const CPairLegs* legs = pair.GetPairLegs();
    if (!legs || pair.IsFailed() || series.IsLoaded() || !legs->AllLegsLoaded()) return;
    if (legs->AnyLegFailed()) return;
    // Without a long leg there are no dates to compute at; the pair can never
    // load, so its clients hear it failed rather than wait for good.
    if (legs->GetLongLegs().empty()) {
        pair.NotifyFailed();
        return;
    }
    const CDataSeries& first = *legs->GetLongLegs().front().entry->GetSeries();
    const PairLayout layout = LayoutOf(series);
    const int32_t n = FewestBars(*legs);
    series.Lock();
    if (series.GetArrayCount() == 0) {
        if (layout.arraysWritten == 1) {
            series.AddCloseArray();
        } else {
            series.AddPriceArrays();
        }
    }
    series.Reserve(n);
    series.SetSectorNumber(first.GetSectorNumber());
    series.SetSectorName(first.GetSectorName());
    series.SetGroupNumber(first.GetGroupNumber());
    series.SetGroupName(first.GetGroupName());
    for (int32_t bar = first.GetBarCount() - n; bar < first.GetBarCount(); ++bar) {
        const int32_t date = first.GetDate(bar);
        series.AppendValueBar(date, PairValueAt(*legs, date, layout.sourceArray),
                              layout.arraysWritten);
    }
    series.ExtendDates(series.GetBarCount(), series.GetInterval());
    series.Unlock();
    pair.NotifyLoaded();
}

void UpdatePairSeries(CSeriesCacheEntry& pair) {
    CDataSeries& series = *pair.GetSeries();
    if (!ReadyForUpdate(pair) || !series.IsLoaded()) return;
    const CPairLegs& legs = *pair.GetPairLegs();
    const CDataSeries& first = *legs.GetLongLegs().front().entry->GetSeries();
    const int32_t legBars = first.GetBarCount();
    if (legBars == 0) return;
    const int32_t legLast = first.GetDate(legBars - 1);
    const PairLayout layout = LayoutOf(series);
    series.Lock();
    const int32_t pairBars = series.GetBarCount();
    const int32_t pairLast = pairBars > 0 ? series.GetDate(pairBars - 1) : -1;
    if (pairBars == 0 || pairLast < legLast) {
        const int32_t from = pairBars == 0 ? 0 : first.FindBarAtOrBefore(pairLast) + 1;
        for (int32_t bar = from; bar < legBars; ++bar) {
            const int32_t date = first.GetDate(bar);
            AppendPairBar(series, date, PairValueAt(legs, date, layout.sourceArray),
                          layout.arraysWritten);
        }
        series.Unlock();
        pair.NotifyNewBar();
        return;
    }
    // A pair ahead of its first long leg keeps its last bar: the leg's last
    // value belongs to another date.
    const bool sameDate = pairLast == legLast;
    if (sameDate)
        OverwriteLastBar(series, PairValueAt(legs, legLast, layout.sourceArray),
                         layout.arraysWritten);
    series.Unlock();
    if (sameDate) pair.NotifyLastBarChanged();
}

void OnPairLegChanged(CSeriesCacheEntry& pair, CSeriesCacheEntry&, uint32_t notice) {
    if (notice == platform::ui::kSeriesLoaded) {
        ComputePairSeries(pair);
    } else if (notice == platform::ui::kSeriesLastBarChanged ||
               notice == platform::ui::kSeriesNewBar) {
        UpdatePairSeries(pair);
    }
}

void InstallPairUpdates() {
    SetPairUpdateHook(&OnPairLegChanged);
}
