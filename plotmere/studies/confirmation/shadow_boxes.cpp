#include "plotmere/studies/confirmation/shadow_boxes.h"

#include <algorithm>

#include "plotmere/core/series/no_value.h"
#include "plotmere/core/series/series_view.h"

namespace {

// The highest present high and lowest present low of bars first .. last.
void WindowRange(const CSeriesView& high, const CSeriesView& low, int32_t first, int32_t last,
                 double& highest, double& lowest) {
    highest = kNoValue;
    lowest = kNoValue;
    for (int32_t k = first; k <= last; ++k) {
        const double h = high.GetValue(k);
        const double l = low.GetValue(k);
        if (!IsNoValue(h) && (IsNoValue(highest) || h > highest)) highest = h;
        if (!IsNoValue(l) && (IsNoValue(lowest) || l < lowest)) lowest = l;
    }
}

}  // namespace

void ShadowBoxList::Update(const CSeriesView& high, const CSeriesView& low,
                           const ShadowBoxRules& rules, int32_t firstChanged) {
    ShadowBoxRules wanted = rules;
    wanted.length = std::max(rules.length, 1);
    const int32_t n = wanted.length;
    const int32_t count = std::min(high.GetCount(), low.GetCount());

    // A box reads up to N bars past its own bar, so the boxes of the N bars
    // before the first changed one may change too.
    int64_t from = int64_t{firstChanged} - n;
    if (firstChanged <= 0 || !(wanted == m_rules) || from < m_undoFloor) {
        Clear();
        m_rules = wanted;
        from = 0;
    }
    from = std::max<int64_t>(from, n - 1);
    Undo(static_cast<int32_t>(std::min<int64_t>(from, count)));

    ShadowBox box;
    for (auto i = static_cast<int32_t>(from); i < count - 1; ++i) {
        if (MakeBox(high, low, i, count, box)) Add(box);
    }

    // The next update starts at the bar that is the last one now, at the
    // earliest; nothing before its reach needs taking back.
    m_undoFloor = static_cast<int32_t>(std::max<int64_t>(int64_t{count} - 1 - n, 0));
    while (!m_displaced.empty() && m_displaced.front().bar < m_undoFloor) m_displaced.pop_front();
}

void ShadowBoxList::Clear() {
    m_boxes.clear();
    m_displaced.clear();
    m_undoFloor = 0;
}

std::span<const ShadowBox> ShadowBoxList::Near(int32_t first, int32_t last) const {
    const int64_t n = m_rules.length;
    const int64_t lowest = int64_t{first} - n;
    const int64_t highest = int64_t{last} + n - 1;
    const auto begin = std::lower_bound(
        m_boxes.begin(), m_boxes.end(), lowest,
        [](const ShadowBox& box, int64_t bar) { return box.firstEnd < bar; });
    const auto end =
        std::upper_bound(begin, m_boxes.end(), highest,
                         [](int64_t bar, const ShadowBox& box) { return bar < box.firstEnd; });
    return {begin, end};
}

bool ShadowBoxList::MakeBox(const CSeriesView& high, const CSeriesView& low, int32_t i,
                            int32_t count, ShadowBox& box) const {
    const int32_t n = m_rules.length;
    const int32_t j = i + 1;
    if (IsNoValue(high.GetValue(i)) || IsNoValue(low.GetValue(i)) ||
        IsNoValue(high.GetValue(j)) || IsNoValue(low.GetValue(j)))
        return false;
    // The second window ends at the last bar when fewer than N bars follow.
    const auto e = static_cast<int32_t>(std::min<int64_t>(int64_t{i} + n, count - 1));
    box.firstStart = i - n + 1;
    box.firstEnd = i;
    box.secondStart = j;
    box.secondEnd = e;
    WindowRange(high, low, box.firstStart, i, box.firstHigh, box.firstLow);
    WindowRange(high, low, j, e, box.secondHigh, box.secondLow);
    if (m_rules.reverse)
        return box.firstHigh > box.secondHigh && box.firstLow < box.secondLow;
    return box.secondHigh > box.firstHigh && box.secondLow < box.firstLow;
}

void ShadowBoxList::Add(const ShadowBox& box) {
    // Only the last kept box is compared: a run of overlapping boxes chains
    // through it.
    const bool overlaps = m_rules.filterOverlaps && !m_boxes.empty() &&
                          m_boxes.back().firstEnd >= box.firstStart;
    if (!overlaps) {
        m_boxes.push_back(box);
        return;
    }
    if (!m_rules.keepLast) return;
    m_displaced.push_back({box.firstEnd, m_boxes.back()});
    m_boxes.back() = box;
}

void ShadowBoxList::Undo(int32_t bar) {
    while (!m_boxes.empty() && m_boxes.back().firstEnd >= bar) {
        const int32_t taken = m_boxes.back().firstEnd;
        m_boxes.pop_back();
        if (!m_displaced.empty() && m_displaced.back().bar == taken) {
            m_boxes.push_back(m_displaced.back().box);
            m_displaced.pop_back();
        }
    }
}
