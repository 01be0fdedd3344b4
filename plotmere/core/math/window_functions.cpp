#include "plotmere/core/math/window_functions.h"

#include <algorithm>
#include <cmath>

#include "plotmere/core/math/series_reader.h"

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
    return WithReader(series, [end, n](const auto& r) {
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
    });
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
