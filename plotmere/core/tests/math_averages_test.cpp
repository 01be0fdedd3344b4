#include <gtest/gtest.h>

#include <string>

#include "plotmere/core/math/adaptive_average.h"
#include "plotmere/core/math/hull_average.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/triple_average.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;

struct Table {
    std::vector<double> in;
    int32_t n;
    int32_t offset;
    std::vector<double> want;  // every slot of the output, M where nothing is written
};

void ExpectSlots(const CSeries& out, const std::vector<double>& want) {
    const auto got = Slots(out);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        if (IsNoValue(want[i])) {
            EXPECT_TRUE(IsNoValue(got[i])) << "slot " << i << " holds " << got[i];
        } else {
            EXPECT_DOUBLE_EQ(got[i], want[i]) << "slot " << i;
        }
    }
}

TEST(SimpleAverage, HandTable) {
    const Table tables[] = {
        {{1, M, 2, 3, 4}, 3, 0, {M, M, M, 2, 3}},        // the missing bar gets nothing
        {{1, M, 2, 3, 4}, 1, 0, {1, M, 2, 3, 4}},        // n = 1 is the value itself
        {{1, M, 2, 3, 4}, 3, 2, {M, M, M, M, M, 2, 3}},  // written ahead by the offset
        {{1, 2}, 3, 0, {M, M}},                          // too short
    };
    for (const auto& t : tables) {
        auto in = Stored(t.in);
        auto out = Output(static_cast<int32_t>(t.want.size()));
        EXPECT_EQ(CalcSMASeries(*in, *out, 0, t.n, t.offset), static_cast<int32_t>(t.in.size()));
        ExpectSlots(*out, t.want);
        EXPECT_EQ(out->GetCount(), static_cast<int32_t>(t.in.size()) + t.offset);
    }
}

TEST(ExponentialAverage, HandTableSeededWithTheMeanOfTheFirstN) {
    // factor 2/(3+1) = 0.5: seed (2+4+6)/3 = 4, then 4 + (8-4)/2 = 6, 6 + (10-6)/2 = 8.
    const Table tables[] = {
        {{2, 4, 6, 8, M, 10}, 3, 0, {M, M, 4, 6, M, 8}},
        {{2, M, 4}, 3, 0, {M, M, M}},  // fewer than n values: no seed, nothing written
    };
    for (const auto& t : tables) {
        auto in = Stored(t.in);
        auto out = Output(static_cast<int32_t>(t.want.size()));
        CalcEMASeries(*in, *out, 0, t.n, t.offset);
        ExpectSlots(*out, t.want);
    }
}

TEST(ExponentialAverage, RecomputingTheLastBarTwiceGivesTheSameValue) {
    auto in = Stored({2, 4, 6, 8, M, 10});
    auto out = Output(6);
    CalcEMASeries(*in, *out, 0, 3, 0);
    CalcEMASeries(*in, *out, 5, 3, 0);
    CalcEMASeries(*in, *out, 5, 3, 0);
    ExpectSlots(*out, {M, M, 4, 6, M, 8});
}

TEST(ExponentialAverage, AResumeInsideTheSeedWritesOnlyWhatAFullRunWrites) {
    GrowingView in({2, 4, 6, 8});
    auto out = Output(4);
    in.ShowBars(2);
    CalcEMASeries(in, *out, 0, 3, 0);
    in.ShowBars(3);
    CalcEMASeries(in, *out, 2, 3, 0);
    in.ShowBars(4);
    CalcEMASeries(in, *out, 3, 3, 0);
    ExpectSlots(*out, {M, M, 4, 6});
}

// A source that grows a bar at a time, as a script writes it, its average extended on every bar
// from the state before the last one: a long missing stretch before the seed, gaps after it and
// an output written ahead must all end with the bits of one run over the whole source.
TEST(ExponentialAverage, ExtendedBarByBarFromItsStateEqualsOneRun) {
    std::vector<double> values(400, M);
    for (size_t i = 150; i < values.size(); ++i)
        values[i] = i % 7 == 3 ? M : 100.0 + 0.37 * static_cast<double>(i % 23);
    for (int32_t offset : {0, 3}) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        const auto size = static_cast<int32_t>(values.size()) + offset;
        const auto full = Stored(values);
        const auto whole = Output(size);
        CalcEMASeries(*full, *whole, 0, 14, offset);

        const auto growing = Stored(values);
        const auto extended = Output(size);
        EmaState state;
        for (int32_t count = 1; count <= static_cast<int32_t>(values.size()); ++count) {
            growing->SetCount(count);
            const int32_t written = extended->GetCount();
            CalcEMASeries(*growing, *extended, written > offset ? written - offset - 1 : 0, 14,
                          offset, state);
            ASSERT_EQ(state.bar, count - 1);
        }
        ExpectSameSlots(*extended, *whole, "extended");
    }
}

TEST(WeightedAverage, HandTable) {
    const Table tables[] = {
        // (1*3 + 2*6 + 3*9) / 6 = 7, (6 + 18 + 36) / 6 = 10
        {{3, 6, 9, 12}, 3, 0, {M, M, 7, 10}},
        // A missing value keeps its weight: (3 + 27) / 6 = 5 and (18 + 36) / 6 = 9.
        {{3, M, 9, 12}, 3, 0, {M, M, 5, 9}},
        // A window without any value gets none (the plain formula wrote 0).
        {{M, M, M, 6}, 3, 0, {M, M, M, 3}},
        {{3, 6, 9, 12}, 3, 1, {M, M, M, 7, 10}},
    };
    for (const auto& t : tables) {
        auto in = Stored(t.in);
        auto out = Output(static_cast<int32_t>(t.want.size()));
        CalcWMASeries(*in, *out, 0, t.n, t.offset);
        ExpectSlots(*out, t.want);
    }
}

TEST(AverageByType, PicksTheAverageAndIgnoresUnknownTypes) {
    auto in = Stored({2, 4, 6, 8});
    const std::vector<double> want[] = {{M, M, 4, 6}, {M, M, 4, 6}, {M, M, 14.0 / 3, 20.0 / 3}};
    for (int32_t type = 0; type < 3; ++type) {
        auto out = Output(4);
        EXPECT_EQ(CalcMASeriesByType(*in, *out, 0, 3, 0, type), 4);
        ExpectSlots(*out, want[type]);
    }
    auto out = Output(4);
    std::fill_n(out->GetBuffer(), 4, 7.0);
    EXPECT_EQ(CalcMASeriesByType(*in, *out, 0, 3, 0, 3), 0);
    ExpectSlots(*out, {7, 7, 7, 7});
    EXPECT_EQ(out->GetCount(), 0);
}

TEST(AverageByType, ALastBarWhoseInputGoesMissingLosesItsValueOnTheNextRun) {
    // A tick that turns the last input missing: the run resumed at that bar
    // gives what a full run over the final inputs gives, not the old value.
    const std::vector<double> ticked = {2, 4, 6, 8, 10, M};
    for (int32_t type = 0; type < 3; ++type) {
        for (const int32_t n : {1, 3}) {
            for (const int32_t offset : {0, 2}) {
                SCOPED_TRACE("type " + std::to_string(type) + " n " + std::to_string(n) +
                             " offset " + std::to_string(offset));
                GrowingView in({2, 4, 6, 8, 10, 12});
                auto resumed = Output(8);
                CalcMASeriesByType(in, *resumed, 0, n, offset, type);
                in.SetTick(5, M);
                CalcMASeriesByType(in, *resumed, 5, n, offset, type);
                auto full = Output(8);
                CalcMASeriesByType(*Stored(ticked), *full, 0, n, offset, type);
                ExpectSlots(*resumed, Slots(*full));
            }
        }
    }
}

TEST(HullAverage, FollowsALinearSeriesOnceEveryScratchInputIsThere) {
    // n = 4: half 2, root 2. On x = i + 1 the scratch is x + 1/3 from bar 3
    // on and its 2-bar weighted average is x again; bar 3 would average one
    // empty scratch slot, so it gets nothing.
    auto in = Stored({1, 2, 3, 4, 5, 6});
    auto out = Output(6);
    auto scratch = Output(6);
    EXPECT_EQ(CalcHMASeries(*in, *out, *scratch, 0, 4), 6);
    ExpectSlots(*out, {M, M, M, M, 5, 6});
    ExpectSlots(*scratch, {M, M, M, 4 + 1.0 / 3, 5 + 1.0 / 3, 6 + 1.0 / 3});
    EXPECT_EQ(scratch->GetCount(), 6);
}

TEST(HullAverage, LengthOneIsTheValueItself) {
    auto in = Stored({5, M, 7});
    auto out = Output(3);
    auto scratch = Output(3);
    CalcHMASeries(*in, *out, *scratch, 0, 1);
    ExpectSlots(*out, {5, M, 7});
}

TEST(TripleAverage, StagedSeedsAndTheStateBeforeTheLastBar) {
    // n = 2, factor 2/3 on 1..6: e1 seeds at bar 1 (1.5), e2 at bar 2 with
    // (1.5 + 2.5) / 2, e3 at bar 3 with (2 + 3) / 2; from bar 4 on the
    // average follows the linear series exactly.
    auto in = Stored({1, 2, 3, 4, 5, 6});
    auto out = Output(6);
    double state[3] = {0, 0, 0};
    CalcTEMASeries(*in, *out, 0, 2, state);
    ExpectSlots(*out, {M, M, M, M, 5, 6});
    EXPECT_DOUBLE_EQ(state[0], 4.5);
    EXPECT_DOUBLE_EQ(state[1], 4.0);
    EXPECT_DOUBLE_EQ(state[2], 3.5);
}

TEST(AdaptiveAverage, HandTable) {
    // n = 2, fast 1 (factor 1), slow 3 (factor 0.5); the seed (10 + 12) / 2 = 11
    // is not written. At bar 2 the volatility is 3, the change 11 - 10 = 1.
    const Table tables[] = {
        // bar 3: er = (15 - 12) / 5, sc = 0.8, 11 + 0.64 * 4
        {{10, 12, 11, 15}, 2, 0, {M, M, 11, 13.56}},
        // bar 3: er = (9 - 12) / 3 = -1 keeps its sign, sc = 0: the average holds
        {{10, 12, 11, 9}, 2, 0, {M, M, 11, 11}},
        // bar 3: no net change counts as er = 1, sc = 1: the average jumps to x
        {{10, 12, 11, 12}, 2, 0, {M, M, 11, 12}},
    };
    for (const auto& t : tables) {
        auto in = Stored(t.in);
        auto out = Output(4);
        CalcAMASeries(*in, *out, 0, t.n, 1, 3);
        ExpectSlots(*out, t.want);
    }
}

TEST(AdaptiveAverage, AResumeAfterTheSeedButBeforeTheFirstOutputStartsOver) {
    // The seed (bar 1) is not written and the next value comes long after it,
    // past the bar where the volatility window is rebuilt.
    std::vector<double> values(200, M);
    values[0] = 10;
    values[1] = 12;
    for (int32_t i = 150; i < 200; ++i) values[i] = 11 + (i % 3);
    auto full = Output(200);
    CalcAMASeries(*Stored(values), *full, 0, 2, 2, 30);

    GrowingView in(values);
    auto resumed = Output(200);
    in.ShowBars(140);
    CalcAMASeries(in, *resumed, 0, 2, 2, 30);
    for (int32_t bar = 140; bar < 200; ++bar) {
        in.ShowBars(bar + 1);
        CalcAMASeries(in, *resumed, bar, 2, 2, 30);
    }
    EXPECT_EQ(Slots(*resumed), Slots(*full));
    EXPECT_FALSE(IsNoValue(full->GetValue(150)));
}

}  // namespace
