#pragma once

#include "plotmere/core/series/series_lock.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

// What a chart holds while its studies and panes read the main series: the
// series' lock, so the feed thread can't grow it meanwhile, and the
// subscription's routing held back, since the router's lock comes before a
// series' lock (a study that asks for a series of its own does so when the
// walk ends). Nests.
class SeriesWalk {
public:
    explicit SeriesWalk(CChartData& chart) : m_hold(chart.subscriber), m_lock(chart.GetSeries()) {}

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
