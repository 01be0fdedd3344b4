#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "plotmere/core/series/series.h"

// Divergence flag bits.
inline constexpr int32_t kBearishDivergence = 1;
inline constexpr int32_t kBullishDivergence = 2;
inline constexpr int32_t kBearishLaterPeak = 4;
inline constexpr int32_t kBearishEarlierPeak = 8;
inline constexpr int32_t kBullishLaterTrough = 16;
inline constexpr int32_t kBullishEarlierTrough = 32;
inline constexpr int32_t kRecentDivergence = 128;

// Marks divergences between price pivots (FindPivots) and an oscillator.
// Consecutive upper pivots (later L, earlier E), each with the oscillator's
// peak within strength bars (FindPivotHigh), diverge when price rises from E
// to L while the peak falls: bit 1 at the later of L's two bars, with 128
// when that bar is among the last strength bars, 4 at L's peak, 8 at E's.
// Lower pivots mirror this with troughs (FindPivotLow): bits 2, 128, 16 and
// 32. Bits are OR-ed into flags (a missing value counts as 0), so the caller
// passes it cleared. The oscillator pivot outputs are rebuilt: emptied, then
// the peaks and troughs of this run. flags, oscUpper and oscLower get the
// oscillator's count; flag slots past it are emptied. Returns 0.
int32_t FindDivergences(const CSeriesView& priceUpper, const CSeriesView& priceLower,
                        const CSeriesView& oscillator, CSeries& flags, CSeries& oscUpper,
                        CSeries& oscLower, int32_t strength);

// FindDivergences carried from run to run: the trail keeps the pivots it
// paired and which pairs diverged, so that after a tick it pairs again only
// the pivots the changed bars can move and rewrites only the slots they
// reach; a tick then costs the same however long the series.
class DivergenceTrail {
public:
    // The slots the last Update may have changed in flags, oscUpper and
    // oscLower: every bar from `from` on and, before it, the earlier peak and
    // trough of the first pairs it made again (-1 when none).
    struct Rewrite {
        int32_t from = 0;
        std::array<int32_t, 2> earlierBars = {-1, -1};
    };

    // Whether Update with this start and strength resumes from the last
    // one: start > 0, a run before it with the same strength, and bars
    // before start that run saw. Otherwise Update runs from scratch.
    bool Resumes(int32_t start, int32_t strength) const;
    // Leaves in the outputs exactly what FindDivergences leaves, for an
    // oscillator whose values changed from bar start on and price pivots
    // FindPivots marked again from start; the outputs must hold what the last
    // Update wrote (or nothing). Resuming, the flags are rewritten where they
    // can change; from scratch they are OR-ed in as FindDivergences does, so
    // the caller passes them cleared.
    void Update(const CSeriesView& priceUpper, const CSeriesView& priceLower,
                const CSeriesView& oscillator, CSeries& flags, CSeries& oscUpper, CSeries& oscLower,
                int32_t start, int32_t strength);
    const Rewrite& LastRewrite() const { return m_rewrite; }
    // Forgets every run: the next Update runs from scratch.
    void Reset() { *this = {}; }

private:
    // A price pivot with the oscillator's peak or trough near it.
    struct Pivot {
        int32_t priceBar = -1;
        int32_t oscBar = -1;
        bool divergesFromPrevious = false;  // with the pivot before it
    };

    // Pairs one side again from the bar `repairFrom` on and rewrites its
    // slots from `rewriteFrom` on; returns the earlier pivot's oscillator bar
    // when it lies before that (its earlier bit may have changed), else -1.
    int32_t RepairSide(bool bearish, const CSeriesView& pricePivots, const CSeriesView& oscillator,
                       CSeries& oscPivots, CSeries& flags, int32_t repairFrom, int32_t rewriteFrom,
                       int32_t strength);

    std::vector<Pivot> m_upper, m_lower;
    int32_t m_bars = 0;  // the fewest bars of the inputs the last run paired
    int32_t m_strength = 0;
    bool m_ran = false;
    Rewrite m_rewrite;
};

// The divergence bits (1, 2 and 128) FindDivergences marks at the
// oscillator's last bar, found from the few latest pivots that can mark it,
// so the cost does not grow with the history. oscUpper and oscLower are
// scratch outputs (not the rebuilt pivots of FindDivergences).
int32_t DivergenceAtLastBar(const CSeriesView& priceUpper, const CSeriesView& priceLower,
                            const CSeriesView& oscillator, CSeries& oscUpper, CSeries& oscLower,
                            int32_t strength);
