#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// Change of each present value against the nearest present value at or before
// the bar n bars back: in percent (0 when that old value is 0) and as a plain
// difference; a bar without such a change is left empty (emptied on a
// resumed run). start 0 means bar n. Set dst's count to the source count and
// return it.
int32_t CalcROCSeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n);
int32_t CalcMomentumSeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n);
