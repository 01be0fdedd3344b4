#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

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

// CalcLinearRegression's line ends, and standard errors when errors is not
// null, of the windows of n bars ending at bars from .. end - 1, which lie
// inside the series (n - 1 <= from, end <= its count), into lines[0 ..] and
// errors[0 ..]; a window without a present value gets the marker in both.
// Each result has the bits of its bar's CalcLinearRegression.
void CalcLinearRegressions(const CSeriesView& series, int32_t from, int32_t end, int32_t n,
                           double* lines, double* errors);

// The line end of CalcLinearRegression at every bar from start on (0 means
// bar n - 1; from the first bar a previous run did not reach, when that lies
// earlier) that fits in dst's capacity, the marker for a window without a
// present value. Sets dst's count to the source's and returns it.
int32_t CalcLinearRegressionSeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n);
