#pragma once

#include <cstdint>
#include <random>

#include "plotmere/studies/testing/synthetic_bars.h"

namespace study_kit {

class FakeChart;

// Feeds a chart its bars the way a live feed does: an initial load, then one
// bar at a time, each new bar arriving with random values around its own (a
// missing value stays missing), re-ticked with more of them, and closed by a
// tick with its own values. So a study that doesn't recompute the last bar
// keeps a value the full run doesn't have.
class TickDriver {
public:
    TickDriver(FakeChart& chart, const SyntheticBars& bars, uint32_t seed);

    // The first count bars as the chart's series.
    void Load(int32_t count);
    // The next bar, with random values; false when every bar is in.
    bool NextBar();
    // Random values around the last bar's own.
    void Retick();
    // The last bar's own values again.
    void RestoreLast();
    // Every remaining bar, each followed by `reticks` random ticks and its
    // own values.
    void RunToEnd(int32_t reticks);
    int32_t Loaded() const { return m_next; }

private:
    double Jitter(double around);

    FakeChart& m_chart;
    const SyntheticBars m_bars;
    // The bars as the feed first sends them.
    SyntheticBars m_live;
    std::mt19937 m_rng;
    int32_t m_next = 0;
};

}  // namespace study_kit
