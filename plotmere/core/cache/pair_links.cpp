/*
 * Walks the leg entries of a pair series, long side first, to ask about their state or to detach
 * the pair from them, and holds the one hook that all pair updates share.
 */
#include "plotmere/core/cache/pair_links.h"

#include <atomic>

#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/series/data_series.h"

namespace {

// Atomic because it is set at start-up and may be read on the feed's thread; null until set.
std::atomic<PairUpdateHook> g_hook{nullptr};

}  // namespace

CPairLegs::CPairLegs(std::string name, std::string group, std::vector<Leg> longLegs,
                     double longMultiplier, std::vector<Leg> shortLegs, double shortMultiplier)
    : name_(std::move(name)),
      group_(std::move(group)),
      longLegs_(std::move(longLegs)),
      longMultiplier_(longMultiplier),
      shortLegs_(std::move(shortLegs)),
      shortMultiplier_(shortMultiplier) {}

// Stops at the first leg the visitor accepts. Without legs it returns false, which makes
// AllLegsLoaded true.
template <typename Visit>
bool CPairLegs::AnyLeg(Visit visit) const {
    for (const std::vector<Leg>* side : {&longLegs_, &shortLegs_}) {
        for (const Leg& leg : *side)
            if (visit(*leg.entry)) return true;
    }
    return false;
}

bool CPairLegs::AllLegsLoaded() const {
    return !AnyLeg([](const CSeriesCacheEntry& e) { return !e.GetSeries()->IsLoaded(); });
}

bool CPairLegs::AnyLegFailed() const {
    return AnyLeg([](const CSeriesCacheEntry& e) { return e.IsFailed(); });
}

void CPairLegs::Detach(CSeriesCacheEntry& pair) {
    AnyLeg([&](CSeriesCacheEntry& e) {
        e.RemoveDependent(&pair);
        // False keeps the walk going, so no leg is skipped.
        return false;
    });
}

void SetPairUpdateHook(PairUpdateHook hook) {
    g_hook.store(hook);
}

PairUpdateHook GetPairUpdateHook() {
    return g_hook.load();
}
