#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// Oscillators of two or three chained exponential averages (factor 2/(n+1)).
// Each keeps its averages in a caller-held state array holding them as they
// stood before the last bar visited (state[0] is the no-value marker while
// still seeding); a run with start > 0 continues from it and gives exactly the
// outputs of a run from scratch, emptying the bars from start on that such a
// run leaves empty. Bars without a value keep what their slot held; nothing
// is written outside an output's capacity. Each sets its outputs' counts to
// the input count (the shortest input's) and returns it.

// TRIX: the change in percent of e3 against its previous value (0 when that
// is 0), e1..e3 seeded in stages (e2 from e1's seed and its next n - 1
// values, e3 likewise). The first signalN TRIX values, from the present value
// after e3's seed on, seed the signal with their mean; from the bar of that
// seed on, signal (factor 2/(signalN+1)) and difference = TRIX - signal are
// written. With log every input is replaced by its base-10 logarithm (values
// of 0 and below by that of the no-value marker). state: e1, e2, e3, signal.
int32_t CalcTRIXSeries(const CSeriesView& src, CSeries& trix, CSeries& signal, CSeries& difference,
                       int32_t start, int32_t n, int32_t signalN, bool log, double state[4]);

// TRIX without a signal: from the present value after e3's seed on, TRIX and,
// where the TRIX of the bar lag bars earlier is present, that earlier TRIX and
// the difference TRIX - earlier. state: e1, e2, e3.
int32_t CalcTRIXSeriesAlt(const CSeriesView& src, CSeries& trix, CSeries& lagged,
                          CSeries& difference, int32_t start, int32_t n, int32_t lag, bool log,
                          double state[3]);

// True strength index over the changes m of the present values against the
// previous present value: a1, b1 smooth m and |m| (nA), a2, b2 smooth those
// (nB), a2 and b2 seeded with the mean of the nB smoothed values after a1's
// seed; TSI = a2 / b2 * 100 where b2 is not 0. The first signalN TSI values
// seed the signal; from that bar on signal and histogram = TSI - signal are
// written. The trend colour, written with every histogram: once |histogram|
// reaches threshold, c1 when it is >= 0 (c3 when the previous such histogram
// was <= 0, as it is taken to be before the first), c2 when below 0 (c4 when
// the previous was >= 0); below threshold the last colour again, the
// no-value marker before the first. state: a1, a2, b1, b2.
int32_t CalcTSISeries(const CSeriesView& src, CSeries& tsi, CSeries& signal, CSeries& histogram,
                      CSeries& trendColour, int32_t start, int32_t nA, int32_t nB, int32_t signalN,
                      double c1, double c2, double c3, double c4, double threshold,
                      double state[4]);

// The true strength index without the trend colour.
int32_t CalcTSIBasicSeries(const CSeriesView& src, CSeries& tsi, CSeries& signal,
                           CSeries& histogram, int32_t start, int32_t nA, int32_t nB,
                           int32_t signalN, double state[4]);

// Ergodic oscillator: as the true strength index with c = C - O smoothed in
// place of m and r = H - L in place of |m|, over the bars with all four
// present: EO = o2 / t2 * 100 where t2 is not 0. state: o1, o2, t1, t2.
int32_t CalcErgodicSeries(const CSeriesView& open, const CSeriesView& high, const CSeriesView& low,
                          const CSeriesView& close, CSeries& eo, CSeries& signal,
                          CSeries& histogram, int32_t start, int32_t nA, int32_t nB,
                          int32_t signalN, double state[4]);

// Directional trend index over the bars with high and low present: x = max(H
// - previous H, 0) - max(previous L - L, 0) and |x| smoothed in three stages
// (nA, nB, nC); the first stage seeded with the means of H - L and |H - L|
// over the nA bars after the first, the later ones from the seed before and
// its next nB - 1 (nC - 1) updates. DTI = e3(x) / e3(|x|) * 100 where e3(|x|)
// is not 0, first at the last seeding bar. state: x1, x2, x3, |x|1, |x|2,
// |x|3.
int32_t CalcDTISeries(const CSeriesView& high, const CSeriesView& low, CSeries& dst, int32_t start,
                      int32_t nA, int32_t nB, int32_t nC, double state[6]);
