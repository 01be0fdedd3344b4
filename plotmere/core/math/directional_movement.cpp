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
        const double up = std::max(h - high, 0.0);
        const double down = std::max(low - l, 0.0);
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
            for (int32_t b = from; b < count; ++b) {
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
