#pragma once

#include <cstdint>
#include <random>

#include "plotmere/studies/testing/synthetic_bars.h"

namespace study_kit {

class FakeChart;

// Feeds a chart its bars the way a live feed does: an initial load, then one
// bar at a time, each new bar re-ticked with random values around its own
// (a missing value stays missing) before its own values come back as the
// final tick.
class TickDriver {
public:
    TickDriver(FakeChart& chart, const SyntheticBars& bars, uint32_t seed);

    // The first count bars as the chart's series.
    void Load(int32_t count);
    // The next bar; false when every bar is in.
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
    std::mt19937 m_rng;
    int32_t m_next = 0;
};

}  // namespace study_kit
