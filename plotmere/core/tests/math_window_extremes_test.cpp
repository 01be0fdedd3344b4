// The range oscillators follow their window's extremes as the window moves;
// every bar must get what a search of its whole window gives, also with many
// equal highs and lows (the earliest wins) and bars missing.
#include <gtest/gtest.h>

#include <random>

#include "plotmere/core/math/aroon.h"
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

TEST(WindowExtremes, OscillatorsMatchASearchOfEveryWindow) {
    const int32_t count = 400;
    const Bars b = TiedBars(count);
    const auto high = Stored(b.high), low = Stored(b.low), close = Stored(b.close);
    for (const int32_t n : {1, 2, 5, 14}) {
        SCOPED_TRACE(n);
        auto k = Output(count), d = Output(count), slow = Output(count);
        auto r = Output(count), up = Output(count), down = Output(count);
        CalcStochasticSeries(*high, *low, *close, *k, *d, *slow, 0, n, 1, 1);
        CalcWilliamsRSeries(*high, *low, *close, *r, 0, n, false);
        CalcAroonSeries(*high, *low, *up, *down, 0, n);
        Values wantK(count, M), wantR(count, M), wantUp(count, M), wantDown(count, M);
        for (int32_t i = 0; i < count; ++i) {
            const Range w = SearchWindow(b, i - n + 1, i);
            if (i >= n - 1) {
                if (w.highBar >= 0) wantUp[i] = static_cast<double>(w.highBar - i + n) / n * 100.0;
                if (w.lowBar >= 0) wantDown[i] = static_cast<double>(w.lowBar - i + n) / n * 100.0;
            }
            if (IsNoValue(b.high[i]) || IsNoValue(b.low[i]) || IsNoValue(b.close[i])) continue;
            const double c = b.close[i];
            wantK[i] = w.high == w.low ? 100.0 : (c - w.low) / (w.high - w.low) * 100.0;
            if (i >= n - 1 && w.high != w.low) wantR[i] = -((w.high - c) / (w.high - w.low) * 100.0);
        }
        EXPECT_EQ(Slots(*k), wantK);
        EXPECT_EQ(Slots(*r), wantR);
        EXPECT_EQ(Slots(*up), wantUp);
        EXPECT_EQ(Slots(*down), wantDown);
    }
}

}  // namespace
