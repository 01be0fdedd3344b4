#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CPairSeries;
class CSeriesCacheEntry;

// Keeping a pair's cached series computed from its legs' series. A leg's
// change reaches the pair through the cache's hook, under the cache's lock and
// often on the feed's thread with that feed's lock held; reading the other
// legs there would take their feeds' locks after the cache's, against the
// order the feed's callbacks keep. So the hook only posts the change, and the
// pair is computed on the interface thread, with no lock of the cache held,
// from copies of its legs each taken under that leg's own lock.

// The cache entry of a leg's symbol, found or started by the router; null
// when the symbol is refused.
using PairLegLookup = std::function<CSeriesCacheEntry*(const std::string& symbol)>;

// Under the cache's lock: gives a new pair entry its legs from the definition
// and makes it a dependent of each; a pair over a failed leg is failed, any
// other is computed once its legs are loaded (posted, so also when they are
// loaded already). False (and no legs) when a leg's symbol has no entry.
bool AttachPairLegs(CSeriesCacheEntry& pair, const CPairSeries& definition,
                    const PairLegLookup& legEntry);

// On the interface thread, without the cache's lock. The pair's bars from its
// legs, once every leg is loaded and the pair is not: the dates of the first
// long leg's last n bars, n the fewest bars of any leg; then the pair's
// clients hear it loaded.
void ComputePairSeries(CSeriesCacheEntry& pair);
// After a leg's last bar changed or it gained bars: the first long leg's new
// bars are appended to the pair, or the pair's last bar is computed again.
void UpdatePairSeries(CSeriesCacheEntry& pair);

// The cache's pair-update hook, and the interface thread's receiver of what
// it posts; installed once at start-up.
void OnPairLegChanged(CSeriesCacheEntry& pair, CSeriesCacheEntry& leg, uint32_t notice);
void InstallPairUpdates();
