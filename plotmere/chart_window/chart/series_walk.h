#pragma once

#include "plotmere/core/subscriptions/routed_series_lock.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

// What a chart holds while its studies and panes read the main series: the
// series' lock, so the feed thread can't grow it meanwhile, and the
// subscription's routing held back (a study that asks for a series of its
// own does so when the walk ends). Nests.
class SeriesWalk {
public:
    explicit SeriesWalk(CChartData& chart) : m_lock(chart.subscriber, chart.GetSeries()) {}

private:
    RoutedSeriesLock m_lock;
};
