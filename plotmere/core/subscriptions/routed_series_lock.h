#pragma once

#include "plotmere/core/series/series_lock.h"
#include "plotmere/core/subscriptions/series_subscriber.h"

// A series' lock with the subscriber's routing held around it, for code that
// reads the series and may go on to requests or releases through the
// subscriber (a study resetting the studies built on it, which ask for
// series of their own). The router takes the cache's lock, which comes
// before a series' lock (plotmere/core/threads/lock_order.h), so those calls
// wait until the series' lock is let go. Nests; a null series locks nothing
// but still holds the routing.
class RoutedSeriesLock {
public:
    RoutedSeriesLock(CSeriesSubscriber& subscriber, CDataSeries* series)
        : m_hold(subscriber), m_lock(series) {}

private:
    class RoutingHold {
    public:
        explicit RoutingHold(CSeriesSubscriber& subscriber) : m_subscriber(subscriber) {
            m_subscriber.HoldRouting();
        }
        ~RoutingHold() { m_subscriber.ResumeRouting(); }
        RoutingHold(const RoutingHold&) = delete;
        RoutingHold& operator=(const RoutingHold&) = delete;

    private:
        CSeriesSubscriber& m_subscriber;
    };

    // Let go in reverse: the lock first, then the routing.
    RoutingHold m_hold;
    SeriesLock m_lock;
};
