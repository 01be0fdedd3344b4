#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

class CSeriesView;

// A shadow box: the range of N bars (the first window) beside the range of
// the bars after them (the second window, up to N bars, shorter at the end
// of the series) when one range engulfs the other.
struct ShadowBox {
    int32_t firstStart = 0;
    double firstHigh = 0.0;
    int32_t firstEnd = 0;
    double firstLow = 0.0;
    int32_t secondStart = 0;
    double secondHigh = 0.0;
    int32_t secondEnd = 0;
    double secondLow = 0.0;

    bool operator==(const ShadowBox&) const = default;
};

// What makes a box and which boxes stay.
struct ShadowBoxRules {
    int32_t length = 4;  // N, at least 1
    // Clear: the second window engulfs the first (a higher high and a lower
    // low); set: the first engulfs the second.
    bool reverse = false;
    // A box whose first window starts at or before the end of the last kept
    // box's first window overlaps it: with the filter on only the first of
    // such a run stays, or with keepLast only the last.
    bool filterOverlaps = false;
    bool keepLast = false;

    bool operator==(const ShadowBoxRules&) const = default;
};

// The boxes of a high and low series, in bar order, kept up to date as the
// series' last bars change and new bars come: an update rebuilds only the
// boxes whose windows reach the bars that may have changed and gives exactly
// the list a rebuild of every bar gives, so a tick costs the same at any
// length of history.
class ShadowBoxList {
public:
    // The boxes of every bar i from N - 1 to count - 2 (count the shorter of
    // the two series), given that only bars from firstChanged on differ from
    // the previous update's series (0, or rules that differ from the
    // previous update's, rebuild every box). A bar whose own or next high or
    // low is missing makes no box; the windows' highs and lows are those of
    // their present values. Fewer than N + 1 bars make no box.
    void Update(const CSeriesView& high, const CSeriesView& low, const ShadowBoxRules& rules,
                int32_t firstChanged);
    void Clear();

    const std::vector<ShadowBox>& Boxes() const { return m_boxes; }
    // The boxes that may have a window reaching bars first .. last (a
    // superset: callers test each box), in bar order.
    std::span<const ShadowBox> Near(int32_t first, int32_t last) const;

private:
    // The box of bar i, when it is one.
    bool MakeBox(const CSeriesView& high, const CSeriesView& low, int32_t i, int32_t count,
                 ShadowBox& box) const;
    void Add(const ShadowBox& box);
    // Takes back what the updates did for bars from `bar` on, newest first,
    // so the list is as the last update left it after bar - 1.
    void Undo(int32_t bar);

    ShadowBoxRules m_rules;
    std::vector<ShadowBox> m_boxes;
    // A box the filter dropped from the list for a later one (keeping the
    // last of a run), with the bar whose box took its place: what Undo
    // restores. Only the entries an update can still take back are kept.
    struct Displaced {
        int32_t bar;
        ShadowBox box;
    };
    std::deque<Displaced> m_displaced;
    // Updates can take back bars from here on; an earlier change rebuilds.
    int32_t m_undoFloor = 0;
};
