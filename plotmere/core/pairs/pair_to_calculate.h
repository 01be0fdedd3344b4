#pragma once

#include <vector>

#include "plotmere/core/pairs/pair_series.h"

// A pair as "Calculate Pair" trades it: a copy of the definition the cached
// pair series was made from and the close of each leg's last bar, in leg
// order (kNoValue for a leg without bars). A copy, so the dialog over it
// holds no lock of the cache or its series.
struct PairToCalculate {
    CPairSeries pair;
    std::vector<double> longCloses;
    std::vector<double> shortCloses;
};
