#include "plotmere/core/math/directional_movement.h"

#include <algorithm>
#include <cmath>

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/branchless.h"
#include "plotmere/core/math/saved_state.h"
#include "plotmere/core/math/series_reader.h"

using namespace math_detail;

namespace {

struct Movement {
    double tr;
    double plus;
    double minus;
};

struct PreviousBar {
    double high, low, close;

    Movement To(double h, double l) const {
        const double up = NotBelowZero(h - high);
        const double down = NotBelowZero(low - l);
        return {std::max(h, close) - std::min(l, close), KeptIf(!(up < down), up),
                KeptIf(down > up, down)};
    }
};

struct Sums {
    double tr = 0.0, plus = 0.0, minus = 0.0;
};

struct Adx {
    int32_t nDI, nADX;
    Sums sums;
    int32_t seeded = 0;  // bars summed into the DI seed, nDI once it is done
    int32_t counter = 1;
    double dxSum = 0.0;
    double value = 0.0;
    // The smoothing factors, worked out once rather than at every bar.
    double diKeeps = (nDI - 1.0) / nDI;
    double adxKeeps = (nADX - 1.0) / nADX;
};

struct Outputs {
    BoundedOutput plus, minus, adx;

    void Clear(int32_t bar) const {
        for (const BoundedOutput* o : {&plus, &minus, &adx}) o->Put(bar, kNoValue);
    }
};

// One bar with a true range above 0 after the DI seed. Inlined into the bar
// loop, so the sums stay in registers rather than going through memory.
[[gnu::always_inline]] inline void Smooth(Adx& a, const Movement& m, int32_t bar, const Outputs& out) {
    const double f = a.diKeeps;
    a.sums = {a.sums.tr * f + m.tr, a.sums.plus * f + m.plus, a.sums.minus * f + m.minus};
    const double plusDI = a.sums.plus / a.sums.tr * 100.0;
    const double minusDI = a.sums.minus / a.sums.tr * 100.0;
    out.plus.Put(bar, plusDI);
    out.minus.Put(bar, minusDI);
    const double dx =
        plusDI == minusDI ? 0.0 : std::fabs(plusDI - minusDI) / (plusDI + minusDI) * 100.0;
    ++a.counter;
    if (a.counter < a.nADX) {
        a.dxSum += dx;
    } else if (a.counter == a.nADX) {
        a.value = a.dxSum / a.nADX;
    } else {
        a.value = a.value * a.adxKeeps + dx / a.nADX;
        out.adx.Put(bar, a.value);
    }
}

// Bars first .. end - 1 once the DI and the ADX are seeded (every bar before
// end in the outputs' capacity): Smooth's steps in a loop of their own, the
// sums in local variables the compiler keeps in registers, and the two DI
// divisions by the same true range done side by side. Leaves a and previous
// as they stand after them.
template <class R>
[[gnu::noinline]] void SmoothedBars(const R& highs, const R& lows, const R& closes, int32_t first,
                                    int32_t end, Adx& a, PreviousBar& previous, double* plusOut,
                                    double* minusOut, double* adxOut) {
    using Pair = double __attribute__((vector_size(16)));
    const double f = a.diKeeps, adxKeeps = a.adxKeeps, nADX = a.nADX;
    double tr = a.sums.tr, value = a.value;
    Pair directional = {a.sums.plus, a.sums.minus};
    PreviousBar last = previous;
    for (int32_t b = first; b < end; ++b) {
        const double h = highs.At(b), l = lows.At(b), c = closes.At(b);
        if (!AllPresent(h, l, c)) continue;
        const Movement m = last.To(h, l);
        last = {h, l, c};
        if (m.tr <= 0.0) {
            plusOut[b] = minusOut[b] = adxOut[b] = kNoValue;
            continue;
        }
        tr = tr * f + m.tr;
        directional = directional * f + Pair{m.plus, m.minus};
        const Pair di = directional / tr * 100.0;
        const double plusDI = di[0], minusDI = di[1];
        plusOut[b] = plusDI;
        minusOut[b] = minusDI;
        const double dx =
            plusDI == minusDI ? 0.0 : std::fabs(plusDI - minusDI) / (plusDI + minusDI) * 100.0;
        value = value * adxKeeps + dx / nADX;
        adxOut[b] = value;
    }
    a.sums = {tr, directional[0], directional[1]};
    a.value = value;
    previous = last;
}

// Where a run with start > 0 can continue: only once the ADX has been
// written, since the DX seed sum and the counter are not part of the state.
// Returns the bar, with a and previous set, or 0 for a run from scratch.
int32_t Resume(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
               const CSeries& adx, int32_t from, Adx& a, PreviousBar& previous) {
    if (from <= 0) return 0;
    const double value = adx.GetLastValid(std::min(from, adx.GetCount()) - 1);
    const int32_t p = LastCompleteBefore({&high, &low, &close}, from);
    if (IsNoValue(value) || p < 0) return 0;
    a.value = value;
    a.seeded = a.nDI;
    a.counter = a.nADX;
    previous = {high.GetValue(p), low.GetValue(p), close.GetValue(p)};
    return from;
}

}  // namespace

int32_t CalcADXSeries(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
                      CSeries& plusDI, CSeries& minusDI, CSeries& adx, int32_t start, int32_t nDI,
                      int32_t nADX, double& stateTR, double& statePlus, double& stateMinus) {
    const int32_t count = ShortestCount({&high, &low, &close});
    if (nDI < 1 || nADX < 1) return count;
    Adx a{nDI, nADX, {stateTR, statePlus, stateMinus}};
    PreviousBar previous{kNoValue, kNoValue, kNoValue};
    const int32_t saved = ResumeFromSavedState(plusDI, start, count, !IsNoValue(stateTR));
    const int32_t from = Resume(high, low, close, adx, saved, a, previous);
    if (from == 0) a = Adx{nDI, nADX, Sums{}};
    const Outputs out{BoundedOutput(plusDI), BoundedOutput(minusDI), BoundedOutput(adx)};
    stateTR = kNoValue;
    bool started = from > 0;
    WithReaders(
        [&](const auto& highs, const auto& lows, const auto& closes) {
            // Copies, which the writes to the outputs cannot alias: the sums
            // stay in registers.
            Adx s = a;
            PreviousBar last = previous;
            bool begun = started;
            // The last bar saves the state first, and bars past an output's
            // capacity are written through its bounds.
            const int32_t smoothedEnd = std::min(
                {count - 1, plusDI.GetCapacity(), minusDI.GetCapacity(), adx.GetCapacity()});
            for (int32_t b = from; b < count; ++b) {
                if (begun && s.seeded == nDI && s.counter >= nADX && b < smoothedEnd) {
                    SmoothedBars(highs, lows, closes, b, smoothedEnd, s, last, plusDI.GetBuffer(),
                                 minusDI.GetBuffer(), adx.GetBuffer());
                    b = smoothedEnd - 1;
                    continue;
                }
                if (b == count - 1 && s.seeded == nDI) {
                    stateTR = s.sums.tr;
                    statePlus = s.sums.plus;
                    stateMinus = s.sums.minus;
                }
                const double h = highs.At(b), l = lows.At(b), c = closes.At(b);
                if (!AllPresent(h, l, c)) continue;
                const Movement m = last.To(h, l);
                const bool first = !begun;
                last = {h, l, c};
                begun = true;
                if (first) continue;
                if (m.tr <= 0.0) {
                    // Writes nothing in a full run; a tick may have given it
                    // values.
                    if (s.seeded == nDI) out.Clear(b);
                    continue;
                }
                if (s.seeded < nDI) {
                    s.sums = {s.sums.tr + m.tr, s.sums.plus + m.plus, s.sums.minus + m.minus};
                    ++s.seeded;
                    continue;
                }
                Smooth(s, m, b, out);
            }
        },
        high, low, close);
    SetOutputCounts({&plusDI, &minusDI, &adx}, count);
    if (plusDI.GetCount() != count) stateTR = kNoValue;
    return count;
}
