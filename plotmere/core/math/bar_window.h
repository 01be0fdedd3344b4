#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "plotmere/core/math/bounded_output.h"
#include "plotmere/core/math/series_reader.h"
#include "plotmere/core/series/series_view.h"

namespace math_detail {

// Functions over several inputs stop at the shortest, so no input is read
// past its own end.
inline int32_t ShortestCount(std::initializer_list<const CSeriesView*> inputs) {
    int32_t count = std::numeric_limits<int32_t>::max();
    for (const CSeriesView* s : inputs) count = std::min(count, s->GetCount());
    return inputs.size() == 0 ? 0 : count;
}

template <class... V>
bool AllPresent(V... values) {
    return (!IsNoValue(values) && ...);
}

// The bar of the first present value in first .. last that no later one
// beats (the earliest of equal ones), or -1; s is a reader (series_reader.h).
template <class R, class Beats>
int32_t ExtremeBarOf(const R& s, int32_t first, int32_t last, Beats beats) {
    int32_t best = -1;
    double value = 0.0;
    for (int32_t i = first; i <= last; ++i) {
        const double x = s.Get(i);
        if (IsNoValue(x) || (best >= 0 && !beats(x, value))) continue;
        best = i;
        value = x;
    }
    return best;
}

template <class Beats>
int32_t ExtremeBar(const CSeriesView& s, int32_t first, int32_t last, Beats beats) {
    return ExtremeBarOf(ViewReader{&s, s.GetCount()}, first, last, beats);
}

// ExtremeBarOf over a window that only moves forward: the extreme is searched
// again only when it leaves the window, and a bar that joins takes its place
// only when it beats it, so every window gets the bar a search of the whole
// window finds.
template <class R, class Beats>
class MovingExtreme {
public:
    MovingExtreme(const R& s, Beats beats) : s_(s), beats_(beats) {}

    // The extreme of first .. last; neither lies before the last call's.
    [[gnu::always_inline]] int32_t Move(int32_t first, int32_t last) {
        if (best_ < first) {
            best_ = ExtremeBarOf(s_, first, last, beats_);
            if (best_ >= 0) value_ = s_.Get(best_);
        } else {
            for (int32_t i = last_ + 1; i <= last; ++i) {
                const double x = s_.Get(i);
                if (IsNoValue(x) || !beats_(x, value_)) continue;
                best_ = i;
                value_ = x;
            }
        }
        last_ = last;
        return best_;
    }
    // The value at the bar the last Move returned, when that was not -1.
    double Value() const { return value_; }

private:
    const R& s_;
    Beats beats_;
    int32_t best_ = -1;
    int32_t last_ = -1;
    double value_ = 0.0;
};

// The first bar a run must (re)compute for a function without caller-held
// state: first from scratch; else start, or the first bar the last run did
// not reach when that lies earlier, never before first (bars before it get no
// value in a run from scratch either).
inline int32_t RecomputeFrom(const CSeries& out, int32_t start, int32_t first, int32_t offset = 0) {
    if (start <= 0) return std::max(first, 0);
    const auto covered =
        static_cast<int32_t>(std::clamp<int64_t>(CoveredEnd(out, offset), 0, start));
    return std::max(covered, first);
}

struct HighLow {
    double high;
    double low;
};

// Widens range by the present highs and lows of bars first .. last (a window
// of bars, not of present values; bars before 0 do not exist).
inline HighLow WidenOverBars(const CSeriesView& high, const CSeriesView& low, int32_t first,
                             int32_t last, HighLow range) {
    for (int32_t i = std::max(first, 0); i <= last; ++i) {
        const double h = high.GetValue(i);
        const double l = low.GetValue(i);
        if (!IsNoValue(h) && h > range.high) range.high = h;
        if (!IsNoValue(l) && l < range.low) range.low = l;
    }
    return range;
}

// WidenOverBars(high, low, first, last, range) for windows that only move
// forward, from the extremes that follow them: the highest high (earliest of
// equal ones) and the lowest low.
template <class Highest, class Lowest>
[[gnu::always_inline]] inline HighLow WidenByExtremes(Highest& highest, Lowest& lowest, int32_t first, int32_t last,
                        HighLow range) {
    first = std::max(first, 0);
    if (highest.Move(first, last) >= 0 && highest.Value() > range.high)
        range.high = highest.Value();
    if (lowest.Move(first, last) >= 0 && lowest.Value() < range.low) range.low = lowest.Value();
    return range;
}

using BarInputs = std::initializer_list<const CSeriesView*>;

inline bool CompleteAt(BarInputs inputs, int32_t bar) {
    for (const CSeriesView* s : inputs)
        if (IsNoValue(s->GetValue(bar))) return false;
    return true;
}

// The latest bar before bar where every input is present, or -1.
inline int32_t LastCompleteBefore(BarInputs inputs, int32_t bar) {
    for (int32_t i = bar - 1; i >= 0; --i)
        if (CompleteAt(inputs, i)) return i;
    return -1;
}

// The first bar from bar on (below count) where every input is present, or -1.
inline int32_t FirstCompleteFrom(BarInputs inputs, int32_t bar, int32_t count) {
    for (int32_t i = std::max(bar, 0); i < count; ++i)
        if (CompleteAt(inputs, i)) return i;
    return -1;
}

// Sets every output's count.
inline void SetOutputCounts(std::initializer_list<CSeries*> outputs, int64_t count) {
    for (CSeries* s : outputs) SetOutputCount(*s, count);
}

}  // namespace math_detail
