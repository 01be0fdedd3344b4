// A divergence trail carried through a live series (new bars, ticks on the
// last one, edits from an earlier bar, bars taken back) leaves what one run
// from scratch over the same bars leaves, and changes nothing outside the
// slots it reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "plotmere/core/math/divergences.h"
#include "plotmere/core/math/pivots.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;

constexpr int32_t kCapacity = 420;

struct Outputs {
    std::unique_ptr<CSeries> upper = Output(kCapacity), lower = Output(kCapacity),
                             flags = Output(kCapacity), peaks = Output(kCapacity),
                             troughs = Output(kCapacity);
};

// FindPivots over the price from start, then the divergences with the
// oscillator: from scratch when trail is null.
void FindAll(const std::vector<double>& price, const std::vector<double>& osc, Outputs& out,
             DivergenceTrail* trail, int32_t start, int32_t strength) {
    const auto p = Stored(price), o = Stored(osc);
    FindPivots(*p, *p, *out.upper, *out.lower, trail ? start : 0, strength);
    if (!trail) {
        FindDivergences(*out.upper, *out.lower, *o, *out.flags, *out.peaks, *out.troughs, strength);
        return;
    }
    if (!trail->Resumes(start, strength)) {
        out.flags->SetCount(0);
        out.flags->ClearTail();
    }
    trail->Update(*out.upper, *out.lower, *o, *out.flags, *out.peaks, *out.troughs, start,
                  strength);
}

// The visible bars bit for bit; the flags past them are emptied.
void ExpectSame(const CSeries& want, const CSeries& got, const char* name, bool wholeBuffer) {
    ASSERT_EQ(got.GetCount(), want.GetCount()) << name;
    const int32_t end = wholeBuffer ? got.GetCapacity() : got.GetCount();
    for (int32_t i = 0; i < end; ++i)
        ASSERT_TRUE(SameBits(got.GetBuffer()[i], want.GetBuffer()[i]))
            << name << " bar " << i << ": " << got.GetBuffer()[i] << " instead of "
            << want.GetBuffer()[i];
}

// Every slot the update changed lies inside what it reports.
void ExpectInsideRewrite(const std::vector<double>& before, const CSeries& after,
                         const DivergenceTrail::Rewrite& rewrite, const char* name) {
    const auto end = std::min<int32_t>(static_cast<int32_t>(before.size()), after.GetCount());
    for (int32_t i = 0; i < std::min(end, rewrite.from); ++i) {
        if (SameBits(before[static_cast<size_t>(i)], after.GetBuffer()[i])) continue;
        EXPECT_TRUE(i == rewrite.earlierBars[0] || i == rewrite.earlierBars[1])
            << name << " bar " << i << " changed before " << rewrite.from;
    }
}

std::vector<double> Visible(const CSeries& s) {
    return {s.GetBuffer(), s.GetBuffer() + s.GetCount()};
}

TEST(DivergenceTrail, ALiveSeriesGivesTheFullRunsOutputs) {
    for (int32_t strength : {1, 2, 7, 14}) {
        for (uint32_t seed : {3u, 17u, 29u}) {
            SCOPED_TRACE("strength " + std::to_string(strength) + " seed " + std::to_string(seed));
            std::mt19937 rng(seed * 7919 + static_cast<uint32_t>(strength));
            // The whole history the feed may send, price and oscillator.
            const std::vector<double> priceFeed = RandomSeriesWithGaps(rng, kCapacity);
            const std::vector<double> oscFeed = RandomSeriesWithGaps(rng, kCapacity);
            std::vector<double> price(priceFeed.begin(), priceFeed.begin() + 30);
            std::vector<double> osc(oscFeed.begin(), oscFeed.begin() + 30);
            std::uniform_real_distribution<double> jitter(-2.0, 2.0);
            Outputs live;
            DivergenceTrail trail;
            FindAll(price, osc, live, &trail, 0, strength);
            for (int32_t step = 0; step < 400; ++step) {
                const auto n = static_cast<int32_t>(price.size());
                int32_t start = n - 1;
                const uint32_t kind = rng() % 10;
                if (kind < 4 && n + 3 < kCapacity) {
                    // New bars.
                    for (auto added = 1 + rng() % 3; added > 0; --added) {
                        price.push_back(priceFeed[price.size()]);
                        osc.push_back(oscFeed[osc.size()]);
                    }
                } else if (kind < 8) {
                    // A tick on the last bar, now and then without a value.
                    price.back() =
                        rng() % 9 ? priceFeed[static_cast<size_t>(n - 1)] + jitter(rng) : kNoValue;
                    osc.back() = oscFeed[static_cast<size_t>(n - 1)] + jitter(rng);
                } else {
                    // The bars from an earlier one on edited, some taken back.
                    start = static_cast<int32_t>(1 + rng() % static_cast<uint32_t>(n - 1));
                    const auto keep =
                        static_cast<int32_t>(start + rng() % static_cast<uint32_t>(n - start + 1));
                    price.resize(static_cast<size_t>(std::max(keep, start + 1)));
                    osc.resize(price.size());
                    for (size_t i = static_cast<size_t>(start); i < price.size(); ++i) {
                        price[i] = priceFeed[i] + jitter(rng);
                        osc[i] = oscFeed[i] + jitter(rng);
                    }
                }
                const std::vector<double> flagsBefore = Visible(*live.flags),
                                          peaksBefore = Visible(*live.peaks),
                                          troughsBefore = Visible(*live.troughs);
                FindAll(price, osc, live, &trail, start, strength);
                Outputs full;
                FindAll(price, osc, full, nullptr, 0, strength);
                SCOPED_TRACE("step " + std::to_string(step) + " from bar " + std::to_string(start) +
                             " of " + std::to_string(price.size()));
                ExpectSame(*full.flags, *live.flags, "flags", true);
                ExpectSame(*full.peaks, *live.peaks, "peaks", false);
                ExpectSame(*full.troughs, *live.troughs, "troughs", false);
                ExpectInsideRewrite(flagsBefore, *live.flags, trail.LastRewrite(), "flags");
                ExpectInsideRewrite(peaksBefore, *live.peaks, trail.LastRewrite(), "peaks");
                ExpectInsideRewrite(troughsBefore, *live.troughs, trail.LastRewrite(), "troughs");
                if (testing::Test::HasFailure()) return;
            }
        }
    }
}

// A tick that undoes the latest divergence clears the earlier peak it
// marked, however far back that peak lies; the other bits there stay.
TEST(DivergenceTrail, ATickReachesTheEarlierPeakFarBack) {
    // Price peaks at bars 2, 5 and 40 (flat between), the oscillator's
    // peaks falling: bar 40's pair with bar 5 diverges.
    std::vector<double> price(42, 1.0), osc(42, 0.0);
    price[2] = 8;
    price[5] = 9;
    price[40] = 10;
    osc[2] = 7;
    osc[5] = 6;
    osc[40] = 5;
    Outputs live;
    DivergenceTrail trail;
    FindAll(price, osc, live, &trail, 0, 2);
    ASSERT_EQ(static_cast<int32_t>(live.flags->GetValue(5)),
              kBearishDivergence | kBearishLaterPeak | kBearishEarlierPeak);
    // A tick on the last bar lifts the oscillator above the earlier peak.
    osc[41] = 6.5;
    FindAll(price, osc, live, &trail, 41, 2);
    EXPECT_EQ(trail.LastRewrite().from, 37);
    EXPECT_EQ(trail.LastRewrite().earlierBars[0], 5);
    EXPECT_EQ(static_cast<int32_t>(live.flags->GetValue(5)),
              kBearishDivergence | kBearishLaterPeak);
    EXPECT_TRUE(IsNoValue(live.flags->GetValue(40)));
}

}  // namespace
