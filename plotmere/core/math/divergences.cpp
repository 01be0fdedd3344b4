#include "plotmere/core/math/divergences.h"

#include <algorithm>

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/pivots.h"
#include "plotmere/core/math/recomputed_bars.h"

using namespace math_detail;

namespace {

struct PivotBars {
    int32_t priceBar = -1;
    int32_t oscBar = -1;
};

using FindPivot = int32_t (*)(const CSeriesView&, const CSeriesView&, CSeries&, int32_t, int32_t,
                              int32_t&, int32_t&);
using PivotNear = int32_t (*)(const CSeriesView&, int32_t, int32_t);

struct Side {
    FindPivot find;
    PivotNear near;  // the oscillator bar find takes for one price pivot
    bool rising;     // price and oscillator compared upward (bearish) or downward
    int32_t divergence, laterBit, earlierBit;
};

constexpr Side kBearish{FindPivotHigh,      OscillatorPeakNear, true,
                        kBearishDivergence, kBearishLaterPeak,  kBearishEarlierPeak};
constexpr Side kBullish{FindPivotLow,       OscillatorTroughNear, false,
                        kBullishDivergence, kBullishLaterTrough,  kBullishEarlierTrough};

int64_t FlagBits(const BoundedOutput& flags, int32_t bar) {
    const double old = flags.Get(bar);
    return IsNoValue(old) ? int64_t{0} : static_cast<int64_t>(old);
}

void Flag(const BoundedOutput& flags, int32_t bar, int32_t bits) {
    flags.Put(bar, static_cast<double>(FlagBits(flags, bar) | bits));
}

// For any pivot record with a price bar and an oscillator bar.
template <class P>
bool Diverges(const Side& side, const CSeriesView& pricePivots, const CSeriesView& oscillator,
              const P& later, const P& earlier) {
    const double priceL = pricePivots.GetValue(later.priceBar);
    const double priceE = pricePivots.GetValue(earlier.priceBar);
    const double oscL = oscillator.GetValue(later.oscBar);
    const double oscE = oscillator.GetValue(earlier.oscBar);
    return side.rising ? priceL > priceE && oscL < oscE : priceL < priceE && oscL > oscE;
}

// The bit a pair marks at the later of its later pivot's bars.
int32_t DivergenceBits(const Side& side, int32_t at, int32_t count, int32_t strength) {
    return side.divergence | (at > int64_t{count} - strength ? kRecentDivergence : 0);
}

// One side's divergence bit at the oscillator's last bar. A pair marks the
// later of its later pivot's two bars, which lies at most strength bars
// after the price pivot, so the walk ends at the first pivot too old to
// reach the last bar.
int32_t SideBitsAtLastBar(const Side& side, const CSeriesView& pricePivots,
                          const CSeriesView& oscillator, CSeries& oscPivots, int32_t strength) {
    const int32_t count = oscillator.GetCount();
    const int32_t lastBar = count - 1;
    PivotBars later, earlier;
    if (!side.find(pricePivots, oscillator, oscPivots, std::min(pricePivots.GetCount(), count) - 1,
                   strength, later.priceBar, later.oscBar))
        return 0;
    int32_t bits = 0;
    while (int64_t{later.priceBar} + strength >= lastBar &&
           side.find(pricePivots, oscillator, oscPivots, later.priceBar - 1, strength,
                     earlier.priceBar, earlier.oscBar)) {
        if (std::max(later.priceBar, later.oscBar) == lastBar &&
            Diverges(side, pricePivots, oscillator, later, earlier)) {
            bits |= DivergenceBits(side, lastBar, count, strength);
        }
        later = earlier;
    }
    return bits;
}

}  // namespace

int32_t FindDivergences(const CSeriesView& priceUpper, const CSeriesView& priceLower,
                        const CSeriesView& oscillator, CSeries& flags, CSeries& oscUpper,
                        CSeries& oscLower, int32_t strength) {
    DivergenceTrail().Update(priceUpper, priceLower, oscillator, flags, oscUpper, oscLower, 0,
                             strength);
    return 0;
}

bool DivergenceTrail::Resumes(int32_t start, int32_t strength) const {
    return m_ran && strength == m_strength && std::min(start, m_bars) > 0;
}

// A pivot at bar b pairs with the oscillator over b - strength .. b +
// strength and is one only if the price around it says so; the price pivots
// change from start - strength on and the oscillator from start on, so the
// pivots before start - strength keep their bars and pairs. A pair marks
// bars at most strength before its later pivot, so the slots before start -
// 2 x strength keep theirs, all but the earlier peak (or trough) of the
// first pair made again: its bit now follows the new later pivot.
void DivergenceTrail::Update(const CSeriesView& priceUpper, const CSeriesView& priceLower,
                             const CSeriesView& oscillator, CSeries& flags, CSeries& oscUpper,
                             CSeries& oscLower, int32_t start, int32_t strength) {
    const int32_t count = oscillator.GetCount();
    const bool resumes = Resumes(start, strength);
    const int64_t reach = std::max(strength, 0);
    // Bars gone since the last run take their pivots with them.
    const int64_t resumeAt =
        resumes ? std::min({start, m_bars, priceUpper.GetCount(), priceLower.GetCount(), count})
                : 0;
    const auto repairFrom = static_cast<int32_t>(std::max<int64_t>(0, resumeAt - reach));
    const auto rewriteFrom = static_cast<int32_t>(std::max<int64_t>(0, resumeAt - 2 * reach));
    SetOutputCounts({&flags, &oscUpper, &oscLower}, count);
    // Peaks and troughs left by an earlier run (a passing tick, pivots that
    // have moved) would otherwise stay marked for ever.
    ClearSlots(flags, resumes ? rewriteFrom : count, flags.GetCapacity());
    ClearSlots(oscUpper, rewriteFrom, count);
    ClearSlots(oscLower, rewriteFrom, count);
    m_rewrite = {rewriteFrom,
                 {RepairSide(true, priceUpper, oscillator, oscUpper, flags, repairFrom, rewriteFrom,
                             strength),
                  RepairSide(false, priceLower, oscillator, oscLower, flags, repairFrom,
                             rewriteFrom, strength)}};
    m_bars = std::min({priceUpper.GetCount(), priceLower.GetCount(), count});
    m_strength = strength;
    m_ran = true;
}

int32_t DivergenceTrail::RepairSide(bool bearish, const CSeriesView& pricePivots,
                                    const CSeriesView& oscillator, CSeries& oscPivots,
                                    CSeries& flagSeries, int32_t repairFrom, int32_t rewriteFrom,
                                    int32_t strength) {
    const Side& side = bearish ? kBearish : kBullish;
    std::vector<Pivot>& pivots = bearish ? m_upper : m_lower;
    const int32_t count = oscillator.GetCount();
    const auto byBar = [](const Pivot& p, int64_t bar) { return p.priceBar < bar; };
    pivots.erase(std::lower_bound(pivots.begin(), pivots.end(), repairFrom, byBar), pivots.end());
    const size_t kept = pivots.size();
    const int32_t last = std::min(pricePivots.GetCount(), count) - 1;
    for (int32_t b = repairFrom; b <= last; ++b) {
        if (IsNoValue(pricePivots.GetValue(b))) continue;
        const int32_t oscBar = side.near(oscillator, b, strength);
        if (oscBar < 0) continue;
        Pivot later{b, oscBar, false};
        later.divergesFromPrevious =
            !pivots.empty() && Diverges(side, pricePivots, oscillator, later, pivots.back());
        pivots.push_back(later);
    }

    // Every slot from rewriteFrom on, from the pivots whose bars can reach it.
    const BoundedOutput flags(flagSeries), peaks(oscPivots);
    const auto put = [&](int32_t bar, int32_t bits) {
        if (bar >= rewriteFrom) Flag(flags, bar, bits);
    };
    const int64_t reach = std::max(strength, 0);
    for (auto p = std::lower_bound(pivots.begin(), pivots.end(), rewriteFrom - reach, byBar);
         p != pivots.end(); ++p) {
        if (p->oscBar >= rewriteFrom) peaks.Put(p->oscBar, oscillator.GetValue(p->oscBar));
        if (p == pivots.begin() || !p->divergesFromPrevious) continue;
        const int32_t at = std::max(p->priceBar, p->oscBar);
        put(at, DivergenceBits(side, at, count, strength));
        put(p->oscBar, side.laterBit);
        put(std::prev(p)->oscBar, side.earlierBit);
    }

    // The earlier pivot of the first pair made again, when its slot lies
    // before: its earlier bit is that of every pair whose earlier pivot
    // shares the slot (the kept ones before it, and its own new pair).
    if (kept == 0 || pivots[kept - 1].oscBar >= rewriteFrom) return -1;
    const int32_t slot = pivots[kept - 1].oscBar;
    int64_t bits = FlagBits(flags, slot) & ~int64_t{side.earlierBit};
    for (size_t i = kept; i > 0 && pivots[i - 1].oscBar == slot; --i)
        if (i < pivots.size() && pivots[i].divergesFromPrevious) bits |= side.earlierBit;
    flags.Put(slot, bits == 0 ? kNoValue : static_cast<double>(bits));
    return slot;
}

int32_t DivergenceAtLastBar(const CSeriesView& priceUpper, const CSeriesView& priceLower,
                            const CSeriesView& oscillator, CSeries& oscUpper, CSeries& oscLower,
                            int32_t strength) {
    return SideBitsAtLastBar(kBearish, priceUpper, oscillator, oscUpper, strength) |
           SideBitsAtLastBar(kBullish, priceLower, oscillator, oscLower, strength);
}
