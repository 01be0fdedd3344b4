#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// Commodity channel index: average is the simple average of src over n present
// values (a scratch output the caller keeps); dst = (x - average) / (0.015 *
// mean absolute deviation from that average over the n bars ending at the
// bar). A bar whose window does not deviate from the average gets the no-value
// marker. end 0 means bar n - 1. Sets the counts to the source count and
// returns it.
int32_t CalcCCISeries(const CSeriesView& src, CSeries& average, CSeries& dst, int32_t end,
                      int32_t n);
