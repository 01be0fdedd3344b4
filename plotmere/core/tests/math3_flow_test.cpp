#include <gtest/gtest.h>

#include <cmath>

#include "plotmere/core/math/volume_flow.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;
using Values = std::vector<double>;

struct VfiRun {
    std::unique_ptr<CSeries> vfi = Output(6), average = Output(6), flow = Output(6),
                             logReturn = Output(6), raw = Output(6);

    void Compute(const Values& price, const Values& volume) {
        CalcVFISeries(*Stored(price), *Stored(price), *Stored(volume), *vfi, *average, *flow,
                      *logReturn, *raw, 0, 0.2, 2.5, 2, 1, 2);
    }
};

// n 2, deviation window 2: the first flow needs two log returns and an
// average volume on the bar before; the first raw VFI two flows.
TEST(VFI, FlowsAgainstTheCutoffWithTheVolumeCapped) {
    VfiRun r;
    r.Compute({10, 11, 12, 11, 11, 12}, {100, 100, 100, 100, 100, 400});
    ExpectSlotsNear(*r.logReturn, {M, std::log(1.1), std::log(12.0 / 11), std::log(11.0 / 12), 0,
                                   std::log(12.0 / 11)});
    // Bar 5's 400 is capped at 2.5 times bar 4's average of 100.
    ExpectSlotsNear(*r.flow, {M, M, 100, -100, 0, 250});
    ExpectSlotsNear(*r.raw, {M, M, M, 0, -1, 2.5});
    ExpectSlotsNear(*r.vfi, {M, M, M, 0, -1, 2.5});
}

TEST(VFI, NoLogarithmOfZeroAndNoDivisionByZeroVolume) {
    VfiRun r;
    r.Compute({10, 0, 11, 12, 11, 12}, {0, 0, 0, 0, 0, 0});
    // The 0 price does not count: bar 2 returns against bar 0.
    EXPECT_TRUE(IsNoValue(r.logReturn->GetValue(1)));
    EXPECT_NEAR(r.logReturn->GetValue(2), std::log(1.1), 1e-12);
    for (int32_t i = 0; i < 6; ++i) {
        for (const CSeries* s : {r.logReturn.get(), r.flow.get(), r.raw.get(), r.vfi.get()})
            EXPECT_TRUE(IsNoValue(s->GetValue(i)) || std::isfinite(s->GetValue(i))) << i;
        EXPECT_TRUE(IsNoValue(r.raw->GetValue(i))) << i;  // the average volume is 0
    }
}

TEST(VFI, AlternativeCumulatesTheVolumeByDirection) {
    auto vfi = Output(6), total = Output(6);
    CalcVFISeriesAlt(*Stored({10, 11, M, 11, 10, 12}), *Stored({5, 6, 7, 8, 9, 10}), *vfi, *total,
                     0, 2);
    ExpectSlotsNear(*total, {0, 6, M, 6, -3, 7});
    const double e3 = 3 + (6 - 3) * 2.0 / 3, e4 = e3 + (-3 - e3) * 2.0 / 3;
    ExpectSlotsNear(*vfi, {M, 3, M, e3, e4, e4 + (7 - e4) * 2.0 / 3});
}

TEST(QMF, FlowsByTypicalPriceAndRatiosWithoutDownBars) {
    auto high = Stored({11, 12, 12, 11, 13});
    auto low = Stored({9, 10, 10, 9, 11});
    auto close = Stored({10, 11, 11, 10, 12});
    auto volume = Stored({M, 100, 50, 100, 10});
    auto pos = Output(5), neg = Output(5), posRatio = Output(5), negRatio = Output(5);
    CalcQMFSeries(*high, *low, *close, *volume, *pos, *neg, *posRatio, *negRatio, 0, 2);
    // Bar 0 (no volume) only sets the typical price 10; bar 1 warms up.
    ExpectSlotsNear(*pos, {M, 1100, 0, 0, 120}, 1e-9);
    ExpectSlotsNear(*neg, {M, 0, 0, 1000, 0}, 1e-9);
    // Bar 2: no down bar in the window (N = 0): both ratios 0. Bar 3: no up
    // bar (P = 0): both 0 again.
    ExpectSlotsNear(*posRatio, {M, M, 0, 0, 0.12}, 1e-9);
    ExpectSlotsNear(*negRatio, {M, M, 0, 0, 1000.0 / 120}, 1e-9);
}

TEST(QMF, AlternativeFlowsByCloseLocation) {
    auto high = Stored({12, 10, 12});
    auto low = Stored({10, 10, 10});
    auto close = Stored({11.5, 10, 10.5});
    auto volume = Stored({100, 100, 100});
    auto pos = Output(3), neg = Output(3), posRatio = Output(3), negRatio = Output(3);
    CalcQMFSeriesAlt(*high, *low, *close, *volume, *pos, *neg, *posRatio, *negRatio, 0, 3);
    // The flat bar has no location: both flows 0.
    ExpectSlotsNear(*pos, {50, 0, 0});
    ExpectSlotsNear(*neg, {0, 0, 50});
    ExpectSlotsNear(*posRatio, {M, M, 1});
    ExpectSlotsNear(*negRatio, {M, M, 1});
}

}  // namespace
