#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CPairSeries;
class CSeriesCacheEntry;

// Keeping a pair's cached series computed from its legs' series. Everything
// here runs under the cache's lock (on the feed's thread when a leg's feed
// reports); the pair's own series is written under its lock, the legs' are
// only read, since their writers hold the cache's lock too.

// The cache entry of a leg's symbol, found or started by the router; null
// when the symbol is refused.
using PairLegLookup = std::function<CSeriesCacheEntry*(const std::string& symbol)>;

// Gives a new pair entry its legs from the definition and makes it a
// dependent of each; then the pair is failed when a leg failed, or computed
// when every leg is loaded already. False (and no legs) when a leg's symbol
// has no entry.
bool AttachPairLegs(CSeriesCacheEntry& pair, const CPairSeries& definition,
                    const PairLegLookup& legEntry);

// The pair's bars from its legs, once every leg is loaded and the pair is
// not: the dates of the first long leg's last n bars, n the fewest bars of
// any leg; then the pair's clients hear it loaded.
void ComputePairSeries(CSeriesCacheEntry& pair);
// After a leg's last bar changed or it gained bars: the first long leg's new
// bars are appended to the pair, or the pair's last bar is computed again.
void UpdatePairSeries(CSeriesCacheEntry& pair);

// The cache's pair-update hook; installed once at start-up.
void OnPairLegChanged(CSeriesCacheEntry& pair, CSeriesCacheEntry& leg, uint32_t notice);
void InstallPairUpdates();
