#pragma once

#include <cstdint>

class CSeriesCache;

// The caches that the data feed's C callbacks search for an entry id. A
// cache joins on construction and leaves before it frees its entries; a
// callback runs to its end before a cache can leave.
void RegisterSeriesCache(CSeriesCache* cache);
void UnregisterSeriesCache(CSeriesCache* cache);
