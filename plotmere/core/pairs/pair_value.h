#pragma once

#include <cstdint>
#include <limits>
#include <vector>

class CDataSeries;
class CPairLegs;

// A leg's bars from some date on, copied under the leg's own lock so that the
// pair is computed without holding a feed's lock and the cache's together.
struct LegValues {
    double weight = 1.0;
    bool loaded = false;
    int32_t barCount = 0;
    std::vector<int32_t> dates;
    std::vector<double> values;
};

struct PairValues {
    std::vector<LegValues> longLegs;
    double longMultiplier = 1.0;
    std::vector<LegValues> shortLegs;
    double shortMultiplier = 1.0;
};

// The legs' bars dated at or after `from`, of the given array, each leg read
// under its series' lock. Runs without the cache's lock (a feed's callback
// takes its feed's lock before the cache's).
PairValues CopyPairValues(const CPairLegs& legs, int32_t array,
                          int32_t from = std::numeric_limits<int32_t>::min());

// The pair's value at a date: the weighted long sum times the long multiplier
// over the weighted short sum times the short multiplier. A leg without a
// present value at the date adds nothing; with nothing on either side, or
// nothing to divide by, the value is missing.
double PairValueAt(const PairValues& pair, int32_t date);
