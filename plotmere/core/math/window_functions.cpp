#include "plotmere/core/math/window_functions.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/bounded_output.h"
#include "plotmere/core/math/deviation_lanes_wide.h"
#include "plotmere/core/math/series_reader.h"
#include "plotmere/core/math/window_lanes.h"

using namespace math_detail;

namespace {

// The oldest bar of the last n present values ending at end, or -1 when there
// are fewer than n; sum receives their sum, newest first. Read through a
// reader: the volume flow calls this for every bar of a long window.
template <class R>
int32_t OldestOfLastN(const R& series, int32_t end, int32_t n, double& sum) {
    sum = 0.0;
    int32_t found = 0;
    for (int32_t i = std::min(end, series.Count() - 1); i >= 0; --i) {
        const double x = series.At(i);
        if (IsNoValue(x)) continue;
        sum += x;
        if (++found == n) return i;
    }
    return -1;
}

template <class R>
double DeviationOfLastN(const R& r, int32_t end, int32_t n) {
    const int32_t last = std::min(end, r.Count() - 1);
    double sum;
    const int32_t oldest = OldestOfLastN(r, last, n, sum);
    if (oldest < 0) return kNoValue;
    const double mean = sum / n;
    double squares = 0.0;
    for (int32_t i = oldest; i <= last; ++i) {
        const double x = r.At(i);
        if (!IsNoValue(x)) squares += (x - mean) * (x - mean);
    }
    return std::sqrt(squares / (n - 1));
}

// DeviationOfLastN over a window of n present values in a row, with the same
// operations in the same order.
double DeviationOfPresentWindow(const double* window, int32_t n) {
    double sum = 0.0;
    for (int32_t i = n - 1; i >= 0; --i) sum += window[i];
    const double mean = sum / n;
    double squares = 0.0;
    for (int32_t i = 0; i < n; ++i) squares += (window[i] - mean) * (window[i] - mean);
    return std::sqrt(squares / (n - 1));
}

// The deviation at bars from .. end - 1 of a buffer. The last n present
// values ending at any bar are n values in a row of the present values alone,
// so the bars' windows are gathered a chunk at a time into such a row (after
// the n present values before the chunk) and summed many at a time; a bar
// takes the deviation of its latest present value's window.
void DeviationsOverPresentValues(const double* values, int32_t from, int32_t end, int32_t n,
                                 const OffsetOutput& out) {
    // Long chunks leave few windows to the one-at-a-time sums after the lanes.
    constexpr int32_t kBarsAChunk = 2048;
    std::vector<double> row(static_cast<size_t>(kBarsAChunk) + n);
    std::vector<double> deviations(static_cast<size_t>(kBarsAChunk) + 1);
    std::vector<int32_t> latest(kBarsAChunk);
    int32_t held = 0;
    for (int32_t i = from - 1; i >= 0 && held < n; --i)
        if (!IsNoValue(values[i])) row[held++] = values[i];
    std::reverse(row.begin(), row.begin() + held);
    for (int32_t b = from; b < end; b += kBarsAChunk) {
        const int32_t bars = std::min(end - b, kBarsAChunk);
        // The first window needed is that of the last value carried over.
        const int32_t firstWindow = std::max(n - 1, held - 1);
        const double* chunk = values + b;
        // Every value is written, a present one kept: without a branch, as
        // the missing values come at random.
        for (int32_t i = 0; i < bars; ++i) {
            row[held] = chunk[i];
            held += !IsNoValue(chunk[i]);
            latest[i] = held - 1;
        }
        const int32_t windows = std::max(held - firstWindow, 0);
        const double* first = row.data() + (firstWindow - n + 1);
        for (int32_t w = SampleDeviationsOf(first, windows, n, deviations.data()); w < windows; ++w)
            deviations[w] = DeviationOfPresentWindow(first + w, n);
        for (int32_t i = 0; i < bars; ++i)
            out.Put(b + i, latest[i] < firstWindow ? kNoValue : deviations[latest[i] - firstWindow]);
        const int32_t kept = std::min(held, n);
        std::copy(row.begin() + (held - kept), row.begin() + held, row.begin());
        held = kept;
    }
}

template <class Better>
double Extreme(const CSeriesView& series, int32_t end, int32_t n, Better better) {
    double best = kNoValue;
    int32_t seen = 0;
    for (int32_t i = std::min(end, series.GetCount() - 1); i >= 0 && seen < n; --i) {
        const double x = series.GetValue(i);
        if (IsNoValue(x)) continue;
        if (seen++ == 0 || better(x, best)) best = x;
    }
    return best;
}

}  // namespace

double CalcEMALast(const CSeriesView& series, int32_t n) {
    if (n < 1) return kNoValue;
    const int32_t count = series.GetCount();
    double sum = 0.0;
    int32_t held = 0;
    int32_t b = 0;
    for (; b < count && held < n; ++b) {
        const double x = series.GetValue(b);
        if (IsNoValue(x)) continue;
        sum += x;
        ++held;
    }
    // The text divided a short sum by n all the same, which gives a value far
    // too small rather than none.
    if (held < n) return kNoValue;
    const double factor = 2.0 / (n + 1.0);
    double ema = sum / n;
    for (; b < count; ++b) {
        const double x = series.GetValue(b);
        if (!IsNoValue(x)) ema = ema + (x - ema) * factor;
    }
    return ema;
}

double SampleStdDev(const CSeriesView& series, int32_t end, int32_t n) {
    // n = 1 leaves no degree of freedom: no value rather than a division by 0.
    if (n < 2) return kNoValue;
    return WithReader(series, [end, n](const auto& r) { return DeviationOfLastN(r, end, n); });
}

int32_t CalcStdDevSeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n) {
    const int32_t count = src.GetCount();
    const OffsetOutput out(dst, 0);
    const int32_t from = RecomputeFrom(dst, start, 0);
    const int32_t end = std::min(count, out.End());
    WithReader(src, [&](const auto& r) {
        if (n < 2) {
            for (int32_t b = from; b < end; ++b) out.Put(b, kNoValue);
        } else if constexpr (std::is_same_v<std::decay_t<decltype(r)>, BufferReader>) {
            if (from < end && SampleDeviationsOfBars(r.values, from, end, n, out.Slots(0)) == 0)
                DeviationsOverPresentValues(r.values, from, end, n, out);
        } else {
            for (int32_t b = from; b < end; ++b) out.Put(b, DeviationOfLastN(r, b, n));
        }
    });
    SetOutputCount(dst, count);
    return count;
}

double CalcSum(const CSeriesView& series, int32_t end, int32_t n) {
    if (n < 1) return kNoValue;
    return WithReader(series, [end, n](const auto& r) {
        double sum;
        return OldestOfLastN(r, end, n, sum) < 0 ? kNoValue : sum;
    });
}

// The first present value starts the maximum: the text started it at the
// smallest positive double, so zero and negative series had no maximum.
double CalcHighest(const CSeriesView& series, int32_t end, int32_t n) {
    return Extreme(series, end, n, [](double x, double best) { return x > best; });
}

double CalcLowest(const CSeriesView& series, int32_t end, int32_t n) {
    return Extreme(series, end, n, [](double x, double best) { return x < best; });
}

double RunningExtreme::At(const CSeriesView& series, int32_t end, int32_t n) {
    if (n < 1) return kNoValue;
    const int32_t count = series.GetCount();
    const int32_t last = std::min(end, count - 1);
    if (last < 0) return kNoValue;
    if (m_end < 0 || n != m_n || last < m_end || count < m_count) {
        Rebuild(series, last, n);
    } else {
        for (; m_end < last; ++m_end) Push(series, m_end);
    }
    m_count = count;
    const double x = series.GetValue(last);
    if (IsNoValue(x)) return m_candidates.empty() ? kNoValue : m_candidates.front().value;
    // With the end's value the window keeps n - 1 of its own: a full one
    // without its oldest.
    auto best = m_candidates.begin();
    if (best != m_candidates.end() && m_held == n && best->bar == m_oldest) ++best;
    return best != m_candidates.end() && Beats(best->value, x) ? best->value : x;
}

void RunningExtreme::Rebuild(const CSeriesView& series, int32_t end, int32_t n) {
    m_n = n;
    m_held = 0;
    m_candidates.clear();
    int32_t first = end;
    for (int32_t found = 0; first > 0 && found < n;) {
        if (!IsNoValue(series.GetValue(--first))) ++found;
    }
    for (m_end = first; m_end < end; ++m_end) Push(series, m_end);
}

void RunningExtreme::Push(const CSeriesView& series, int32_t bar) {
    const double x = series.GetValue(bar);
    if (IsNoValue(x)) return;
    while (!m_candidates.empty() && !Beats(m_candidates.back().value, x)) m_candidates.pop_back();
    m_candidates.push_back({bar, x});
    if (m_held++ == 0) m_oldest = bar;
    if (m_held <= m_n) return;
    // The oldest leaves; the next present value (at the latest this bar's) is the oldest now.
    --m_held;
    while (IsNoValue(series.GetValue(++m_oldest))) continue;
    while (m_candidates.front().bar < m_oldest) m_candidates.pop_front();
}
