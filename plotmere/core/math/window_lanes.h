#pragma once

#include <cstdint>

namespace math_detail {

// Sums over the fixed windows of many bars at once: the bars' sums run side by
// side in vector lanes, each lane adding its own window's terms in the order a
// sum of that window alone adds them, so every result has the bits of the one
// window summed by itself. A missing value adds +0, which leaves a sum begun
// at +0 exactly as it was. Each function handles whole groups of lanes only and
// returns how many of the count bars it wrote (none on a machine without the
// vector unit); the caller finishes the rest.

// The weighted averages (weights 1 .. n from oldest to newest, a missing value
// keeping its weight in the denominator) of the n-value windows beginning at
// values[0], values[1], ...; a window with no present value gets the marker.
int32_t WeightedAveragesOf(const double* values, int32_t count, int32_t n, double* out);

// For the windows beginning at values[0], values[1], ... of n values each
// (n >= 2) and the means means[0], means[1], ...: the sample deviation times
// k, sqrt(squares / (n - 1)) * k, where squares sums the squared deviation of
// the window's newest value from its mean and then those of its other present
// values from the oldest on.
int32_t DeviationsOf(const double* values, int32_t count, int32_t n, const double* means,
                     double k, double* out);

// The sample deviations sqrt(squares / (n - 1)) of the n-value windows
// beginning at values[0], values[1], ... (n >= 2, every value present): the
// mean is the window's sum from its newest value back to its oldest over n,
// and squares sums the squared deviations from the mean from the oldest on.
int32_t SampleDeviationsOf(const double* values, int32_t count, int32_t n, double* out);

// The least-squares lines through the present values of the n-value windows
// beginning at values[0], values[1], ..., each value at its position 1 .. n:
// line[i] the line's value at the window's last present position, error[i]
// (when error is not null) its standard error, both as a fit of that window
// alone computes them, step by step; a window without a present value gets
// the marker in both.
int32_t LinearFitsOf(const double* values, int32_t count, int32_t n, double* line, double* error);

// The ranges of bars 0 .. count - 1 of high and low, whose n - 1 bars before
// bar 0 lie in the arrays too: highest[i] the highest present high of the n -
// 1 bars before bar i (the first present one starting the search, a later one
// taking its place only when above it) when that is above high[i], else
// high[i]; lowest[i] likewise the lowest low.
int32_t RangesOf(const double* high, const double* low, int32_t count, int32_t n, double* highest,
                 double* lowest);

// The stochastic's lines for the bars 0 .. count - 1 where high, low and
// close are all present, bars with one missing keeping what k, d and slow
// hold: k[i] places close[i] in highest[i] .. lowest[i] (100 for a flat
// range), then d[i] is the mean of k[i - dN + 1 .. i] and slow[i] that of d[i -
// slowN + 1 .. i], each summed from the newest back and the marker when one of
// them is missing. k and d are read dN - 1 and slowN - 1 bars before bar 0.
int32_t StochasticsOf(const double* high, const double* low, const double* close,
                      const double* highest, const double* lowest, int32_t count, int32_t dN,
                      int32_t slowN, double* k, double* d, double* slow);

// Changes over n bars: out[i] is the change from the latest present value at
// or before back[i] (old carries it in and out; the marker before any) to
// now[i], or the marker when either is missing. The momentum is now - back;
// the rate of change (now - back) / back * 100, 0 for a back of 0.
int32_t MomentumOf(const double* back, const double* now, int32_t count, double* out,
                   double& old);
int32_t RateOfChangeOf(const double* back, const double* now, int32_t count, double* out,
                       double& old);

// Bar by bar: out[i] is a[i] - b[i] (the difference) or a[i] + (a[i] - b[i])
// (the zero-lag sum), the marker when either is missing.
int32_t DifferencesOf(const double* a, const double* b, int32_t count, double* out);
int32_t ZeroLagSumsOf(const double* a, const double* b, int32_t count, double* out);

}  // namespace math_detail
