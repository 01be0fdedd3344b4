#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// Aroon up and down over the n bars ending at each bar (n bars, not n + 1):
// 100 * (n - bars since the highest high) / n, the earliest of equal highs
// winning; down likewise from the lowest low. An output gets nothing where its
// window holds no present value. start 0 means bar n - 1. Sets both counts to
// the shorter input's count and returns it.
int32_t CalcAroonSeries(const CSeriesView& high, const CSeriesView& low, CSeries& up, CSeries& down,
                        int32_t start, int32_t n);
