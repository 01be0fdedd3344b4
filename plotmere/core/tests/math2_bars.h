#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "plotmere/core/series/no_value.h"

namespace math2_test {

// The arrays of a bar series, by the index the resume cases name them with.
enum Array { kHigh, kLow, kClose, kVolume, kHigh2, kLow2, kClose2, kArrays };

// Random bars: a close walking around 100 with a high above and a low below
// it, a whole-number volume, single missing values in every array, a run of
// bars missing everything, and a flat stretch (high = low = close, the same
// volume) on which every range, deviation and true range is zero.
inline std::vector<std::vector<double>> RandomBars(std::mt19937& rng, int32_t bars) {
    std::uniform_real_distribution<double> step(-1.5, 1.5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::vector<double>> a(kArrays, std::vector<double>(bars));
    for (int32_t set = 0; set < 2; ++set) {
        const int32_t h = set ? kHigh2 : kHigh, l = set ? kLow2 : kLow, c = set ? kClose2 : kClose;
        double x = 100.0;
        for (int32_t i = 0; i < bars; ++i) {
            x += step(rng);
            a[c][i] = x;
            a[h][i] = x + 2.0 * unit(rng);
            a[l][i] = x - 2.0 * unit(rng);
            if (!set) a[kVolume][i] = std::floor(1000.0 + 4000.0 * unit(rng));
        }
    }
    const auto flatAt = static_cast<int32_t>(bars * (0.3 + 0.3 * unit(rng)));
    for (int32_t i = flatAt; i < std::min(bars, flatAt + 30); ++i) {
        for (int32_t k = 0; k < kArrays; ++k) a[k][i] = k == kVolume ? 2000.0 : 104.0;
    }
    const auto gapAt = static_cast<int32_t>(unit(rng) * (bars - 12));
    for (auto& values : a) {
        for (auto& v : values)
            if (unit(rng) < 0.06) v = kNoValue;
        for (int32_t i = gapAt; i < gapAt + 9; ++i) values[i] = kNoValue;
    }
    return a;
}

}  // namespace math2_test
