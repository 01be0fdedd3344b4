#pragma once

#include <cstdint>

class CDataSeries;

// Values of a data series looked up by day number: a bar's time in seconds
// divided by 86400. Bars without a time are passed over.

// The value of array at the earliest bar of day or later, walking back from
// bar count - skip - 1; missing values are taken too. Nothing happens for day
// -1 or a null or empty series.
void FirstValueOfDay(const CDataSeries* series, int32_t array, int32_t skip, int32_t day,
                     double& out);

// Pivot (H + L + C) / 3, R1 = 2P - L and S1 = 2P - H of the latest complete
// bar before day. Null pointers are skipped; nothing is stored without such a
// bar.
void CalcPivotPoints(const CDataSeries* series, int32_t day, double* pivot, double* r1, double* s1);

// The high and low over the latest bar before day with high and low and the
// bar with high and low before it. Nothing is stored without both.
void CalcPriorHighLow(const CDataSeries* series, int32_t day, double* high, double* low);
