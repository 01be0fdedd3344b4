#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "zeb/bars/bar_series.h"
#include "zeb/zeb.h"

// Bars as the bar-series tests read them back, under the series lock.
namespace zeb::testing {

struct ReadBar {
    std::int32_t time;
    std::array<double, 5> values;
    bool operator==(const ReadBar&) const = default;
};

// Through the exports, as the program reads them (the process's adapter).
inline std::vector<ReadBar> ReadAll(uint32_t handle) {
    std::vector<ReadBar> bars;
    ZEBBSLock(handle);
    for (std::int32_t i = 0; i < ZEBBSGetBarCount(handle); ++i) {
        ReadBar bar{};
        ZEBBSGetTime(handle, i, &bar.time);
        for (int column = 0; column < 5; ++column)
            ZEBBSGetRecord(handle, i, column, &bar.values[static_cast<std::size_t>(column)]);
        bars.push_back(bar);
    }
    ZEBBSUnlock(handle);
    return bars;
}

// Straight from a series of a test's own adapter.
inline std::vector<ReadBar> ReadAll(const CZebBarSeries& series) {
    std::lock_guard lock(series.Mutex());
    std::vector<ReadBar> bars;
    for (std::int32_t i = 0; i < series.Bars().Count(); ++i) {
        const Bar bar = series.Bars().Read(i);
        bars.push_back({bar.time, bar.values});
    }
    return bars;
}

// Expects every bar of `kept` timed before `until` to be in `fresh` (a series asked for afresh)
// with the same values, and the bars of `kept` to follow one another `step` seconds apart with
// no gap; how many bars at or after `from` were compared.
inline int ExpectServicesBars(const std::vector<ReadBar>& kept, const std::vector<ReadBar>& fresh,
                              std::int32_t step, std::int32_t from, std::int32_t until) {
    for (std::size_t i = 1; i < kept.size(); ++i)
        EXPECT_EQ(kept[i].time, kept[i - 1].time + step) << i;
    int compared = 0;
    for (const ReadBar& bar : kept) {
        if (bar.time >= until) continue;
        const auto same = std::find_if(fresh.begin(), fresh.end(),
                                       [&](const ReadBar& f) { return f.time == bar.time; });
        if (same == fresh.end()) {
            ADD_FAILURE() << "no fresh bar at " << bar.time;
            continue;
        }
        EXPECT_EQ(bar, *same) << bar.time;
        compared += bar.time >= from;
    }
    return compared;
}

}  // namespace zeb::testing
