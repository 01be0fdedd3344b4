#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "plotmere/core/time/time_value.h"

namespace season_test {

// Daily closes as an exchange prints them: one bar every weekday.
struct DailyCloses {
    std::vector<int32_t> times;
    std::vector<double> closes;

    int32_t Size() const { return static_cast<int32_t>(times.size()); }
};

inline int32_t Weekday(int32_t time) {
    return (time / 86400 + 4) % 7;
}

// Weekday closes from the date over `calendarDays` days: a yearly wave that
// peaks in spring and bottoms in autumn, on a slow rise, with seeded noise of
// the given relative size.
inline DailyCloses MakeSeasonalCloses(int32_t year, int32_t month, int32_t day,
                                      int32_t calendarDays, uint32_t seed, double noise = 0.01) {
    DailyCloses bars;
    std::mt19937 random(seed);
    std::normal_distribution<double> jitter(0.0, noise);
    const int32_t first = ComposeTime(year, month, day, 0, 0, 0);
    for (int32_t d = 0; d < calendarDays; ++d) {
        const int32_t t = first + d * 86400;
        const int32_t weekday = Weekday(t);
        if (weekday == 0 || weekday == 6) continue;
        const double yearPhase = 2.0 * M_PI * std::fmod(d / 365.25, 1.0);
        const double level = 100.0 * std::exp(0.15 * std::sin(yearPhase + 1.2) + 0.0002 * d +
                                              jitter(random));
        bars.times.push_back(t);
        bars.closes.push_back(level);
    }
    return bars;
}

}  // namespace season_test
