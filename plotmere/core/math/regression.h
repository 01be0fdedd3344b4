#pragma once

#include <cstdint>

#include "plotmere/core/series/series_view.h"

// Pearson correlation over the bars where both a and b are present; 0 when
// there is none, the no-value marker when either is constant.
double CalcCorrelation(const CSeriesView& a, const CSeriesView& b);

// Least-squares line through the present values of bars max(0, end - n + 1)
// .. end, each at its position 1, 2, ... in the window; missing values are
// left out, never counted as 0. lineEnd receives the line's value at the last
// present position, stdErr the standard error sqrt(residuals / (N - 1)) over
// the N present values. A single present value gives a flat line through it;
// an empty window a line at 0. Either pointer may be null.
void CalcLinearRegression(const CSeriesView& series, int32_t end, int32_t n, double* lineEnd,
                          double* stdErr);
