#pragma once

#include <cstdint>

#include "plotmere/core/series/series_view.h"

// Pearson correlation over the bars where both a and b are present; 0 when
// there is none, the no-value marker when either is constant.
double CalcCorrelation(const CSeriesView& a, const CSeriesView& b);

// Least-squares line over bars max(0, end - n + 1) .. end, positions 1..N
// counted over every bar of the window. lineEnd receives the line's value at
// the last present position, stdErr the standard error sqrt(residuals / (N -
// 1)). Either pointer may be null.
void CalcLinearRegression(const CSeriesView& series, int32_t end, int32_t n, double* lineEnd,
                          double* stdErr);
