#include "plotmere/core/math/moving_averages.h"

#include <algorithm>

#include "plotmere/core/math/bounded_output.h"
#include "plotmere/core/math/series_reader.h"
#include "plotmere/core/math/weighted_window.h"
#include "plotmere/core/math/window_anchor.h"

using namespace math_detail;

namespace {

// The first bar a resumed run must write: start, or the first bar the
// previous run did not reach when that lies earlier.
int32_t ResumeBar(const CSeries& dst, int32_t start, int32_t offset) {
    if (start <= 0) return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(CoveredEnd(dst, offset), 0, start));
}

// Sums oldest first, as a run from bar 0 accumulates its first values.
template <class R>
SmaWindow SmaWindowBefore(const R& src, int32_t bar, int32_t keep) {
    SmaWindow w;
    w.oldest = bar;
    for (int32_t i = bar - 1; i >= 0 && w.held < keep; --i) {
        if (IsNoValue(src.Get(i))) continue;
        ++w.held;
        w.oldest = i;
    }
    for (int32_t i = w.oldest; i < bar; ++i) {
        const double x = src.Get(i);
        if (!IsNoValue(x)) w.sum += x;
    }
    return w;
}

// state, when given, is resumed from when it lies between the anchor and from
// (it holds what the replay from the anchor would have reached) and saved
// before the last bar.
template <class R>
void RunSma(const R& src, const BoundedOutput& out, int32_t from, int32_t n, int32_t offset,
            SmaState* state) {
    const int32_t count = src.Count();
    const int32_t spacing = AnchorSpacing(n);
    const double divisor = n;
    int32_t anchor = AnchorAtOrBefore(from, spacing);
    bool resume = state && state->n == n && state->bar >= anchor && state->bar <= from &&
                  state->bar < count;
    for (; anchor < count;) {
        const int32_t blockEnd = NextAnchor(anchor, spacing, count);
        int32_t b = anchor;
        SmaWindow w;
        if (resume) {
            b = state->bar;
            w = state->window;
            resume = false;
        } else {
            w = SmaWindowBefore(src, anchor, n - 1);
        }
        for (; b < blockEnd; ++b) {
            if (state && b == count - 1) *state = {b, n, w};
            const double x = src.Get(b);
            // A bar a run from scratch leaves empty is emptied here too: its
            // input may have gone missing since the last run wrote it.
            if (IsNoValue(x) || ++w.held < n) {
                if (b >= from) out.Put(static_cast<int64_t>(b) + offset, kNoValue);
                if (!IsNoValue(x)) w.sum += x;
                continue;
            }
            w.sum += x;
            if (b >= from) out.Put(static_cast<int64_t>(b) + offset, w.sum / divisor);
            double oldest;
            while (IsNoValue(oldest = src.Get(w.oldest))) ++w.oldest;
            w.sum -= oldest;
            ++w.oldest;
            --w.held;
        }
        anchor = blockEnd;
    }
}

// Seeds from bar 0 and returns the bar after the seed, or -1 when the source
// has fewer than n present values. The bars before the seed from `from` on
// are emptied.
template <class R>
int32_t SeedEma(const R& src, const BoundedOutput& out, int32_t from, int32_t n, int32_t offset,
                double& ema) {
    double sum = 0.0;
    int32_t held = 0;
    for (int32_t b = 0; b < src.Count(); ++b) {
        const double x = src.Get(b);
        if (IsNoValue(x)) {
            if (b >= from) out.Put(static_cast<int64_t>(b) + offset, kNoValue);
            continue;
        }
        sum += x;
        if (++held < n) {
            if (b >= from) out.Put(static_cast<int64_t>(b) + offset, kNoValue);
            continue;
        }
        ema = sum / n;
        out.Put(static_cast<int64_t>(b) + offset, ema);
        return b + 1;
    }
    return -1;
}

template <class R>
void RunEma(const R& src, CSeries& dst, int32_t start, int32_t n, int32_t offset) {
    const BoundedOutput out(dst);
    int32_t from = ResumeBar(dst, start, offset);
    const int64_t before = static_cast<int64_t>(from) + offset - 1;
    double ema =
        from > 0 && before >= 0 ? dst.GetLastValid(static_cast<int32_t>(before)) : kNoValue;
    // No earlier output means the seed is not behind us: a resumed run then
    // computes exactly as a run from scratch.
    if (IsNoValue(ema)) from = SeedEma(src, out, from, n, offset, ema);
    if (from < 0) return;
    const double factor = 2.0 / (n + 1.0);
    for (int32_t b = from; b < src.Count(); ++b) {
        const double x = src.Get(b);
        if (IsNoValue(x)) {
            out.Put(static_cast<int64_t>(b) + offset, kNoValue);
            continue;
        }
        ema = ema + (x - ema) * factor;
        out.Put(static_cast<int64_t>(b) + offset, ema);
    }
}

template <class R>
void RunWma(const R& src, const BoundedOutput& out, int32_t from, int32_t n, int32_t offset) {
    for (int32_t e = from; e < src.Count(); ++e)
        out.Put(static_cast<int64_t>(e) + offset, WeightedAverageAt(src, e, n));
}

}  // namespace

int32_t CalcSMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                      int32_t offset) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    const int32_t from = ResumeBar(dst, start, offset);
    WithReader(src,
               [&](const auto& r) { RunSma(r, BoundedOutput(dst), from, n, offset, nullptr); });
    SetOutputCount(dst, static_cast<int64_t>(count) + offset);
    return count;
}

int32_t CalcSMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                      int32_t offset, SmaState& state) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    const int32_t from = ResumeBar(dst, start, offset);
    WithReader(src,
               [&](const auto& r) { RunSma(r, BoundedOutput(dst), from, n, offset, &state); });
    SetOutputCount(dst, static_cast<int64_t>(count) + offset);
    return count;
}

int32_t CalcEMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                      int32_t offset) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    WithReader(src, [&](const auto& r) { RunEma(r, dst, start, n, offset); });
    SetOutputCount(dst, static_cast<int64_t>(count) + offset);
    return count;
}

int32_t CalcWMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                      int32_t offset) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    // Bars before n - 1 never get a value in a run from scratch, so a resumed
    // run does not give them one either.
    const int32_t from = std::max(ResumeBar(dst, start, offset), n - 1);
    WithReader(src, [&](const auto& r) { RunWma(r, BoundedOutput(dst), from, n, offset); });
    SetOutputCount(dst, static_cast<int64_t>(count) + offset);
    return count;
}

int32_t CalcMASeriesByType(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                           int32_t offset, int32_t type) {
    switch (type) {
        case 0:
            return CalcSMASeries(src, dst, start, n, offset);
        case 1:
            return CalcEMASeries(src, dst, start, n, offset);
        case 2:
            return CalcWMASeries(src, dst, start, n, offset);
        default:
            return 0;
    }
}
