#include "plotmere/studies/testing/synthetic_bars.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/time/time_value.h"

namespace study_kit {

namespace {

constexpr int32_t kDay = 86400;
constexpr int32_t kSessionOpen = 9 * 3600 + 30 * 60;
constexpr int32_t kSessionMinutes = 390;

bool IsWeekend(int32_t day) {
    // 1970-01-01 was a Thursday; 0 is Sunday.
    const int32_t weekday = (day / kDay + 4) % 7;
    return weekday == 0 || weekday == 6;
}

int32_t NextWeekday(int32_t day) {
    do {
        day += kDay;
    } while (IsWeekend(day));
    return day;
}

std::vector<int32_t> Dates(int32_t count, int32_t interval) {
    std::vector<int32_t> dates;
    dates.reserve(static_cast<size_t>(count));
    int32_t day = ComposeTime(2020, 1, 2, 0, 0, 0);
    const int32_t step = std::max(interval, 1);
    int32_t minute = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (interval <= 0) {
            dates.push_back(day);
            day = NextWeekday(day);
            continue;
        }
        if (minute >= kSessionMinutes) {
            minute = 0;
            day = NextWeekday(day);
        }
        dates.push_back(day + kSessionOpen + 60 * minute);
        minute += step;
    }
    return dates;
}

}  // namespace

SyntheticBars MakeSyntheticBars(int32_t count, uint32_t seed, int32_t interval) {
    count = std::max(count, 0);
    const auto n = static_cast<size_t>(count);
    SyntheticBars bars;
    bars.interval = interval;
    bars.dates = Dates(count, interval);
    bars.open.resize(n);
    bars.high.resize(n);
    bars.low.resize(n);
    bars.close.resize(n);
    bars.volume.resize(n);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> step(-1.5, 1.5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double x = 100.0;
    for (size_t i = 0; i < n; ++i) {
        bars.open[i] = x;
        x = std::max(1.0, x + step(rng));
        bars.close[i] = x;
        bars.high[i] = std::max(bars.open[i], x) + 2.0 * unit(rng);
        bars.low[i] = std::min(bars.open[i], x) - 2.0 * unit(rng);
        bars.volume[i] = std::floor(1000.0 + 4000.0 * unit(rng));
    }
    std::vector<double>* arrays[] = {&bars.open, &bars.high, &bars.low, &bars.close, &bars.volume};
    if (count >= 40) {
        const auto flat = static_cast<size_t>(count * (0.3 + 0.3 * unit(rng)));
        for (size_t i = flat; i < std::min(n, flat + 20); ++i) {
            for (auto* a : arrays) (*a)[i] = a == &bars.volume ? 2000.0 : 104.0;
        }
        const auto hole = static_cast<size_t>(unit(rng) * static_cast<double>(count - 10));
        for (auto* a : arrays) std::fill_n(a->begin() + static_cast<ptrdiff_t>(hole), 9, kNoValue);
    }
    for (auto* a : arrays) {
        for (double& v : *a) {
            if (unit(rng) < 0.03) v = kNoValue;
        }
    }
    return bars;
}

SyntheticBars BarsOf(const CDataSeries& series) {
    SyntheticBars bars;
    bars.interval = series.GetInterval();
    std::vector<double>* arrays[] = {&bars.open, &bars.high, &bars.low, &bars.close, &bars.volume};
    for (int32_t i = 0; i < series.GetBarCount(); ++i) {
        bars.dates.push_back(series.GetDate(i));
        for (int32_t k = 0; k < 5; ++k) arrays[k]->push_back(series.GetValue(k, i));
    }
    return bars;
}

}  // namespace study_kit
