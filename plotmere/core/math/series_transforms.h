#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

class CDataSeries;

// Per-bar transforms of whole series. Bars where an input is missing get no
// value (the no-value marker, also over what an earlier run wrote there);
// nothing is written outside dst's capacity.

// dst = a - b from start on while both have bars; dst's count = the shorter
// count. Returns it.
int32_t SubtractSeries(const CSeriesView& a, const CSeriesView& b, CSeries& dst, int32_t start);

// dst = a + (a - b), as SubtractSeries.
int32_t CalcZeroLagSeries(const CSeriesView& a, const CSeriesView& b, CSeries& dst, int32_t start);

// dst = src * factor on every bar, a missing value stays missing.
void ScaleSeries(const CSeriesView& src, double factor, CSeries& dst);

// dst[i] = CalcSum(src, i, n): the marker until n present values are seen.
void CalcSumSeries(const CSeriesView& src, int32_t n, CSeries& dst);

// Present values mapped linearly from their own min..max onto low..high. A
// series whose present values are all equal has no range to map: its present
// bars get the no-value marker.
void RescaleSeries(const CSeriesView& src, CSeries& dst, double low, double high);

// The present values from bar start on mapped as RescaleSeries maps them
// once it has found min and max, the range of the whole series' present
// values; dst's count becomes src's. The bars before start are left as they
// are.
void RescaleSeriesFrom(const CSeriesView& src, CSeries& dst, double low, double high, double min,
                       double max, int32_t start);

// kind 1: a*k1 - b*k2, any other kind: a*k1 / (b*k2), each leg first taken as
// its base-10 logarithm when its log flag is set; from start to a's count.
int32_t CalcPairValueSeries(const CSeriesView& a, const CSeriesView& b, CSeries& dst, int32_t start,
                            double k1, double k2, bool logA, bool logB, int32_t kind);

// dst[i] = the other series' array value at its last bar dated at or before
// bar i of this series (the nearest earlier present value), for the bars from
// this series' last down to first. dst's count = this series' bar count,
// which is returned.
int32_t AlignSeriesByTime(const CDataSeries& thisSeries, const CDataSeries& otherSeries,
                          CSeries& dst, int32_t array, int32_t first);
