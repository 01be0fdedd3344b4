#pragma once

#include <cstdint>

class CSeriesCacheEntry;

// The pair-leg record of a pair series: the pair code keeps its two leg
// entries here and registers the pair entry as their dependent.
class CPairLegs {
public:
    virtual ~CPairLegs() = default;
    // Leaves the dependents of both leg entries (RemoveDependent of the
    // pair), under the cache's lock. The destructor must not touch the legs:
    // when the whole cache goes, they may be gone already.
    virtual void Detach(CSeriesCacheEntry& pair) = 0;
};

// Brings the pair series `pair`, which uses `leg` as a leg, up to date before
// the leg's clients hear of a change (notice: 1 loaded, 6 last bar changed,
// 7 new bar). Runs under the cache's lock, on the feed's thread for feed
// changes.
using PairUpdateHook = void (*)(CSeriesCacheEntry& pair, CSeriesCacheEntry& leg, uint32_t notice);

// Set once at start-up by the pair code; none means pairs are not kept up.
void SetPairUpdateHook(PairUpdateHook hook);
PairUpdateHook GetPairUpdateHook();
