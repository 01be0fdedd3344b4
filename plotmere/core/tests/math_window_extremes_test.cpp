// The range oscillators follow their window's extremes as the window moves;
// every bar must get what a search of its whole window gives, also with many
// equal highs and lows (the earliest wins) and bars missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "plotmere/core/math/aroon.h"
#include "plotmere/core/math/lane_sets.h"
#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;
using Values = std::vector<double>;

struct Bars {
    Values high, low, close;
};

// Whole-number prices in a narrow band, so windows hold many equal extremes;
// about one bar in ten missing, in one input or in all.
Bars TiedBars(int32_t count) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> price(0, 4), gap(0, 29);
    Bars b;
    for (int32_t i = 0; i < count; ++i) {
        const double low = price(rng), high = low + price(rng) % 3;
        const int g = gap(rng);
        b.high.push_back(g == 0 || g == 1 ? M : high);
        b.low.push_back(g == 0 || g == 2 ? M : low);
        b.close.push_back(g == 3 ? M : (high + low) / 2);
    }
    return b;
}

struct Range {
    double high, low;
    int32_t highBar, lowBar;  // earliest of equal extremes, -1 for none
};

Range SearchWindow(const Bars& b, int32_t first, int32_t last) {
    Range r{0, 0, -1, -1};
    for (int32_t i = std::max(first, 0); i <= last; ++i) {
        if (!IsNoValue(b.high[i]) && (r.highBar < 0 || b.high[i] > r.high))
            r.high = b.high[i], r.highBar = i;
        if (!IsNoValue(b.low[i]) && (r.lowBar < 0 || b.low[i] < r.low))
            r.low = b.low[i], r.lowBar = i;
    }
    return r;
}

using math_detail::LaneLimit;
using math_detail::LaneSet;

constexpr LaneSet kWindowExtremesLaneSets[] = {LaneSet::kEight, LaneSet::kFour, LaneSet::kNone};

// Aroon up and down of stored inputs as a search of every window finds them.
void ExpectAroonOfSearches(const Bars& b, int32_t n) {
    const auto count = static_cast<int32_t>(b.high.size());
    auto up = Output(count), down = Output(count);
    CalcAroonSeries(*Stored(b.high), *Stored(b.low), *up, *down, 0, n);
    Values wantUp(count, M), wantDown(count, M);
    for (int32_t i = n - 1; i < count; ++i) {
        const Range w = SearchWindow(b, i - n + 1, i);
        if (w.highBar >= 0) wantUp[i] = static_cast<double>(w.highBar - i + n) / n * 100.0;
        if (w.lowBar >= 0) wantDown[i] = static_cast<double>(w.lowBar - i + n) / n * 100.0;
    }
    EXPECT_EQ(Slots(*up), wantUp);
    EXPECT_EQ(Slots(*down), wantDown);
}

TEST(WindowExtremes, OscillatorsMatchASearchOfEveryWindow) {
    const int32_t count = 400;
    const Bars b = TiedBars(count);
    const auto high = Stored(b.high), low = Stored(b.low), close = Stored(b.close);
    for (const LaneSet lanes : kWindowExtremesLaneSets) {
        const LaneLimit limit(lanes);
        for (const int32_t n : {1, 2, 5, 14}) {
            SCOPED_TRACE(testing::Message()
                         << "n " << n << ", lane set " << static_cast<int>(lanes));
            auto k = Output(count), d = Output(count), slow = Output(count), r = Output(count);
            CalcStochasticSeries(*high, *low, *close, *k, *d, *slow, 0, n, 1, 1);
            CalcWilliamsRSeries(*high, *low, *close, *r, 0, n, false);
            Values wantK(count, M), wantR(count, M);
            for (int32_t i = 0; i < count; ++i) {
                if (IsNoValue(b.high[i]) || IsNoValue(b.low[i]) || IsNoValue(b.close[i])) continue;
                const Range w = SearchWindow(b, i - n + 1, i);
                const double c = b.close[i];
                wantK[i] = w.high == w.low ? 100.0 : (c - w.low) / (w.high - w.low) * 100.0;
                if (i >= n - 1 && w.high != w.low)
                    wantR[i] = -((w.high - c) / (w.high - w.low) * 100.0);
            }
            EXPECT_EQ(Slots(*k), wantK);
            EXPECT_EQ(Slots(*r), wantR);
            ExpectAroonOfSearches(b, n);
        }
    }
}

// A search takes the first present value of its window whatever it is, and
// nothing beats a value that is not a number: a window whose first present
// high is -inf or NaN keeps that bar (a low likewise +inf or NaN). Each sits
// alone in a gap, so that some windows hold no other present value.
TEST(WindowExtremes, AroonKeepsAFirstValueNothingBeats) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Special {
        const char* name;
        int32_t bar;
        double high, low;
    };
    const Special specials[] = {
        {"-inf high in the first window", 3, -kInf, 1.0},
        {"+inf low", 97, 2.0, kInf},
        {"NaN high and low", 150, nan, nan},
        {"+inf high and -inf low, which beat every other", 201, kInf, -kInf},
        {"-inf high and +inf low", 330, -kInf, kInf},
    };
    for (const Special& s : specials) {
        Bars b = TiedBars(400);
        for (int32_t i = std::max(s.bar - 20, 0); i < std::min(s.bar + 20, 400); ++i)
            b.high[i] = b.low[i] = M;
        b.high[s.bar] = s.high;
        b.low[s.bar] = s.low;
        for (const LaneSet lanes : kWindowExtremesLaneSets) {
            SCOPED_TRACE(testing::Message() << s.name << ", lane set " << static_cast<int>(lanes));
            const LaneLimit limit(lanes);
            for (const int32_t n : {5, 14}) ExpectAroonOfSearches(b, n);
        }
    }
}

}  // namespace
