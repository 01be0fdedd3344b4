#pragma once

#include <cstdint>

class CDataSeries;
class CPairLegs;

// The index of the bar dated exactly `date` among the series' bars; -1 none.
int32_t FindBarDated(const CDataSeries& series, int32_t date);

// The pair's value at a date from its legs' values in the given array: the
// weighted long sum times the long multiplier over the weighted short sum
// times the short multiplier. A leg without a present value at the date adds
// nothing; with nothing on either side, or nothing to divide by, the value is
// missing.
double PairValueAt(const CPairLegs& legs, int32_t date, int32_t array);
