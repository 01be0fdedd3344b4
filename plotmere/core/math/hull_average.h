#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// Hull moving average: scratch[i] = 2 * WMA(n / 2) - WMA(n) of src at bar i,
// dst[i] = WMA(sqrt n) of scratch at i. A bar gets a value only when every
// scratch input of that last average is present. start 0 means bar n - 1; a
// resumed run reads the scratch values of earlier bars left by the previous
// run. Sets both counts to the source count and returns it.
int32_t CalcHMASeries(const CSeriesView& src, CSeries& dst, CSeries& scratch, int32_t start,
                      int32_t n);
