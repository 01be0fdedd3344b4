#pragma once

#include <functional>

class CSeriesCache;
class CSeriesCacheEntry;

// Runs `work` on the cache entry `find` picks, holding the locks a change of
// its series needs in the order the data feed's callbacks take them: the
// feed bar series' lock when the series reads through one, then the cache's,
// then the series' own. Taking the series' lock under the cache's alone
// would reverse that order for a feed-filled series and could deadlock
// against the feed's thread. `find` runs under the cache's lock, perhaps more
// than once; `work` runs once. False, and nothing run, when `find` picks no
// entry or the entry goes meanwhile.
bool WithEntryLocked(CSeriesCache& cache, const std::function<CSeriesCacheEntry*()>& find,
                     const std::function<void(CSeriesCacheEntry&)>& work);
