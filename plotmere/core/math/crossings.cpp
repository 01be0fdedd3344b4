/*
 * Finds how many bars ago one series went above or below another, by looking back for the latest
 * bar where that was not yet so. BarsSinceCross scans anew on each call, while RunningCross keeps
 * the bar it found and reads on from where it stopped. In both, equal values count as not crossed,
 * and bars with a missing value are skipped.
 */
#include "plotmere/core/math/crossings.h"

#include <algorithm>

namespace {

bool BothPresent(const CSeriesView& a, const CSeriesView& b, int32_t i) {
    return !IsNoValue(a.GetValue(i)) && !IsNoValue(b.GetValue(i));
}

// above(x, y) is the state after the cross; the cross is the latest earlier
// bar where that state did not hold.
template <class Above>
int32_t BarsSinceCross(const CSeriesView& a, const CSeriesView& b, int32_t bar, int32_t lookback,
                       Above above) {
    int32_t latest = std::min({bar, a.GetCount() - 1, b.GetCount() - 1});
    while (latest >= 0 && !BothPresent(a, b, latest)) --latest;
    if (latest < 0 || !above(a.GetValue(latest), b.GetValue(latest))) return -1;
    // The reach is measured from bar, even when latest lies earlier: with bar 10 and lookback 3
    // the scan ends at bar 7, and a hit at bar 8 returns 2.
    const int32_t last = std::max(0, bar - lookback);
    for (int32_t i = latest - 1; i >= last; --i) {
        if (!BothPresent(a, b, i)) continue;
        if (!above(a.GetValue(i), b.GetValue(i))) return bar - i;
    }
    return -1;
}

}  // namespace

int32_t BarsSinceCrossOver(const CSeriesView& a, const CSeriesView& b, int32_t bar,
                           int32_t lookback) {
    return BarsSinceCross(a, b, bar, lookback, [](double x, double y) { return x > y; });
}

int32_t BarsSinceCrossUnder(const CSeriesView& a, const CSeriesView& b, int32_t bar,
                            int32_t lookback) {
    return BarsSinceCross(a, b, bar, lookback, [](double x, double y) { return x < y; });
}

bool RunningCross::NotAboveAt(const CSeriesView& a, const CSeriesView& b, int32_t i) const {
    return BothPresent(a, b, i) && !Above(a.GetValue(i), b.GetValue(i));
}

int32_t RunningCross::At(const CSeriesView& a, const CSeriesView& b, int32_t bar,
                         int32_t lookback) {
    const int32_t countA = a.GetCount();
    const int32_t countB = b.GetCount();
    int32_t latest = std::min({bar, countA - 1, countB - 1});
    while (latest >= 0 && !BothPresent(a, b, latest)) --latest;
    if (latest < 0 || !Above(a.GetValue(latest), b.GetValue(latest))) return -1;
    const int32_t last = std::max(0, bar - lookback);
    // A lower reach matters only while no hit is held: a held m_recent is the latest one, so
    // nothing below it could change the answer.
    if (m_searched < 0 || latest < m_searched || countA < m_countA || countB < m_countB ||
        (m_recent < 0 && last < m_floor)) {
        // Back from the latest bar to the first where a was not above b, no further than the
        // reach asks.
        m_floor = last;
        m_recent = latest - 1;
        while (m_recent >= m_floor && !NotAboveAt(a, b, m_recent)) --m_recent;
        if (m_recent < m_floor) m_recent = -1;
    } else {
        // Begins at m_searched itself, which was the latest bar last time and so was not yet a
        // candidate. Later hits overwrite earlier ones, leaving the latest.
        for (int32_t i = m_searched; i < latest; ++i)
            if (NotAboveAt(a, b, i)) m_recent = i;
    }
    // The early return of -1 above skips these updates, so the next call that gets past it still
    // reads the bars that came in between.
    m_searched = latest;
    m_countA = countA;
    m_countB = countB;
    return m_recent >= last ? bar - m_recent : -1;
}
