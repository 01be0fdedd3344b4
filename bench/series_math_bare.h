/*
 * Computes averages, bands, oscillators and a regression line straight from vectors of bars, with
 * kNoValue marking a bar that has no value. Outputs are indexed but not resized, so the caller
 * sizes them to the source. Several functions write nothing at a bar they cannot compute, so their
 * outputs should arrive filled with kNoValue. The composed ones rely on this: Bollinger, Cci and
 * Macd run Sma or Ema first and then test the intermediate results for missing bars.
 */
#pragma once

// Bare loops over plain arrays that compute the same recurrences as the
// series math, with the same handling of missing bars: the floor that the
// series functions are measured against.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "plotmere/core/math/branchless.h"
#include "plotmere/core/math/staged_smoothing.h"
#include "plotmere/core/series/no_value.h"

namespace series_math_bare {

using Values = std::vector<double>;

// An exact comparison with the marker, so a NaN would count as present.
inline bool Missing(double x) {
    return x == kNoValue;
}

// A signed count lets window starts such as b - n + 1 go below zero and be compared without
// wrapping.
inline int32_t Count(const Values& v) {
    return static_cast<int32_t>(v.size());
}

// The mean of the last n present values. The running sum starts afresh at
// every anchor bar (every max(4n, 128) bars) from the n - 1 present values
// before it, oldest first, as the series function's does.
inline void Sma(const Values& src, int32_t n, Values& dst) {
    // A length of 20 gives 128 bars between anchors, a length of 50 gives 200. Starting afresh
    // keeps rounding errors of the running sum from building up over the whole series.
    const int32_t spacing = std::max(4 * n, 128);
    double sum = 0.0;
    int32_t held = 0, oldest = 0;
    for (int32_t b = 0, anchor = spacing; b < Count(src); ++b) {
        if (b == anchor) {
            anchor += spacing;
            sum = 0.0;
            held = 0;
            oldest = b;
            // Walks back until n - 1 present values are held, or the series begins, which leaves
            // room for bar b itself. If none is found, oldest stays at b.
            for (int32_t i = b - 1; i >= 0 && held < n - 1; --i)
                if (!Missing(src[i])) ++held, oldest = i;
            for (int32_t i = oldest; i < b; ++i)
                if (!Missing(src[i])) sum += src[i];
        }
        const double x = src[b];
        if (Missing(x)) continue;
        sum += x;
        if (++held < n) continue;
        // The window now holds exactly n present values. Dropping the oldest leaves n - 1 for the
        // next present bar. With n = 3 and 1, 2, missing, 6, the last bar gets 9 / 3 = 3; then 1
        // leaves and the sum is 8.
        dst[b] = sum / n;
        while (Missing(src[oldest])) ++oldest;
        // Oldest has been moved past missing bars first, otherwise the marker itself would be
        // subtracted from the sum.
        sum -= src[oldest++];
        --held;
    }
}

// The first loop averages the first n present values as the seed, and the second goes on from the
// bar after it. Missing bars are left unwritten and do not change ema. With n = 3 the factor is
// 0.5, so 1, 2, 3 seed 2 and a following 6 gives 4.
inline void Ema(const Values& src, int32_t n, Values& dst) {
    const double factor = 2.0 / (n + 1.0);
    double sum = 0.0, ema = 0.0;
    int32_t held = 0, b = 0;
    for (; b < Count(src) && held < n; ++b) {
        if (Missing(src[b])) continue;
        sum += src[b];
        if (++held == n) dst[b] = ema = sum / n;
    }
    for (; b < Count(src); ++b) {
        const double x = src[b];
        if (Missing(x)) continue;
        ema = ema + (x - ema) * factor;
        dst[b] = ema;
    }
}

// Each window is summed anew. The weight advances over a missing bar too, so a present value is
// weighted by its position, and the denominator stays fixed. For 1, 2, 3 with n = 3 the result is
// (1 + 4 + 9) / 6, about 2.33.
inline void Wma(const Values& src, int32_t n, Values& dst) {
    const double denominator = n * (n + 1) / 2.0;
    for (int32_t e = n - 1; e < Count(src); ++e) {
        double numerator = 0.0, weight = 1.0;
        for (int32_t i = e - n + 1; i <= e; ++i, weight += 1.0)
            if (!Missing(src[i])) numerator += weight * src[i];
        dst[e] = numerator / denominator;
    }
}

// Wilder's smoothing of gains and losses, seeded over the changes before bar n.
inline void Rsi(const Values& src, int32_t n, Values& dst) {
    double gain = 0.0, loss = 0.0, previous = kNoValue;
    int32_t b = 0;
    for (; b < n && b < Count(src); ++b) {
        const double x = src[b];
        if (Missing(x)) continue;
        if (!Missing(previous)) {
            gain += std::max(x - previous, 0.0);
            loss += std::max(previous - x, 0.0);
        }
        previous = x;
    }
    gain /= n;
    loss /= n;
    for (; b < Count(src); ++b) {
        const double x = src[b];
        if (Missing(x)) continue;
        const double d = x - previous;
        previous = x;
        // The new change enters with weight 1 / n and the old average keeps (n - 1) / n. With n =
        // 14, an average gain of 1 and a rise of 2, the gain becomes 15 / 14.
        gain = (math_detail::NotBelowZero(d) + gain * (n - 1)) / n;
        loss = (math_detail::NotBelowZero(-d) + loss * (n - 1)) / n;
        // A zero loss would divide by zero, so it is handled apart: no movement at all gives no
        // value, gains alone give 100. A gain of 3 against a loss of 1 gives 100 - 100 / 4 = 75.
        dst[b] = loss == 0.0 ? (gain == 0.0 ? kNoValue : 100.0) : 100.0 - 100.0 / (gain / loss + 1.0);
    }
}

// Sample deviation around each bar's average over the n bars ending there.
inline void Bollinger(const Values& src, int32_t n, double k, Values& average, Values& upper,
                      Values& lower) {
    // Must run first, since the loop below centres its squares on these averages.
    Sma(src, n, average);
    for (int32_t b = 0; b < Count(src); ++b) {
        const double m = average[b], x = src[b];
        if (Missing(m) || Missing(x)) continue;
        double s = 0.0;
        for (int32_t i = std::max(0, b - n + 1); i <= b; ++i)
            if (!Missing(src[i])) s += (src[i] - m) * (src[i] - m);
        // Needs n of at least 2, because the divisor is n - 1.
        const double dev = std::sqrt(s / (n - 1)) * k;
        upper[b] = m + dev;
        lower[b] = m - dev;
    }
}

// The sample deviation of the last n present values at every bar: the window
// of each present value is the n present values up to it, summed newest first
// for the mean, then its squared deviations from the oldest on; a missing bar
// takes its latest present value's.
inline void StdDev(const Values& src, int32_t n, Values& dst) {
    // Packing the present values together makes each window a contiguous run of n, whatever gaps
    // the source has.
    Values present;
    present.reserve(src.size());
    // Written as it stands until n present values have been seen, so every bar of dst gets
    // assigned, unlike in Sma.
    double deviation = kNoValue;
    for (int32_t b = 0; b < Count(src); ++b) {
        if (!Missing(src[b])) {
            present.push_back(src[b]);
            if (Count(present) >= n) {
                // Taken after the push, so the newest value ends the window. For 2, 4, 6 the mean
                // is 4, the squares sum to 8, and the deviation is the root of 8 / 2, which is 2.
                const double* w = present.data() + (Count(present) - n);
                double sum = 0.0;
                for (int32_t i = n - 1; i >= 0; --i) sum += w[i];
                const double mean = sum / n;
                double squares = 0.0;
                for (int32_t i = 0; i < n; ++i) squares += (w[i] - mean) * (w[i] - mean);
                deviation = std::sqrt(squares / (n - 1));
            }
        }
        dst[b] = deviation;
    }
}

inline void Subtract(const Values& a, const Values& b, Values& dst) {
    for (int32_t i = 0; i < Count(a); ++i)
        dst[i] = Missing(a[i]) || Missing(b[i]) ? kNoValue : a[i] - b[i];
}

inline void Macd(const Values& src, int32_t nA, int32_t nB, int32_t nSignal, Values& emaA,
                 Values& emaB, Values& macd, Values& signal, Values& difference) {
    // The order matters: signal is an Ema of the difference, so it is seeded only once both
    // averages exist. With no gaps and lengths 12, 26 and 9, macd starts at index 25 and signal at
    // index 33.
    Ema(src, nA, emaA);
    Ema(src, nB, emaB);
    Subtract(emaA, emaB, macd);
    Ema(macd, nSignal, signal);
    Subtract(macd, signal, difference);
}

struct Range {
    double high, low;
};

// The present highs and lows of the n bars ending at bar.
inline Range RangeOver(const Values& high, const Values& low, int32_t bar, int32_t n) {
    // Starts from the bar's own values, so callers make sure that they are present. Near the start
    // of the series the window is simply shorter.
    Range r{high[bar], low[bar]};
    for (int32_t i = std::max(bar - n + 1, 0); i < bar; ++i) {
        if (!Missing(high[i]) && high[i] > r.high) r.high = high[i];
        if (!Missing(low[i]) && low[i] < r.low) r.low = low[i];
    }
    return r;
}

// Stricter than Sma: a single missing bar in the window, or too few bars, gives no value.
inline double FullWindowMean(const Values& v, int32_t bar, int32_t n) {
    if (bar - n + 1 < 0) return kNoValue;
    double sum = 0.0;
    for (int32_t i = bar; i > bar - n; --i) {
        if (Missing(v[i])) return kNoValue;
        sum += v[i];
    }
    return sum / n;
}

inline void Stochastic(const Values& high, const Values& low, const Values& close, int32_t kN,
                       int32_t dN, int32_t slowN, Values& k, Values& d, Values& slow) {
    for (int32_t b = 0; b < Count(close); ++b) {
        if (Missing(high[b]) || Missing(low[b]) || Missing(close[b])) continue;
        const Range r = RangeOver(high, low, b, kN);
        // A flat range would divide by zero and counts as 100. A close of 18 in a range of 10 to
        // 20 gives 80.
        k[b] = r.high == r.low ? 100.0 : (close[b] - r.low) / (r.high - r.low) * 100.0;
        // Reads the k just stored along with earlier ones, as slow does with d, so the three must
        // be computed in this order within a bar.
        d[b] = FullWindowMean(k, b, dN);
        slow[b] = FullWindowMean(d, b, slowN);
    }
}

inline void WilliamsR(const Values& high, const Values& low, const Values& close, int32_t n,
                      Values& dst) {
    // Begins at the first full window, whereas Stochastic also accepts shorter ones.
    for (int32_t b = n - 1; b < Count(close); ++b) {
        if (Missing(high[b]) || Missing(low[b]) || Missing(close[b])) continue;
        const Range r = RangeOver(high, low, b, n);
        // Measured down from the high: a close of 18 in a range of 10 to 20 gives -20. A flat
        // range gives no value.
        dst[b] = r.high == r.low ? kNoValue : -((r.high - close[b]) / (r.high - r.low) * 100.0);
    }
}

inline void Cci(const Values& src, int32_t n, Values& average, Values& dst) {
    Sma(src, n, average);
    for (int32_t b = n - 1; b < Count(src); ++b) {
        const double m = average[b], x = src[b];
        if (Missing(m) || Missing(x)) continue;
        double deviation = 0.0;
        int32_t present = 0;
        for (int32_t i = b - n + 1; i <= b; ++i) {
            if (Missing(src[i])) continue;
            deviation += std::fabs(src[i] - m);
            ++present;
        }
        // Bar b is present, so the count is never zero here. For 1, 2, 6 the mean is 3 and the
        // mean deviation 2, giving 3 / 0.03 = 100.
        dst[b] = deviation == 0.0 ? kNoValue : (x - m) / (deviation / present * 0.015);
    }
}

// The simple average of the true range.
inline void Atr(const Values& high, const Values& low, const Values& close, int32_t n,
                Values& trueRange, Values& dst) {
    for (int32_t b = 0; b < Count(close); ++b) {
        const double h = high[b], l = low[b];
        const double p = b > 0 ? close[b - 1] : kNoValue;
        // The previous close widens the range over a gap: high 12, low 10 and previous close 8
        // give 4. Without a previous close only the bar's own range counts.
        trueRange[b] = Missing(h) || Missing(l) ? kNoValue
                       : Missing(p)             ? h - l
                                                : std::max(h, p) - std::min(l, p);
    }
    Sma(trueRange, n, dst);
}

inline void Adx(const Values& high, const Values& low, const Values& close, int32_t nDI,
                int32_t nADX, Values& plusDI, Values& minusDI, Values& adx) {
    double tr = 0.0, plus = 0.0, minus = 0.0, dxSum = 0.0, value = 0.0;
    // A missing ph marks that no earlier bar has been taken.
    double ph = kNoValue, pl = 0.0, pc = 0.0;
    int32_t seeded = 0, counter = 1;
    const double f = (nDI - 1.0) / nDI;
    for (int32_t b = 0; b < Count(close); ++b) {
        const double h = high[b], l = low[b], c = close[b];
        if (Missing(h) || Missing(l) || Missing(c)) continue;
        const double up = math_detail::NotBelowZero(h - ph);
        const double down = math_detail::NotBelowZero(pl - l);
        const double t = std::max(h, pc) - std::min(l, pc);
        // Must be read before ph is overwritten below. On the first bar the moves are worked out
        // from placeholders, and the continue that follows discards them.
        const bool first = Missing(ph);
        ph = h, pl = l, pc = c;
        if (first || t <= 0.0) continue;
        // The conditions pick one side of the bar's movement, the larger, and a tie goes to up.
        const double p = math_detail::KeptIf(!(up < down), up);
        const double m = math_detail::KeptIf(down > up, down);
        if (seeded < nDI) {
            tr += t, plus += p, minus += m;
            ++seeded;
            continue;
        }
        // These are decayed sums, not averages; the common scale cancels in the ratios below.
        // Since t is above zero here, tr is too, and the divisions hold.
        tr = tr * f + t, plus = plus * f + p, minus = minus * f + m;
        const double pd = plus / tr * 100.0, md = minus / tr * 100.0;
        plusDI[b] = pd;
        minusDI[b] = md;
        // Equal values give 0 directly, which also covers both being zero, where the quotient
        // would be 0 / 0.
        const double dx = pd == md ? 0.0 : std::fabs(pd - md) / (pd + md) * 100.0;
        if (++counter < nADX) {
            dxSum += dx;
        } else if (counter == nADX) {
            value = dxSum / nADX;
        } else {
            // With nADX = 14, a value of 20 and a dx of 34, the result is (260 + 34) / 14 = 21.
            // Only this branch writes adx.
            value = value * ((nADX - 1.0) / nADX) + dx / nADX;
            adx[b] = value;
        }
    }
}

inline void Aroon(const Values& high, const Values& low, int32_t n, Values& up, Values& down) {
    for (int32_t b = n - 1; b < Count(high); ++b) {
        int32_t hi = -1, lo = -1;
        for (int32_t i = b - n + 1; i <= b; ++i) {
            // The strict comparison keeps the earliest of equal highs. An extreme at bar b scores
            // 100; with n = 25, one five bars back scores 80.
            if (!Missing(high[i]) && (hi < 0 || high[i] > high[hi])) hi = i;
            if (!Missing(low[i]) && (lo < 0 || low[i] < low[lo])) lo = i;
        }
        if (hi >= 0) up[b] = static_cast<double>(hi - b + n) / n * 100.0;
        if (lo >= 0) down[b] = static_cast<double>(lo - b + n) / n * 100.0;
    }
}

// The change of each present value against the nearest present value at or
// before n bars back.
template <class Change>
void ChangeOverBars(const Values& src, int32_t n, Values& dst, Change change) {
    int32_t old = -1;
    for (int32_t b = n; b < Count(src); ++b) {
        // When the bar n back is missing, old keeps the last present index before it. With n = 2
        // and 10, missing, 15, 16, bars 2 and 3 are both compared with 10, giving differences of 5
        // and 6.
        if (!Missing(src[b - n])) old = b - n;
        dst[b] = Missing(src[b]) || old < 0 ? kNoValue : change(src[b], src[old]);
    }
}

inline void Momentum(const Values& src, int32_t n, Values& dst) {
    ChangeOverBars(src, n, dst, [](double x, double old) { return x - old; });
}

inline void Roc(const Values& src, int32_t n, Values& dst) {
    ChangeOverBars(src, n, dst, [](double x, double old) {
        // A zero base has no percentage change and is reported as 0.
        return old == 0.0 ? 0.0 : (x - old) / old * 100.0;
    });
}

// In thousands, from 0 at the first bar with close and volume present.
inline void Obv(const Values& volume, const Values& close, Values& dst) {
    double thousands = 0.0, lastClose = kNoValue;
    for (int32_t b = 0; b < Count(close); ++b) {
        const double v = volume[b], c = close[b];
        if (Missing(v) || Missing(c)) continue;
        if (!Missing(lastClose)) {
            if (c > lastClose) thousands += v / 1000.0;
            if (c < lastClose) thousands -= v / 1000.0;
            // Skipped on the first usable bar, which only supplies lastClose. An unchanged close
            // repeats the total.
            dst[b] = thousands;
        }
        lastClose = c;
    }
}

inline void Trix(const Values& src, int32_t n, int32_t signalN, Values& trix, Values& signal,
                 Values& difference) {
    auto t = math_detail::SeedCountedChain(n, n, n);
    const double fs = math_detail::SmoothingFactor(signalN);
    double sum = 0.0, sig = 0.0;
    int32_t held = 0;
    for (int32_t b = 0; b < Count(src); ++b) {
        if (Missing(src[b])) continue;
        // Read before Add, which moves the third stage on; afterwards the old value needed for the
        // change would be gone.
        const double previous = t.e[2];
        if (t.Add(src[b]) != decltype(t)::kRunning) continue;
        const double v = previous == 0.0 ? 0.0 : (t.e[2] - previous) / previous * 100.0;
        trix[b] = v;
        if (held < signalN) {
            sum += v;
            // The bar that completes the seed falls through, so signal and difference begin on
            // that bar, while trix begins earlier.
            if (++held < signalN) continue;
            sig = sum / signalN;
        } else {
            sig = sig + (v - sig) * fs;
        }
        signal[b] = sig;
        difference[b] = v - sig;
    }
}

// The least-squares line through the present values of the n bars ending at
// each bar, at its last present position: stepped along from the first
// present position to past the window's end and back, as the fit that also
// sums the residuals on the way steps.
inline void LinearRegression(const Values& src, int32_t n, Values& dst) {
    for (int32_t b = n - 1; b < Count(src); ++b) {
        const int32_t first = b - n + 1;
        double points = 0.0, sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
        int32_t firstPresent = -1, lastPresent = first;
        for (int32_t i = first; i <= b; ++i) {
            const double y = src[i];
            if (Missing(y)) continue;
            const double x = i - first + 1;
            points += 1.0, sx += x, sy += y, sxx += x * x, sxy += x * y;
            if (firstPresent < 0) firstPresent = i;
            lastPresent = i;
        }
        if (firstPresent < 0) continue;
        // Terms of the least-squares slope, with x counted from 1 at the window's first bar. A
        // single present point makes the denominator zero, and the slope is then taken as 0.
        const double numerator = sxy * points - sy * sx;
        const double denominator = sxx * points - sx * sx;
        const double slope = numerator == 0.0 || denominator == 0.0 ? 0.0 : numerator / denominator;
        double v = sy / points - slope * sx / points + slope * (firstPresent - first + 1);
        for (int32_t i = firstPresent; i <= b; ++i) v += slope;
        // The loop has stepped to one position past b, so this steps back to the last present one.
        // With 1, 2, missing and n = 3 the slope is 1: v goes from 1 to 4, then back 2 steps to 2.
        dst[b] = v - slope * (b - lastPresent + 1);
    }
}

}  // namespace series_math_bare
