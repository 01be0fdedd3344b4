#pragma once

#include "platform/base/ranked_mutex.h"

// The program's one lock order. A thread takes these locks only in this
// order, each at most after those above it:
//
//   1. a quote sheet's lock (CQuoteSheetModel), or a snapshot panel's (not
//      ranked);
//   2. the data feed's bar-series lock, which the adapter holds around its
//      bar callbacks and CDataSeries::Lock takes first for a series read
//      through one (feed::BarSeriesLock, CFeedBarsLock);
//   3. the series cache's lock (CSeriesCache::GetLock, the router's);
//   4. a data series' lock (CDataSeries::Lock); two series' locks may nest;
//   5. the feed's quote locks (CFeedQuoteLock), held only to read a quote.
//
// So code holding a series' lock never calls into the cache or the router:
// it queues the call until the lock is let go (the subscriber's routing
// hold, RoutedSeriesLock). A feed callback never waits for a series' lock
// while it holds a sheet's or the cache's, so a series the interface thread
// holds through a long calculation stops no quote: a column's recalculation
// on a tick takes the series only when it is free at once, and the cache's
// quote and bar-series callbacks try the series and, while another thread
// holds it, hand their work to the interface thread, which does it once the
// series is free (CSeriesCacheEntry::HandOver). Only the interface thread
// waits for a series under the cache's lock, as the order allows; that wait
// stays short because no lock of these is held while the program waits for
// the user (a message box or a modal dialog).
//
// The sheet's, the cache's and the series' locks carry the ranks below; in
// the test build the held-lock check (platform/base/ranked_mutex.h) fails
// the test that takes them out of order or waits for the user under one.
// The feed's own locks live in the adapter and are not ranked.
inline constexpr platform::LockRank kQuoteSheetLockRank{1, "quote sheet"};
inline constexpr platform::LockRank kSeriesCacheLockRank{3, "series cache"};
inline constexpr platform::LockRank kSeriesLockRank{4, "series"};
