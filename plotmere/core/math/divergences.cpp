#include "plotmere/core/math/divergences.h"

#include <algorithm>

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/pivots.h"
#include "plotmere/core/math/recomputed_bars.h"

using namespace math_detail;

namespace {

struct Pivot {
    int32_t priceBar = -1;
    int32_t oscBar = -1;
};

using FindPivot = int32_t (*)(const CSeriesView&, const CSeriesView&, CSeries&, int32_t, int32_t,
                              int32_t&, int32_t&);

struct Side {
    FindPivot find;
    bool rising;  // price and oscillator compared upward (bearish) or downward
    int32_t divergence, laterBit, earlierBit;
};

void Flag(const BoundedOutput& flags, int32_t bar, int32_t bits) {
    const double old = flags.Get(bar);
    const auto held = IsNoValue(old) ? int64_t{0} : static_cast<int64_t>(old);
    flags.Put(bar, static_cast<double>(held | bits));
}

bool Diverges(const Side& side, const CSeriesView& pricePivots, const CSeriesView& oscillator,
              const Pivot& later, const Pivot& earlier) {
    const double priceL = pricePivots.GetValue(later.priceBar);
    const double priceE = pricePivots.GetValue(earlier.priceBar);
    const double oscL = oscillator.GetValue(later.oscBar);
    const double oscE = oscillator.GetValue(earlier.oscBar);
    return side.rising ? priceL > priceE && oscL < oscE : priceL < priceE && oscL > oscE;
}

// MarkSide's divergence bit at the oscillator's last bar. A pair marks the
// later of its later pivot's two bars, which lies at most strength bars
// after the price pivot, so the walk ends at the first pivot too old to
// reach the last bar.
int32_t SideBitsAtLastBar(const Side& side, const CSeriesView& pricePivots,
                          const CSeriesView& oscillator, CSeries& oscPivots, int32_t strength) {
    const int32_t count = oscillator.GetCount();
    const int32_t lastBar = count - 1;
    Pivot later, earlier;
    if (!side.find(pricePivots, oscillator, oscPivots, std::min(pricePivots.GetCount(), count) - 1,
                   strength, later.priceBar, later.oscBar))
        return 0;
    int32_t bits = 0;
    while (int64_t{later.priceBar} + strength >= lastBar &&
           side.find(pricePivots, oscillator, oscPivots, later.priceBar - 1, strength,
                     earlier.priceBar, earlier.oscBar)) {
        if (std::max(later.priceBar, later.oscBar) == lastBar &&
            Diverges(side, pricePivots, oscillator, later, earlier)) {
            bits |= side.divergence | (lastBar > int64_t{count} - strength ? kRecentDivergence : 0);
        }
        later = earlier;
    }
    return bits;
}

void MarkSide(const Side& side, const CSeriesView& pricePivots, const CSeriesView& oscillator,
              CSeries& oscPivots, const BoundedOutput& flags, int32_t strength) {
    const int32_t count = oscillator.GetCount();
    const int32_t last = std::min(pricePivots.GetCount(), count) - 1;
    Pivot later, earlier;
    if (!side.find(pricePivots, oscillator, oscPivots, last, strength, later.priceBar,
                   later.oscBar))
        return;
    while (side.find(pricePivots, oscillator, oscPivots, later.priceBar - 1, strength,
                     earlier.priceBar, earlier.oscBar)) {
        if (Diverges(side, pricePivots, oscillator, later, earlier)) {
            const int32_t at = std::max(later.priceBar, later.oscBar);
            const bool recent = at > int64_t{count} - strength;
            Flag(flags, at, side.divergence | (recent ? kRecentDivergence : 0));
            Flag(flags, later.oscBar, side.laterBit);
            Flag(flags, earlier.oscBar, side.earlierBit);
        }
        later = earlier;
    }
}

}  // namespace

int32_t FindDivergences(const CSeriesView& priceUpper, const CSeriesView& priceLower,
                        const CSeriesView& oscillator, CSeries& flags, CSeries& oscUpper,
                        CSeries& oscLower, int32_t strength) {
    const int32_t count = oscillator.GetCount();
    SetOutputCounts({&flags, &oscUpper, &oscLower}, count);
    ClearSlots(flags, count, flags.GetCapacity());
    // Peaks and troughs left by an earlier run (a passing tick, pivots that
    // have moved) would otherwise stay marked for ever.
    ClearSlots(oscUpper, 0, count);
    ClearSlots(oscLower, 0, count);
    const BoundedOutput out(flags);
    MarkSide({FindPivotHigh, true, kBearishDivergence, kBearishLaterPeak, kBearishEarlierPeak},
             priceUpper, oscillator, oscUpper, out, strength);
    MarkSide({FindPivotLow, false, kBullishDivergence, kBullishLaterTrough, kBullishEarlierTrough},
             priceLower, oscillator, oscLower, out, strength);
    return 0;
}

int32_t DivergenceAtLastBar(const CSeriesView& priceUpper, const CSeriesView& priceLower,
                            const CSeriesView& oscillator, CSeries& oscUpper, CSeries& oscLower,
                            int32_t strength) {
    return SideBitsAtLastBar(
               {FindPivotHigh, true, kBearishDivergence, kBearishLaterPeak, kBearishEarlierPeak},
               priceUpper, oscillator, oscUpper, strength) |
           SideBitsAtLastBar({FindPivotLow, false, kBullishDivergence, kBullishLaterTrough,
                              kBullishEarlierTrough},
                             priceLower, oscillator, oscLower, strength);
}
