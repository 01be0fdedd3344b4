#include "plotmere/core/math/moving_averages.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "plotmere/core/math/anchored_sum_lanes.h"
#include "plotmere/core/math/bounded_output.h"
#include "plotmere/core/math/series_reader.h"
#include "plotmere/core/math/weighted_window.h"
#include "plotmere/core/math/window_anchor.h"
#include "plotmere/core/math/window_lanes.h"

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
    // Mostly the last keep bars are all present: counted without a branch a
    // bar, they are the window.
    if (keep > 0 && bar >= keep) {
        int32_t missing = 0;
        for (int32_t i = bar - keep; i < bar; ++i) missing += IsNoValue(src.At(i));
        if (missing == 0) {
            for (int32_t i = bar - keep; i < bar; ++i) w.sum += src.At(i);
            w.held = keep;
            w.oldest = bar - keep;
            return w;
        }
    }
    w.oldest = bar;
    for (int32_t i = bar - 1; i >= 0 && w.held < keep; --i) {
        if (IsNoValue(src.At(i))) continue;
        ++w.held;
        w.oldest = i;
    }
    for (int32_t i = w.oldest; i < bar; ++i) {
        const double x = src.At(i);
        if (!IsNoValue(x)) w.sum += x;
    }
    return w;
}

// A bar before the window holds n - 1 present values: it only gathers.
template <class R>
void GatherSmaBar(const R& src, const OffsetOutput& out, int32_t b, bool written, SmaWindow& w) {
    const double x = src.At(b);
    // A bar a run from scratch leaves empty is emptied here too: its input
    // may have gone missing since the last run wrote it.
    if (written) out.Put(b, kNoValue);
    if (IsNoValue(x)) return;
    w.sum += x;
    ++w.held;
}

// Bars first .. end - 1 with n - 1 present values in the window before each:
// a present value completes the window, is averaged and the oldest leaves.
// Works on a copy of the window: the writes to the output could alias the
// caller's and would force the sum through memory on every bar.
template <bool kWritten, class R>
void SlideSma(const R& src, const OffsetOutput& out, int32_t first, int32_t end, double divisor,
              SmaWindow& window) {
    SmaWindow w = window;
    for (int32_t b = first; b < end; ++b) {
        const double x = src.At(b);
        if (IsNoValue(x)) {
            if constexpr (kWritten) out.Put(b, kNoValue);
            continue;
        }
        w.sum += x;
        if constexpr (kWritten) out.Put(b, w.sum / divisor);
        double oldest;
        while (IsNoValue(oldest = src.At(w.oldest))) ++w.oldest;
        w.sum -= oldest;
        ++w.oldest;
    }
    window = w;
}

// Walks bars b .. end - 1: bars before the window is full only gather, the
// rest slide it.
template <class R>
void WalkSma(const R& src, const OffsetOutput& out, int32_t b, int32_t end, int32_t writeFrom,
             int32_t writeEnd, int32_t n, SmaWindow& w) {
    const double divisor = n;
    for (; b < end && w.held < n - 1; ++b)
        GatherSmaBar(src, out, b, b >= writeFrom && b < writeEnd, w);
    const int32_t first = std::clamp(writeFrom, b, end);
    const int32_t last = std::clamp(writeEnd, first, end);
    SlideSma<false>(src, out, b, first, divisor, w);
    SlideSma<true>(src, out, first, last, divisor, w);
    SlideSma<false>(src, out, last, end, divisor, w);
}

// Every bar read lies below the source count (the oldest present value is
// never past the bar being added), so the reads go unchecked; each block is
// cut where writing begins and ends, so no bar checks the output's range.
// state, when given, is resumed from when it lies between the anchor and from
// (it holds what the replay from the anchor would have reached) and saved
// before the last bar.
template <class R>
void RunSma(const R& src, const OffsetOutput& out, int32_t from, int32_t n, SmaState* state) {
    const int32_t count = src.Count();
    const int32_t spacing = AnchorSpacing(n);
    const int32_t writeFrom = std::max(from, out.Begin());
    const int32_t writeEnd = std::max(out.End(), writeFrom);
    int32_t anchor = AnchorAtOrBefore(from, spacing);
    bool resume = state && state->n == n && state->bar >= anchor && state->bar <= from &&
                  state->bar < count;
    for (; anchor < count;) {
        // Whole stretches written from their anchor on run in lanes; the one
        // holding the last bar stays here when its state is to be saved.
        if constexpr (std::is_same_v<R, BufferReader>) {
            if (!resume && anchor >= writeFrom && anchor < writeEnd) {
                const int32_t end = std::min(writeEnd, state ? count - 1 : count);
                anchor = AnchoredAveragesOf(src.values, anchor, end, n, spacing, out.Slots(anchor));
                if (anchor >= count) break;
            }
        }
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
        if (state && blockEnd == count && b < count) {
            WalkSma(src, out, b, count - 1, writeFrom, writeEnd, n, w);
            *state = {count - 1, n, w};
            b = count - 1;
        }
        WalkSma(src, out, b, blockEnd, writeFrom, writeEnd, n, w);
        anchor = blockEnd;
    }
}

// Seeds from bar 0 and returns the bar after the seed, or -1 when the source
// has fewer than n present values. The bars before the seed from `from` on
// are emptied.
template <class R>
int32_t SeedEma(const R& src, const OffsetOutput& out, int32_t from, int32_t n, double& ema) {
    double sum = 0.0;
    int32_t held = 0;
    const int32_t writeFrom = std::max(from, out.Begin());
    for (int32_t b = 0; b < src.Count(); ++b) {
        const double x = src.At(b);
        if (!IsNoValue(x)) sum += x;
        if (IsNoValue(x) || ++held < n) {
            if (b >= writeFrom && b < out.End()) out.Put(b, kNoValue);
            continue;
        }
        ema = sum / n;
        if (b >= out.Begin() && b < out.End()) out.Put(b, ema);
        return b + 1;
    }
    return -1;
}

template <class R>
void RunEma(const R& src, CSeries& dst, int32_t start, int32_t n, int32_t offset) {
    const OffsetOutput out(dst, offset);
    int32_t from = ResumeBar(dst, start, offset);
    const int64_t before = static_cast<int64_t>(from) + offset - 1;
    double ema =
        from > 0 && before >= 0 ? dst.GetLastValid(static_cast<int32_t>(before)) : kNoValue;
    // No earlier output means the seed is not behind us: a resumed run then
    // computes exactly as a run from scratch.
    if (IsNoValue(ema)) from = SeedEma(src, out, from, n, ema);
    if (from < 0) return;
    const double factor = 2.0 / (n + 1.0);
    // The bars written lie in first .. end - 1; the rest are computed only.
    const int32_t count = src.Count();
    const int32_t first = std::clamp(out.Begin(), from, count);
    const int32_t end = std::clamp(out.End(), first, count);
    const auto step = [&](int32_t b) {
        const double x = src.At(b);
        if (IsNoValue(x)) return kNoValue;
        ema = ema + (x - ema) * factor;
        return ema;
    };
    for (int32_t b = from; b < first; ++b) step(b);
    for (int32_t b = first; b < end; ++b) out.Put(b, step(b));
    for (int32_t b = end; b < count; ++b) step(b);
}

// One bar of a kept run: the operations of SeedEma and of RunEma's step, in their order.
double StepKeptEma(EmaState& s, double x, double factor) {
    if (IsNoValue(x)) return kNoValue;
    if (s.Seeded()) return s.ema = s.ema + (x - s.ema) * factor;
    s.sum += x;
    if (++s.held < s.n) return kNoValue;
    return s.ema = s.sum / s.n;
}

// Bars from .. src.Count() - 1, every one inside the output, from the state at from; the state
// is left at the last bar.
template <class R>
void RunKeptEma(const R& src, const OffsetOutput& out, int32_t from, EmaState& state) {
    const double factor = 2.0 / (state.n + 1.0);
    const int32_t last = src.Count() - 1;
    EmaState s = state;
    for (int32_t b = from; b < last; ++b) out.Put(b, StepKeptEma(s, src.At(b), factor));
    state = s;
    state.bar = last;
    out.Put(last, StepKeptEma(s, src.At(last), factor));
}

// Whether a run to count bars can go on from the state: it starts at the state's bar and writes
// every bar from there on. A run from bar 0 starts from an empty state.
bool ResumesKeptEma(EmaState& state, int32_t from, int32_t count, int32_t n, int32_t offset,
                    const OffsetOutput& out) {
    if (offset < 0 || from >= count || count > out.End()) return false;
    if (from == 0) state = {0, n, offset};
    return state.bar == from && state.n == n && state.offset == offset;
}

// A kept state is what the next plain run would read back. Unseeded, that run reads back every
// slot before its bar, the slots in front of the first bar too: they must hold nothing.
bool EmptyBeforeFirstBar(const CSeries& dst, int32_t offset) {
    const double* slots = dst.GetBuffer();
    return std::all_of(slots, slots + offset, [](double v) { return IsNoValue(v); });
}

// The state a plain run over count bars leaves: the average before the last bar as the next
// plain run reads it back; none while that finds nothing (it then seeds from bar 0 again).
EmaState ReadBackEmaState(const CSeries& dst, int32_t count, int32_t n, int32_t offset,
                          const OffsetOutput& out) {
    if (offset < 0 || count < 2 || count > out.End()) return {};
    const double ema = dst.GetLastValid(count - 2 + offset);
    if (IsNoValue(ema)) return {};
    return {count - 1, n, offset, ema};
}

// Four bars at a time, each summed in its own order as WeightedAverageAt sums
// it: the four sums are independent, so they run side by side instead of one
// long chain of additions after another. Plain variables, not an array, keep
// the sums in registers.
struct Lane {
    double numerator = 0.0;
    bool any = false;

    void Add(double weight, double x) {
        if (IsNoValue(x)) return;
        numerator += weight * x;
        any = true;
    }
    double Average(double denominator) const { return any ? numerator / denominator : kNoValue; }
};

template <class R>
void WeightedAverages4(const R& src, int32_t e, int32_t n, const OffsetOutput& out) {
    Lane l0, l1, l2, l3;
    double weight = 1.0;
    for (int32_t i = e - n + 1; i <= e; ++i, weight += 1.0) {
        l0.Add(weight, src.At(i));
        l1.Add(weight, src.At(i + 1));
        l2.Add(weight, src.At(i + 2));
        l3.Add(weight, src.At(i + 3));
    }
    const double n2 = static_cast<double>(n);
    const double denominator = n2 * (n2 + 1.0) * 0.5;
    out.Put(e, l0.Average(denominator));
    out.Put(e + 1, l1.Average(denominator));
    out.Put(e + 2, l2.Average(denominator));
    out.Put(e + 3, l3.Average(denominator));
}

template <class R>
void RunWma(const R& src, const OffsetOutput& out, int32_t from, int32_t n) {
    // Bars outside the output keep nothing: they are not computed.
    const int32_t end = std::min(src.Count(), out.End());
    int32_t e = std::max(from, out.Begin());
    // e >= n - 1: every window lies inside the buffer.
    if constexpr (std::is_same_v<R, BufferReader>)
        if (e < end) e += WeightedAveragesOf(src.values + (e - n + 1), end - e, n, out.Slots(e));
    for (; e + 4 <= end; e += 4) WeightedAverages4(src, e, n, out);
    for (; e < end; ++e) out.Put(e, WeightedAverageAt(src, e, n));
}

// Calls f with WithReader's reader, except that a true range read over most
// of the series is worked out into a buffer first: the average reads each
// bar's true range twice (as it joins the window and as it leaves it), and a
// run over a few last bars keeps reading it in place.
template <class F>
void WithAveragedReader(const CSeriesView& src, int32_t from, F&& f) {
    WithReader(src, [&](const auto& r) {
        if constexpr (std::is_same_v<std::decay_t<decltype(r)>, TrueRangeReader>) {
            const int32_t count = r.Count();
            if (static_cast<int64_t>(count - from) * 2 >= count) {
                std::vector<double> values(count);
                for (int32_t i = 0; i < count; ++i) values[i] = r.At(i);
                f(BufferReader{values.data(), count});
                return;
            }
        }
        f(r);
    });
}

}  // namespace

int32_t CalcSMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                      int32_t offset) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    const int32_t from = ResumeBar(dst, start, offset);
    WithAveragedReader(
        src, from, [&](const auto& r) { RunSma(r, OffsetOutput(dst, offset), from, n, nullptr); });
    SetOutputCount(dst, static_cast<int64_t>(count) + offset);
    return count;
}

int32_t CalcSMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                      int32_t offset, SmaState& state) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    const int32_t from = ResumeBar(dst, start, offset);
    WithAveragedReader(
        src, from, [&](const auto& r) { RunSma(r, OffsetOutput(dst, offset), from, n, &state); });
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

int32_t CalcEMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                      int32_t offset, EmaState& state) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    const OffsetOutput out(dst, offset);
    const int32_t from = ResumeBar(dst, start, offset);
    const bool kept = ResumesKeptEma(state, from, count, n, offset, out);
    WithReader(src, [&](const auto& r) {
        if (kept)
            RunKeptEma(r, out, from, state);
        else
            RunEma(r, dst, start, n, offset);
    });
    SetOutputCount(dst, static_cast<int64_t>(count) + offset);
    if (!kept)
        state = ReadBackEmaState(dst, count, n, offset, out);
    else if (!state.Seeded() && !EmptyBeforeFirstBar(dst, offset))
        state = {};
    return count;
}

int32_t CalcWMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                      int32_t offset) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    // Bars before n - 1 never get a value in a run from scratch, so a resumed
    // run does not give them one either.
    const int32_t from = std::max(ResumeBar(dst, start, offset), n - 1);
    WithReader(src, [&](const auto& r) { RunWma(r, OffsetOutput(dst, offset), from, n); });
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
