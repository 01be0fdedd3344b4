// Shadow Box, Heikin-Ashi Lines and Confirmation Lines: the boxes and their
// rules, ticks against full runs (also weekly on daily), minimum bars,
// titles, drawing in pixels and in order, records (and damaged ones) and
// the three dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/gdi/image_context.h"
#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/core/math/divergences.h"
#include "plotmere/core/math/heikin_ashi.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/pivots.h"
#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core/math/triple_average.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/typical_price_view.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_qcl.h"
#include "plotmere/dialogs/studies/dlg_prop_qsb.h"
#include "plotmere/dialogs/studies/dlg_prop_zlha.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/dialogs/style/dlg_box.h"
#include "plotmere/dialogs/style/dlg_line.h"
#include "plotmere/dialogs/style/style_control_ids.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/comparison/study_secondary_chart.h"
#include "plotmere/studies/confirmation/shadow_boxes.h"
#include "plotmere/studies/confirmation/study_qcl.h"
#include "plotmere/studies/confirmation/study_qhal.h"
#include "plotmere/studies/confirmation/study_qsb.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_factory.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/scratch_series.h"
#include "plotmere/studies/testing/study_layout_test.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

namespace ui = platform::ui;

// Bars of the given highs and lows, open and close at their midpoints.
SyntheticBars BarsOfRanges(const std::vector<double>& highs, const std::vector<double>& lows) {
    // The other fields, dates and volumes among them, stay as MakeCompleteBars made them, so the
    // result can be loaded as a chart. The loop runs over the count of highs, so lows must hold at
    // least as many values.
    SyntheticBars bars = MakeCompleteBars(static_cast<int32_t>(highs.size()), 1);
    for (size_t i = 0; i < highs.size(); ++i) {
        bars.high[i] = highs[i];
        bars.low[i] = lows[i];
        bars.open[i] = bars.close[i] = (highs[i] + lows[i]) / 2;
    }
    return bars;
}

// Builds a series straight from numbers. Room is reserved first because the values are copied into
// the raw buffer, and the count is set last, since the copy itself doesn't tell the series how
// many bars it holds. A kNoValue in the input goes in as a missing bar.
std::unique_ptr<CSeries> SeriesOf(const std::vector<double>& values) {
    auto series = std::make_unique<CSeries>();
    series->Reserve(static_cast<int32_t>(values.size()), 0);
    std::copy(values.begin(), values.end(), series->GetBuffer());
    series->SetCount(static_cast<int32_t>(values.size()));
    return series;
}

// Reduces each box to the last bar of its first window, in list order. That bar is enough to tell
// boxes apart when N is fixed, so the tables below can list expected boxes as plain bar numbers.
std::vector<int32_t> BoxBars(const ShadowBoxList& list) {
    std::vector<int32_t> bars;
    for (const ShadowBox& box : list.Boxes()) bars.push_back(box.firstEnd);
    return bars;
}

// Widening ranges: every bar engulfs all before it, so with N = 2 every bar
// from 1 makes a box and each box overlaps the one before.
const std::vector<double> kWideningHighs = {100, 101, 102, 103, 104, 105};
const std::vector<double> kWideningLows = {100, 99, 98, 97, 96, 95};

// A box at bar i compares the N bars ending at i with up to N bars after it. Normally the later
// window must engulf the earlier one, and with reverse the earlier must engulf the later. The
// first window must be full, while the second needs at least one bar: with N = 4, bar 3 is the
// first candidate, so 4 bars give nothing and 5 bars can give box 3.
TEST(ShadowBoxes, WhichBarsMakeBoxes) {
    // Highs and lows must have equal lengths. The rules are given in the order length, reverse,
    // filterOverlaps, keepLast, and the expected boxes by the end bar of their first window.
    struct Case {
        const char* name;
        std::vector<double> highs, lows;
        ShadowBoxRules rules;
        std::vector<int32_t> boxes;
    };
    // In the widening bars with N = 2, box 1 compares bars 0-1 (101 to 99) with bars 2-3 (103 to
    // 97), and box 4 compares bars 3-4 with bar 5 alone. Overlap is judged by the first windows:
    // those of boxes 1 and 3 are bars 0-1 and 2-3, so both are kept. Judged by whole boxes, bars
    // 0-3 and 2-5 would collide. When keeping the last, each box replaces its overlapping
    // predecessor, so the chain 1, 2, 3, 4 shrinks to 4.
    const Case cases[] = {
        {"N = 4 on 4 bars makes none", {1, 2, 3, 9}, {1, 0, -1, -9}, {4}, {}},
        {"N = 4 on 5 bars: the last window is one bar", {5, 5, 5, 5, 9}, {4, 4, 4, 4, 0}, {4}, {3}},
        {"no filter keeps every box", kWideningHighs, kWideningLows, {2}, {1, 2, 3, 4}},
        // Each box is compared with the last kept one only: box 3 starts
        // after kept box 1 ends, so it starts a run of its own.
        {"keeping the first of each run", kWideningHighs, kWideningLows, {2, false, true, false},
         {1, 3}},
        {"keeping the last of the run", kWideningHighs, kWideningLows, {2, false, true, true}, {4}},
        {"widening bars make no reverse box", kWideningHighs, kWideningLows, {2, true}, {}},
        {"narrowing bars make reverse boxes", {110, 109, 108, 107, 106}, {90, 91, 92, 93, 94},
         {2, true}, {1, 2, 3}},
        // The bar after a missing high makes no box, nor does the one before.
        {"a missing high", {100, 101, kNoValue, 103, 104, 105}, kWideningLows, {2}, {3, 4}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto high = SeriesOf(test.highs);
        const auto low = SeriesOf(test.lows);
        // A new list for each case, updated from bar 0, so that no box of an earlier case can
        // remain.
        ShadowBoxList list;
        list.Update(*high, *low, test.rules, 0);
        EXPECT_EQ(BoxBars(list), test.boxes);
    }
}

// A box whose second window reaches the last bar compares with the bars
// there are: here one bar, not N.
TEST(ShadowBoxes, TheLastBoxComparesWithTheShortenedWindow) {
    const auto high = SeriesOf({105, 104, 110, 103});
    const auto low = SeriesOf({95, 96, 90, 97});
    ShadowBoxList list;
    list.Update(*high, *low, {2, true}, 0);
    ASSERT_EQ(list.Boxes().size(), 1u);
    // The fields are start, high, end and low of the first window, then the same four of the
    // second. Bars 1-2 reach max(104, 110) = 110 and min(96, 90) = 90, and bar 3's 103 and 97 lie
    // inside. Bar 1 makes no reverse box, because 105 to 95 doesn't hold the 110 to 90 of bars
    // 2-3.
    EXPECT_EQ(list.Boxes()[0], (ShadowBox{1, 110, 2, 90, 3, 103, 3, 97}));
    // Normal rules: bars 2-3 engulf bars 0-1; bars 3 alone don't engulf 1-2.
    list.Update(*high, *low, {2, false}, 0);
    // The same list was filled with the reverse box at bar 2 just before, so this also shows that
    // an update from bar 0 under other rules leaves nothing of the old boxes.
    EXPECT_EQ(BoxBars(list), std::vector<int32_t>{1});
}

// Box lists built by updates from each bar, with the last bar changed in
// between, equal one full build; a change before the updates' reach
// rebuilds everything.
TEST(ShadowBoxes, UpdatesFromTheLastBarEqualAFullBuild) {
    const SyntheticBars bars = MakeSyntheticBars(300, 7);
    // Plain, reverse and both kinds of filtering. Filtered lists are the harder ones to update,
    // since a box from a passing tick may have displaced or suppressed another that has to come
    // back when the tick is withdrawn.
    for (const ShadowBoxRules rules :
         {ShadowBoxRules{3}, ShadowBoxRules{3, true}, ShadowBoxRules{2, false, true, false},
          ShadowBoxRules{3, false, true, true}, ShadowBoxRules{4, true, true, true}}) {
        SCOPED_TRACE(std::to_string(rules.length) + (rules.reverse ? " rev" : "") +
                     (rules.filterOverlaps ? (rules.keepLast ? " last" : " first") : ""));
        const auto fullHigh = SeriesOf(bars.high);
        const auto fullLow = SeriesOf(bars.low);
        ShadowBoxList full;
        // The reference: one build over the finished bars, to which the list built step by step
        // must come out equal.
        full.Update(*fullHigh, *fullLow, rules, 0);

        std::vector<double> highs(bars.high.begin(), bars.high.begin() + 10);
        std::vector<double> lows(bars.low.begin(), bars.low.begin() + 10);
        // This one list lives through the whole loop, while the series handed to it are
        // temporaries that die at the end of each statement. What it needs between updates must
        // therefore be in the list itself and not in references to those series.
        ShadowBoxList ticked;
        ticked.Update(*SeriesOf(highs), *SeriesOf(lows), rules, 0);
        for (int32_t i = 10; i < bars.Size(); ++i) {
            // The new bar first as a wide one, then as it is.
            highs.push_back(bars.high[static_cast<size_t>(i)] + 50);
            lows.push_back(bars.low[static_cast<size_t>(i)] - 50);
            // The start index is the earliest bar that may have changed. With the new bar i
            // appended it is i - 1, the bar that was last until now. The extra 50 on both sides
            // makes false boxes likely in normal mode, because the new bar then engulfs much of
            // what precedes it.
            ticked.Update(*SeriesOf(highs), *SeriesOf(lows), rules, i - 1);
            highs.back() = bars.high[static_cast<size_t>(i)];
            lows.back() = bars.low[static_cast<size_t>(i)];
            // Only the last bar changed this time, so the update starts at i. Boxes ending before
            // i still have to be looked at again: with N = 3, bar i belongs to the second windows
            // of boxes i - 3 to i - 1, and its narrower range can undo them.
            ticked.Update(*SeriesOf(highs), *SeriesOf(lows), rules, i);
        }
        EXPECT_EQ(ticked.Boxes(), full.Boxes());
        // Guards against a pass in which both lists are equal because both are nearly empty.
        EXPECT_GT(full.Boxes().size(), 5u);
        // A change far back is outside what an update takes back: a rebuild.
        ticked.Update(*fullHigh, *fullLow, rules, 20);
        EXPECT_EQ(ticked.Boxes(), full.Boxes());
    }
}

using ConfirmationStudies = StudyTestWithBars<160, 41>;

// The study's boxes follow ticks and new bars exactly as a chart loaded
// once builds them, whatever the rules.
TEST_F(ConfirmationStudies, ShadowBoxesFollowTicks) {
    for (const int32_t filter : {0, 1}) {
        for (const int32_t keepLast : {0, 1}) {
            for (const int32_t reverse : {0, 1}) {
                SCOPED_TRACE(std::to_string(filter) + std::to_string(keepLast) +
                             std::to_string(reverse));
                // Sets the rules by plain assignment before any bars are loaded, so the first
                // calculation already uses them. Both charts get them from this one place and
                // can't differ in settings.
                const auto configure = [&](CStudyQSB& qsb) {
                    qsb.length = 3;
                    qsb.filterOverlaps = filter;
                    qsb.keepLast = keepLast;
                    qsb.reverse = reverse;
                };
                FakeChart ticked(router);
                auto& live = ticked.Add<CStudyQSB>(0, &ticked.Root());
                configure(live);
                ticked.Load(bars, 30);
                for (int32_t i = 30; i < bars.Size(); ++i) {
                    ticked.AppendBar(bars, i);
                    // A passing tick with a range of 20 to 180, wide enough to make boxes that the
                    // real bar wouldn't. The next call puts the true values in, and the study must
                    // then drop those boxes and restore any that the filter had taken away for
                    // them.
                    ticked.SetLastBar(100, 180, 20, 100, 5);
                    const size_t k = static_cast<size_t>(i);
                    ticked.SetLastBar(bars.open[k], bars.high[k], bars.low[k], bars.close[k],
                                      bars.volume[k]);
                }
                // The second chart sees no ticks, just the finished bars in one load, so its list
                // is what the ticked chart has to arrive at.
                FakeChart loaded(router);
                auto& once = loaded.Add<CStudyQSB>(0, &loaded.Root());
                configure(once);
                loaded.Load(bars, bars.Size());
                EXPECT_EQ(live.Boxes().Boxes(), once.Boxes().Boxes());
                // Equal lists prove little when they are empty, so each combination of rules must
                // have made at least one box.
                EXPECT_FALSE(once.Boxes().Boxes().empty());
            }
        }
    }
}

// QHAL and QCL (with averages on both of QCL's lines, "Two" being rescaled
// over the whole series) follow ticks on the chart's bars and weekly.
TEST_F(ConfirmationStudies, LinesFollowTicksOnTheChartsBarsAndWeekly) {
    ExpectIncrementalEqualsFull(
        router, bars,
        [](FakeChart& c) {
            c.ServeOtherIntervals();
            const int32_t pane = c.AddPane();
            CStudy& root = c.Root();
            // Short lengths, because QHAL computes nothing on fewer bars than its length. At the
            // default of 55 the weekly study would need 55 weeks, more than 160 daily bars can
            // hold, and the comparison would be between empty lines.
            c.Add<CStudyQHAL>(pane, &root).length = 5;
            auto& weeklyQHAL = c.Add<CStudyQHAL>(pane, &root);
            weeklyQHAL.length = 3;
            weeklyQHAL.interval = kIntervalWeekly;
            // One QCL on the chart's own interval, where 0 stands for the default, and one on
            // weekly bars, each at a different strength so that two pivot settings are covered in
            // one run.
            for (const int32_t interval : {0, kIntervalWeekly}) {
                auto& qcl = c.Add<CStudyQCL>(pane, &root);
                qcl.strength = interval == 0 ? CStudyQCL::kTight : CStudyQCL::kMedium;
                qcl.interval = interval;
                c.Add<AverageStudy>(pane, &qcl, 4);
                // The second average is moved to QCL's output 1, which is "Two"; the one added
                // before it stays on the main output, "One". The result is asserted because a
                // refused input would leave both averages on "One" and the test would pass without
                // covering "Two".
                auto& onTwo = c.Add<AverageStudy>(pane, &qcl, 4);
                ASSERT_TRUE(onTwo.SetInputFromList(c.InputsForDialog(onTwo),
                                                   c.InputsForDialog(onTwo).IndexOf(&qcl, 1)));
            }
        },
        {.initialBars = 40, .checkEvery = 37});
}

// QCL carries "Two"'s range and both divergence sets from tick to tick: at
// every strength, on the chart's bars and weekly on daily (where a new day
// re-ticks its week and a new week re-pairs the latest weekly pivots), with
// averages on both lines, checked after every few bars against a chart
// loaded once.
TEST_F(ConfirmationStudies, QCLFollowsTicksAtEveryStrength) {
    for (const int32_t strength : {CStudyQCL::kTight, CStudyQCL::kMedium, CStudyQCL::kLoose}) {
        // The seed serves twice: 60 + seed picks the bars, giving 65 and 72, and the bare seed
        // goes to the options of the run. With three strengths that makes six runs, told apart by
        // the trace.
        for (const uint32_t seed : {5u, 12u}) {
            SCOPED_TRACE("strength " + std::to_string(strength) + " seed " + std::to_string(seed));
            ExpectIncrementalEqualsFull(
                router, MakeSyntheticBars(320, 60 + seed),
                [strength](FakeChart& c) {
                    c.ServeOtherIntervals();
                    const int32_t pane = c.AddPane();
                    for (const int32_t interval : {0, kIntervalWeekly}) {
                        auto& qcl = c.Add<CStudyQCL>(pane, &c.Root());
                        qcl.strength = strength;
                        qcl.interval = interval;
                        // The averages read QCL's lines as input, so they also show whether QCL
                        // tells its dependants how far back it changed. When "Two" is rescaled,
                        // values well before the last bar can move, and an average that restarted
                        // at the last bar would keep old ones.
                        c.Add<AverageStudy>(pane, &qcl, 3);
                        auto& onTwo = c.Add<AverageStudy>(pane, &qcl, 3);
                        ASSERT_TRUE(onTwo.SetInputFromList(
                            c.InputsForDialog(onTwo), c.InputsForDialog(onTwo).IndexOf(&qcl, 1)));
                    }
                },
                {.initialBars = 30, .reticks = 3, .checkEvery = 7, .seed = seed});
        }
    }
}

// QCL on a second symbol computes again from an earlier bar whenever a late
// bar of that symbol arrives: fed at random (new bars on the chart, the
// second symbol's on time or late, ticks on either), it gives what a chart
// loaded once with the bars of both as they stand gives.
TEST_F(ConfirmationStudies, QCLFollowsRewindsFromASecondSymbol) {
    // A symbol of its own for each strength: the cache keeps the last one's.
    const auto build = [](FakeChart& c, int32_t strength) {
        const int32_t pane = c.AddPane();
        // The order of adding matters. The root is study 0, this chart study 1 and QCL study 2,
        // and the test below fetches the last two by those positions. The second chart has no
        // parent, as it gets its bars by its symbol, and QCL takes it as parent to compute on
        // those bars.
        auto& second = c.Add<CStudySecondaryChart>(pane, nullptr);
        second.symbol = "$S" + std::to_string(strength);
        auto& qcl = c.Add<CStudyQCL>(pane, &second);
        qcl.strength = strength;
        auto& onTwo = c.Add<AverageStudy>(pane, &qcl, 3);
        ASSERT_TRUE(onTwo.SetInputFromList(c.InputsForDialog(onTwo),
                                           c.InputsForDialog(onTwo).IndexOf(&qcl, 1)));
    };
    const SyntheticBars complete = MakeCompleteBars(220, 71);
    for (const int32_t strength : {CStudyQCL::kTight, CStudyQCL::kMedium, CStudyQCL::kLoose}) {
        SCOPED_TRACE("strength " + std::to_string(strength));
        FakeChart live(router);
        // The studies go in before the load, so the second symbol is already asked for and its
        // series pending when the test looks for it.
        build(live, strength);
        live.Load(complete, 25);
        const SyntheticBars other = MakeCompleteBars(220, 72 + static_cast<uint32_t>(strength));
        const auto* second = static_cast<const CStudySecondaryChart*>(live.Studies()[1]);
        // Until its bars are delivered, the second symbol's series is found only among the pending
        // ones. After Deliver it is fetched again with GetSeries under the same subscription id,
        // and that is the series the loop appends to and ticks.
        CDataSeries* pending = live.Data().subscriber.GetPendingSeries(second->GetSubscriptionId());
        ASSERT_NE(pending, nullptr);
        live.Deliver(*pending, other, 20);
        CDataSeries& comparison = *live.Data().subscriber.GetSeries(second->GetSubscriptionId());
        // The seed is fixed for each strength, so a failing mix of late bars and ticks comes back
        // on the next run with the same standard library.
        std::mt19937 rng(static_cast<uint32_t>(strength) * 31 + 7);
        std::uniform_real_distribution<double> jitter(-2.0, 2.0);
        // Sends one disturbed tick to the given series, or to the chart's own when series is null.
        // One random d moves the close, and the high rises by its absolute value, so a close that
        // was at or below the high stays so. With d = 1.5, high 101 and close 100 become 102.5 and
        // 101.5.
        const auto tick = [&](CDataSeries* series, const SyntheticBars& bars, int32_t i) {
            const auto k = static_cast<size_t>(i);
            const double d = jitter(rng);
            if (series) {
                live.SetLastBar(*series, bars.open[k], bars.high[k] + std::abs(d), bars.low[k],
                                bars.close[k] + d, bars.volume[k]);
            } else {
                live.SetLastBar(bars.open[k], bars.high[k] + std::abs(d), bars.low[k],
                                bars.close[k] + d, bars.volume[k]);
            }
        };
        // Index of the first bar of the second symbol not yet sent. It must start at the 20 bars
        // delivered above, just as the loop's 25 matches the chart's load; otherwise bars would be
        // skipped or sent twice.
        int32_t next = 20;
        for (int32_t bar = 25; bar < complete.Size(); ++bar) {
            live.AppendBar(complete, bar);
            // The second symbol's bars up to this date come now or, one time
            // in three, with a later chart bar.
            const bool late = rng() % 3 == 0;
            // Catches up with everything dated up to the chart's bar. After a late turn the loop
            // runs more than once: if the bar for one date was held back, it comes together with
            // the next one, after the chart has moved past it. That sends the calculation back to
            // an earlier bar, the rewind this test is about. Dates are compared, not indices,
            // because the two symbols needn't have the same days.
            while (!late && next < other.Size() &&
                   other.dates[static_cast<size_t>(next)] <=
                       complete.dates[static_cast<size_t>(bar)]) {
                live.AppendBar(comparison, other, next);
                for (uint32_t t = rng() % 3; t > 0; --t) tick(&comparison, other, next);
                // Puts the true values back after zero to two disturbed ticks, so the bar is
                // settled before the next one is appended and no jitter stays in the history.
                live.SetLastBar(comparison, other.open[static_cast<size_t>(next)],
                                other.high[static_cast<size_t>(next)],
                                other.low[static_cast<size_t>(next)],
                                other.close[static_cast<size_t>(next)],
                                other.volume[static_cast<size_t>(next)]);
                ++next;
            }
            for (uint32_t t = rng() % 3; t > 0; --t) tick(nullptr, complete, bar);
            const auto c = static_cast<size_t>(bar);
            live.SetLastBar(complete.open[c], complete.high[c], complete.low[c], complete.close[c],
                            complete.volume[c]);
            // A comparison builds a whole second chart, so it is made only at multiples of 11 and
            // at the last bar. From bar 25 on, that means bars 33, 44 and so on up to 209, then
            // 219.
            if (bar % 11 != 0 && bar + 1 < complete.Size()) continue;
            SCOPED_TRACE("after " + std::to_string(bar + 1) + " bars");
            FakeChart full(router);
            build(full, strength);
            // Loaded from the live chart's own series and not from the source bars, so that the
            // reference holds just the bars sent so far. It shares the router with the live chart,
            // which gives both the same second series, including any bars still held back.
            full.Load(BarsOf(*live.Series()), live.Series()->GetBarCount());
            // The second series is in the cache already: its notice is posted.
            full.Pump();
            ExpectSameOutputs(full, live);
            // Once the charts differ, later comparisons would mostly repeat the same difference,
            // so the first failure ends the test.
            if (HasFailure()) return;
        }
        // "Two" must have a value on the chart's last bar; without it, the comparisons could have
        // been of missing values throughout.
        EXPECT_FALSE(IsNoValue(live.Studies()[2]->GetOutput(1)->GetValue(complete.Size() - 1)));
    }
}

// On the chart's bars each shows its series functions bit for bit.
TEST_F(ConfirmationStudies, LinesShowTheirSeriesFunctions) {
    const int32_t pane = chart.AddPane();
    auto& qhal = chart.Add<CStudyQHAL>(pane, &chart.Root());
    qhal.length = 6;
    auto& qcl = chart.Add<CStudyQCL>(pane, &chart.Root());
    chart.Load(bars, bars.Size());
    // The root study's outputs 0 to 3 are open, high, low and close. They are read after the load,
    // so they hold the complete bars.
    const CSeries& open = *chart.Root().GetOutput(0);
    const CSeries& high = *chart.Root().GetOutput(1);
    const CSeries& low = *chart.Root().GetOutput(2);
    const CSeries& close = *chart.Root().GetOutput(3);
    const int32_t n = bars.Size();

    auto tema1 = MakeScratchSeries(n), tema2 = MakeScratchSeries(n), zltp = MakeScratchSeries(n);
    // Three running values for each of the two chained triple averages. The same rows serve again
    // for the Heikin-Ashi chain below, which works because that chain also starts at bar 0 and so
    // must not depend on what they held.
    double state[2][3] = {};
    const CTypicalPriceView typical(&high, &low, &close);
    // "ZLTP" is built in three steps: a triple average of the typical price, a triple average of
    // that result, and the zero-lag combination of the two. The 6 must match the length given to
    // the study above.
    CalcTEMASeries(typical, *tema1, 0, 6, state[0]);
    CalcTEMASeries(*tema1, *tema2, 0, 6, state[1]);
    CalcZeroLagSeries(*tema1, *tema2, *zltp, 0);
    ExpectSameSeries(*zltp, *qhal.GetOutput(0));
    auto ha = MakeScratchSeries(n), haTema1 = MakeScratchSeries(n), haTema2 = MakeScratchSeries(n),
         zlha = MakeScratchSeries(n);
    // Missing to begin with, since the first bar has no Heikin-Ashi open before it to build on.
    // From there the chain is the same as for "ZLTP", with the Heikin-Ashi close in place of the
    // typical price.
    double haOpen = kNoValue;
    CalcHeikinAshiCloseSeries(open, high, low, close, *ha, haOpen, 0);
    CalcTEMASeries(*ha, *haTema1, 0, 6, state[0]);
    CalcTEMASeries(*haTema1, *haTema2, 0, 6, state[1]);
    CalcZeroLagSeries(*haTema1, *haTema2, *zlha, 0);
    ExpectSameSeries(*zlha, *qhal.GetOutput(1));

    auto osc = MakeScratchSeries(n), k = MakeScratchSeries(n), one = MakeScratchSeries(n);
    // "One" is the last of the three series this fills; the other two are steps on the way. The
    // numbers restate what the study uses, so a change to its constants has to be made in both
    // places.
    CalcStochasticSeries(high, low, close, *osc, *k, *one, 0, 6, 1, 5);
    ExpectSameSeries(*one, *qcl.GetOutput(0));
    auto ma1 = MakeScratchSeries(n), ma2 = MakeScratchSeries(n), macd = MakeScratchSeries(n),
         two = MakeScratchSeries(n);
    // "Two" starts as the difference of a 3-bar and a 13-bar exponential average of the close,
    // then is spread over 0 to 100. RescaleSeries takes no start index: it works on the whole
    // series, so a new extreme can move values of much earlier bars. This is why a tick on QCL may
    // reach back beyond the last bar.
    CalcEMASeries(close, *ma1, 0, 3, 0);
    CalcEMASeries(close, *ma2, 0, 13, 0);
    SubtractSeries(*ma1, *ma2, *macd, 0);
    RescaleSeries(*macd, *two, 0.0, 100.0);
    ExpectSameSeries(*two, *qcl.GetOutput(1));
    auto upper = MakeScratchSeries(n), lower = MakeScratchSeries(n), flags = MakeScratchSeries(n),
         peaks = MakeScratchSeries(n), troughs = MakeScratchSeries(n);
    // The 7 in both calls is the strength of a QCL left at its default, the medium setting. Pivots
    // come from the chart's highs and lows, and divergences compare them with "Two", so this must
    // follow the rescaling. Outputs 5, 6 and 8 are the flags, the peak lines and the upper pivots.
    FindPivots(high, low, *upper, *lower, 0, 7);
    FindDivergences(*upper, *lower, *two, *flags, *peaks, *troughs, 7);
    ExpectSameSeries(*flags, *qcl.GetOutput(5));
    ExpectSameSeries(*peaks, *qcl.GetOutput(6));
    ExpectSameSeries(*upper, *qcl.GetOutput(8));
}

// The least bars each computes on: QHAL its length, QCL 15.
TEST_F(ConfirmationStudies, MinimumBars) {
    struct Case {
        const char* name;
        int32_t bars;
        bool computes;
    };
    // Each pair sits on both sides of a limit. QHAL's 55 is its default length, which the test
    // doesn't set, so a new default would break the first two cases.
    for (const Case& test : {Case{"QHAL 55 on 54 bars", 54, false}, Case{"QHAL 55 on 55", 55, true},
                             Case{"QCL on 14", 14, false}, Case{"QCL on 15", 15, true}}) {
        SCOPED_TRACE(test.name);
        TestSeriesRouter ownRouter;
        FakeChart c(ownRouter);
        const int32_t pane = c.AddPane();
        // The second letter of the case's name picks the study: 'H' gives QHAL, anything else QCL.
        // A new case therefore needs a name beginning with the study's own.
        CStudy* study = test.name[1] == 'H'
                            ? static_cast<CStudy*>(&c.Add<CStudyQHAL>(pane, &c.Root()))
                            : &c.Add<CStudyQCL>(pane, &c.Root());
        c.Load(MakeCompleteBars(test.bars, 3), test.bars);
        EXPECT_EQ(study->GetOutput(0)->GetCount() > 0, test.computes);
        // The last computed bar is the highest index, 54 for 55 bars and 14 for 15. Below the
        // minimum, the output has no values, the last computed bar isn't above 0 and drawing
        // leaves the log empty, so a study short of bars is harmless to the chart.
        EXPECT_EQ(study->GetLastComputedBar() > 0, test.computes);
        DrawingRig rig(c);
        EXPECT_EQ(rig.Draw(*study).empty(), !test.computes);
    }
}

TEST_F(ConfirmationStudies, TitlesAndDefaults) {
    // Built without a parent and with id -1, and not inserted in the chart, so titles and defaults
    // are seen before any calculation. The title is made when asked for, which is why the plain
    // assignments below show in it at once.
    CStudyQSB qsb(nullptr, &chart.Data(), -1);
    EXPECT_EQ(TitleOf(qsb), "QSB(4)");
    qsb.reverse = 1;
    qsb.length = 9;
    EXPECT_EQ(TitleOf(qsb), "QSB(9)Rev");
    EXPECT_EQ(qsb.overlay, 1);
    // QSB has no output series at all: its results are in its box list, which other tests read
    // through Boxes().
    EXPECT_EQ(qsb.GetOutputs().GetSize(), 0);
    EXPECT_EQ(qsb.backStyle.m_fillStyle, 7);
    EXPECT_EQ(qsb.frontStyle.m_penStyle, 5);
    EXPECT_EQ(qsb.lowStyle.m_penColor, 0x0033CCu);

    CStudyQHAL qhal(nullptr, &chart.Data(), -1);
    EXPECT_EQ(TitleOf(qhal), "QHAL(55)");
    qhal.interval = kIntervalWeekly;
    EXPECT_EQ(TitleOf(qhal), "QHAL(55)-Weekly");
    EXPECT_EQ(qhal.GetOutputs().GetSize(), 9);
    EXPECT_EQ(qhal.GetColor(), 0xFF0000u);

    CStudyQCL qcl(nullptr, &chart.Data(), -1);
    EXPECT_EQ(qcl.GetOutputs().GetSize(), 25);
    EXPECT_EQ(qcl.MainOutputIndex(), 0);
    for (const auto& [strength, title] :
         {std::pair{2, "QCL(T)"}, std::pair{7, "QCL(M)"}, std::pair{14, "QCL(L)"}}) {
        qcl.strength = strength;
        EXPECT_EQ(TitleOf(qcl), title);
    }
    // No bars have been loaded, and the range is still 0 to 100: it is fixed and doesn't come from
    // the values.
    qcl.ComputeValueRange(0, 10);
    EXPECT_EQ(qcl.rangeMax, 100.0);
    EXPECT_EQ(qcl.rangeMin, 0.0);
}

// The bars of one normal box (bar 1: bars 0-1 engulfed by bars 2-3) and,
// on the first four bars, one reverse box (bar 2: bars 1-2 engulfing bar 3).
const std::vector<double> kBoxHighs = {105, 104, 110, 103, 104};
// With N = 2, bars 0-1 span 105 to 95 and bars 2-3 span 110 to 90, which gives the normal box. On
// four bars the reverse box sets the 110 to 90 of bars 1-2 against bar 3's 103 to 97.
const std::vector<double> kBoxLows = {95, 96, 90, 97, 96};

// Works out where a box's rectangles belong from the rig's scales, so the tests check the drawing
// against the bar and price numbers and not against copied pixels. The scales must be fitted to
// the study before Expected is called, and the study must hold a box, since the first one is taken
// with at().
class ShadowBoxDrawing : public ConfirmationStudies {
protected:
    CStudyQSB& BoxStudy(int32_t reverse, int32_t count) {
        auto& qsb = chart.Add<CStudyQSB>(0, &chart.Root());
        qsb.length = 2;
        qsb.reverse = reverse;
        chart.Load(BarsOfRanges(kBoxHighs, kBoxLows), count);
        return qsb;
    }

    // Pixel edges as the Rectangle call takes them, with right and bottom outside the filled area.
    // The expected bottoms are therefore one more than the row of the lower price, while the right
    // edge is the left edge of the bar after the last.
    struct Box {
        int32_t left, top, right, bottom;
        ui::COLORREF fill;
    };
    // The box's four rectangles in drawing order, from the scales.
    std::vector<Box> Expected(CStudyQSB& qsb, DrawingRig& rig, ui::DeviceContext& dc) {
        // Prices are turned into rows by the study's own plot context, so the expected edges go
        // through the same scale and rounding as the drawing.
        const auto ctx = StudyPlotContext(qsb, dc, rig.PaneRect(), rig.Scale(), rig.TimeScale());
        const auto x = [&](int32_t bar) { return rig.TimeScale().BarToX(bar); };
        const auto y = [&](double v) { return ctx->ValueToY(v); };
        const ShadowBox& b = qsb.Boxes().Boxes().at(0);
        // In a reverse box the inner range belongs to the later window: "Back" covers bar 3 from
        // 103 to 97. "Front" carries that range back over bars 1-2, and "High" and "Low" fill what
        // those bars reach beyond it, 110 to 103 and 97 to 90.
        if (qsb.reverse) {
            return {{x(3), y(103), x(4), y(97) + 1, qsb.backStyle.m_fillColor},
                    {x(1), y(103), x(3), y(97) + 1, qsb.frontStyle.m_fillColor},
                    {x(1), y(110), x(3), y(103) + 1, qsb.highStyle.m_fillColor},
                    {x(1), y(97), x(3), y(90) + 1, qsb.lowStyle.m_fillColor}};
        }
        // In a normal box, "Back" is the engulfed window, bars 0-1 from 105 to 95. "Front"
        // continues that range under bars 2-3, with "High" above it up to 110 and "Low" below it
        // down to 90. The check on the box itself keeps a wrong list from showing up as a puzzling
        // pixel difference.
        EXPECT_EQ(b, (ShadowBox{0, 105, 1, 95, 2, 110, 3, 90}));
        return {{x(0), y(105), x(2), y(95) + 1, qsb.backStyle.m_fillColor},
                {x(2), y(105), x(4), y(95) + 1, qsb.frontStyle.m_fillColor},
                {x(2), y(110), x(4), y(105) + 1, qsb.highStyle.m_fillColor},
                {x(2), y(95), x(4), y(90) + 1, qsb.lowStyle.m_fillColor}};
    }
};

// The four rectangles in order, each with its style's pen and brush, and
// the context's pen and brush as they were afterwards.
TEST_F(ShadowBoxDrawing, FourRectanglesInOrder) {
    for (const int32_t reverse : {0, 1}) {
        SCOPED_TRACE(reverse);
        TestSeriesRouter ownRouter;
        FakeChart c(ownRouter);
        auto& qsb = c.Add<CStudyQSB>(0, &c.Root());
        qsb.length = 2;
        qsb.reverse = reverse;
        // The reverse case stops at four bars to keep to one box. A fifth bar would add another at
        // bar 3, because bars 2-3 (110 to 90) engulf bar 4 (104 to 96). The normal rules give just
        // the box at bar 1 on all five.
        c.Load(BarsOfRanges(kBoxHighs, kBoxLows), reverse ? 4 : 5);
        ASSERT_EQ(qsb.Boxes().Boxes().size(), 1u);
        DrawingRig rig(c);
        // Fitting computes the study's range and sets the scale that Expected then reads. The
        // range is that of the outer window, 110 to 90, so the whole box is visible.
        rig.Fit(qsb);
        EXPECT_EQ(qsb.rangeMax, 110.0);
        EXPECT_EQ(qsb.rangeMin, 90.0);
        // Taken before drawing, to compare afterwards: the study selects four pens and brushes of
        // its own, and leaving one selected would change what is drawn next in the same context.
        const ui::Pen pen = rig.Context().GetPen();
        const ui::Brush brush = rig.Context().GetBrush();
        const std::vector<std::string> log = rig.Draw(qsb);
        std::vector<std::string> rectangles;
        for (const std::string& line : log)
            if (line.rfind("Rectangle(", 0) == 0) rectangles.push_back(line);
        std::vector<std::string> expected;
        for (const Box& b : Expected(qsb, rig, rig.Context())) {
            expected.push_back("Rectangle(" + std::to_string(b.left) + "," + std::to_string(b.top) +
                               "," + std::to_string(b.right) + "," + std::to_string(b.bottom) +
                               ")");
        }
        EXPECT_EQ(rectangles, expected);
        EXPECT_EQ(rig.Context().GetPen(), pen);
        EXPECT_EQ(rig.Context().GetBrush(), brush);
    }
}

// In pixels: solid fills inside "Front", "High" and "Low", the hollow
// "Back" showing the background inside its outline, and a hatched "Back"
// striped in its colour over the background.
TEST_F(ShadowBoxDrawing, BoxesInPixels) {
    for (const int32_t reverse : {0, 1}) {
        for (const int32_t hatch : {0, 1}) {
            SCOPED_TRACE(std::to_string(reverse) + (hatch ? " hatched" : ""));
            TestSeriesRouter ownRouter;
            FakeChart c(ownRouter);
            auto& qsb = c.Add<CStudyQSB>(0, &c.Root());
            qsb.length = 2;
            qsb.reverse = reverse;
            // Wide bars, set before the load, so that each rectangle has room for an interior that
            // can be told from its outline.
            c.Data().barSpacing = 12;
            if (hatch) qsb.backStyle.m_fillStyle = 2;  // vertical hatch
            c.Load(BarsOfRanges(kBoxHighs, kBoxLows), reverse ? 4 : 5);
            DrawingRig rig(c, 200, 200);
            rig.Fit(qsb);
            constexpr ui::COLORREF kBackground = 0x202020;
            ui::ImageContext image(200, 200, kBackground);
            // Draws into a real image of the rig's size with the rig's scales. Expected gets the
            // same image as its context, so both go through identical coordinates.
            qsb.Draw(image, rig.PaneRect(), rig.Scale(), rig.TimeScale());
            const std::vector<Box> boxes = Expected(qsb, rig, image);
            const auto middle = [](const Box& b) {
                return std::pair{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
            };
            // Starts at 1 because "Back", the first rectangle, may be hollow and is checked on its
            // own below. The middle of a rectangle is used because its edges have the pen's
            // colour.
            for (size_t k = 1; k < 4; ++k) {
                const auto [mx, my] = middle(boxes[k]);
                EXPECT_EQ(image.GetPixel(mx, my), boxes[k].fill) << k;
            }
            const Box& back = boxes[0];
            const auto [bx, by] = middle(back);
            // The outline in the pen's colour on the left edge.
            EXPECT_EQ(image.GetPixel(back.left, by), qsb.backStyle.m_penColor);
            int32_t filled = 0, open = 0;
            // Walks the middle row between the side outlines: the left edge is column left and the
            // right one column right - 1, so the columns from left + 1 to right - 2 remain. Each
            // is counted as either the fill colour or something else.
            for (int32_t x = back.left + 1; x < back.right - 1; ++x) {
                const ui::COLORREF pixel = image.GetPixel(x, by);
                filled += pixel == qsb.backStyle.m_fillColor;
                open += pixel != qsb.backStyle.m_fillColor;
            }
            // Vertical stripes cross this row, so a hatched box must show both colours in it. A
            // hollow one must show no fill colour, and its centre must still be the untouched
            // background.
            if (hatch) {
                EXPECT_GT(filled, 0);
                EXPECT_GT(open, 0);
            } else {
                EXPECT_EQ(filled, 0);
                EXPECT_EQ(image.GetPixel(bx, by), kBackground);
            }
            EXPECT_EQ(filled + open, back.right - back.left - 2);
            // Nothing outside the boxes' bars.
            EXPECT_EQ(image.GetPixel(std::min(back.left, boxes[1].left) - 3, by), kBackground);
        }
    }
}

// Only the last n boxes when asked; the range covers every box near the
// visible bars all the same.
TEST_F(ConfirmationStudies, ShowOnlyTheLastBoxes) {
    auto& qsb = chart.Add<CStudyQSB>(0, &chart.Root());
    qsb.length = 2;
    chart.Load(BarsOfRanges(kWideningHighs, kWideningLows), 6);
    ASSERT_EQ(qsb.Boxes().Boxes().size(), 4u);
    DrawingRig rig(chart);
    // Draws again on each call and counts the rectangles. A box makes four, so the four boxes of
    // the widening bars give 16.
    const auto rectangles = [&] {
        const std::vector<std::string> log = rig.Draw(qsb);
        return std::count_if(log.begin(), log.end(),
                             [](const std::string& l) { return l.rfind("Rectangle(", 0) == 0; });
    };
    EXPECT_EQ(rectangles(), 16);
    // The limit is applied while drawing, so changing the fields is enough and nothing has to be
    // computed again. Three boxes give 12 rectangles, 100 is more than there are and gives the
    // full 16, and 0 gives none.
    qsb.lastOnly = 1;
    qsb.lastCount = 3;
    EXPECT_EQ(rectangles(), 12);
    qsb.lastCount = 100;
    EXPECT_EQ(rectangles(), 16);
    qsb.lastCount = 0;
    EXPECT_EQ(rectangles(), 0);
    // The count is still 0, so no box is drawn, and yet the range spans 105 to 95. The scale
    // therefore doesn't jump when the number of shown boxes changes.
    rig.Fit(qsb);
    EXPECT_EQ(qsb.rangeMax, 105.0);
    EXPECT_EQ(qsb.rangeMin, 95.0);
}

// QCL draws the divergence lines, then "Two" and "One", then the pivot
// marks: "Two"'s colour outermost, the chart's bar colour innermost.
TEST_F(ConfirmationStudies, ConfirmationLinesDrawInOrder) {
    const int32_t pane = chart.AddPane();
    auto& qcl = chart.Add<CStudyQCL>(pane, &chart.Root());
    qcl.strength = CStudyQCL::kTight;
    qcl.showPivots = 1;
    // A colour chosen to be recognisable in the log, standing for the chart's bars; it is how the
    // innermost pivot mark is found.
    chart.Data().colors[kColorOhlcBars] = 0x123456;
    chart.Load(bars, bars.Size());
    DrawingRig rig(chart);
    const std::vector<std::string> log = rig.Draw(qcl);
    // Position of the first log line containing the text, or the log's size if there is none. The
    // four comparisons form a rising chain that ends below the size, so they also prove that each
    // of the four was found.
    const auto first = [&](const std::string& text) {
        return std::find_if(
                   log.begin(), log.end(),
                   [&](const std::string& l) { return l.find(text) != std::string::npos; }) -
               log.begin();
    };
    // The divergence lines take their width from the study's thickness setting, while "Two" and
    // "One" are looked for with their own pen width of 3.
    const auto peakPen = first(SelectPenLine(qcl.peakColor, qcl.thickness));
    const auto twoPen = first(SelectPenLine(qcl.twoStyle.m_penColor, 3));
    const auto onePen = first(SelectPenLine(qcl.oneStyle.m_penColor, 3));
    const auto priceMark = first(ui::ColorText(0x123456));
    const auto size = static_cast<std::ptrdiff_t>(log.size());
    EXPECT_LT(peakPen, twoPen);
    EXPECT_LT(twoPen, onePen);
    EXPECT_LT(onePen, priceMark);
    EXPECT_LT(priceMark, size);

    // With both options off, neither the peak colour nor the bar colour may appear anywhere in the
    // log. The drawing picks this up without a new calculation.
    qcl.showDivergences = 0;
    qcl.showPivots = 0;
    const std::vector<std::string> plain = rig.Draw(qcl);
    EXPECT_EQ(std::count_if(plain.begin(), plain.end(),
                            [&](const std::string& l) {
                                return l.find(ui::ColorText(qcl.peakColor)) != std::string::npos ||
                                       l.find(ui::ColorText(0x123456)) != std::string::npos;
                            }),
              0);
}

TEST_F(ConfirmationStudies, QHALRangeLabelsAndRows) {
    const int32_t pane = chart.AddPane();
    auto& qhal = chart.Add<CStudyQHAL>(pane, &chart.Root());
    qhal.length = 5;
    chart.Load(bars, bars.Size());
    const int32_t last = bars.Size() - 1;
    qhal.ComputeValueRange(last - 20, last);
    const CSeries& zltp = *qhal.GetOutput(0);
    const CSeries& zlha = *qhal.GetOutput(1);
    // Starting values beyond any price, so the first valid value replaces both. Missing values are
    // skipped, as they must not count towards the range. Both ends are included, which makes 21
    // bars.
    double high = -1e300, low = 1e300;
    for (int32_t i = last - 20; i <= last; ++i) {
        for (const CSeries* s : {&zltp, &zlha}) {
            if (IsNoValue(s->GetValue(i))) continue;
            high = std::max(high, s->GetValue(i));
            low = std::min(low, s->GetValue(i));
        }
    }
    EXPECT_EQ(qhal.rangeMax, high);
    EXPECT_EQ(qhal.rangeMin, low);
    EXPECT_EQ(qhal.valueScale.labelsInUse, 3);  // the first slot is the scale's own

    // The table is shared by the chart's studies and written at its cursor, so it is rewound to
    // make the count of 2 and the row numbers refer to this study alone.
    chart.Data().reportTable.Rewind();
    qhal.AddReportRows(last, last - 1, chart.Data());
    ASSERT_EQ(chart.Data().reportTable.GetCursor(), 2);
    EXPECT_EQ(chart.Data().reportTable.GetRow(0).name, "ZLTP");
    EXPECT_EQ(chart.Data().reportTable.GetRow(1).name, "ZLHA");
    EXPECT_EQ(chart.Data().reportTable.GetRow(1).value, zlha.GetValue(last));
}

// Each record in its order: QSB's item group now holds the common items
// (its scale flags, which its dialog edits, were lost with every layout).
TEST_F(ConfirmationStudies, RecordsRoundTripInTheirOrder) {
    // The fields are set away from their defaults where a lost item would otherwise go unnoticed.
    // The scale flags, for one, default to the right side and are set to the left.
    auto& qsb = chart.Add<CStudyQSB>(0, &chart.Root());
    qsb.length = 6;
    qsb.reverse = 1;
    qsb.lastOnly = 1;
    qsb.lastCount = 3;
    qsb.filterOverlaps = 1;
    qsb.keepLast = 1;
    qsb.scaleFlags = CStudy::kScaleLeft;
    qsb.highStyle.m_fillStyle = 4;
    // The study's own items as tag and value, then its nested groups in order. Tag 133 holds N,
    // 260 the reverse flag and 131 the count of last boxes. Tags, values and order are compared as
    // stored, so moving or renumbering an item in the study's saving code fails here even if it
    // could still read its own records.
    ExpectRecordLayout(
        qsb,
        TaggedBytes().Int(133, 6).Int(260, 1).Int(257, 1).Int(131, 3).Int(215, 1).Int(261, 1).Get(),
        {SavedGroup(qsb.backStyle), SavedGroup(qsb.frontStyle), SavedGroup(qsb.highStyle),
         SavedGroup(qsb.lowStyle), SavedGroup(qsb.valueScale), SavedGroup(qsb.GetLineTools())});
    // A fresh study with the default settings, so what it shows after loading can only have come
    // from the saved record.
    CStudyQSB loadedQSB(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, qsb, loadedQSB);
    EXPECT_EQ(loadedQSB.scaleFlags, CStudy::kScaleLeft);
    EXPECT_EQ(loadedQSB.highStyle.m_fillStyle, 4);
    EXPECT_EQ(loadedQSB.keepLast, 1);

    const int32_t pane = chart.AddPane();
    auto& qhal = chart.Add<CStudyQHAL>(pane, &chart.Root());
    qhal.length = 21;
    qhal.interval = kIntervalWeekly;
    qhal.zlhaStyle.m_penWidth = 2;
    // Tag 133 means the length, as in QSB's record, and 103 the interval, which QCL's record uses
    // as well.
    ExpectRecordLayout(qhal, TaggedBytes().Int(133, 21).Int(103, kIntervalWeekly).Get(),
                       {SavedGroup(qhal.zltpStyle), SavedGroup(qhal.zlhaStyle),
                        SavedGroup(qhal.valueScale), SavedGroup(qhal.GetLineTools())});
    CStudyQHAL loadedQHAL(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, qhal, loadedQHAL);
    EXPECT_EQ(loadedQHAL.zlhaStyle.m_penWidth, 2);

    auto& qcl = chart.Add<CStudyQCL>(pane, &chart.Root());
    qcl.strength = 14;
    qcl.showPivots = 1;
    qcl.thickness = 5;
    qcl.unconfirmedPivotColor = 0x010203;
    // The strength is stored as its number, 14, and not as a position in the dialog's list. The
    // thickness is under tag 180 and the interval, left at its default, is written as 0.
    ExpectRecordLayout(qcl,
                       TaggedBytes()
                           .Int(242, 14)
                           .Int(243, 1)
                           .Int(244, 0x0000FF)
                           .Int(245, 0x00FF00)
                           .Int(246, 0x3366CC)
                           .Int(247, 0x339966)
                           .Int(180, 5)
                           .Int(248, 1)
                           .Int(333, 0x010203)
                           .Int(103, 0)
                           .Get(),
                       {SavedGroup(qcl.oneStyle), SavedGroup(qcl.twoStyle),
                        SavedGroup(qcl.valueScale), SavedGroup(qcl.GetLineTools())});
    CStudyQCL loadedQCL(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, qcl, loadedQCL);
    EXPECT_EQ(loadedQCL.strength, 14);
}

using ConfirmationLayouts = StudyLayoutTest;

// What older or damaged layouts hold: QSB's N below 1 reads as 1, its
// missing common items keep the defaults; QCL's strength other than 2, 7
// or 14 reads as 7, so the title's letter stays in its table.
TEST_F(ConfirmationLayouts, DamagedAndOlderItems) {
    // Zero and a negative N both become 1, so a loaded study has no empty window. The record holds
    // none of the common items, and they must keep the constructor's values instead of turning to
    // zero.
    for (const int32_t n : {0, -7}) {
        CStudyQSB qsb(nullptr, &chart.Data(), -1);
        LoadItems(qsb, TaggedBytes().Int(198, 3).Int(133, n).Int(260, 1).Get());
        EXPECT_EQ(qsb.length, 1);
        EXPECT_EQ(qsb.reverse, 1);
        EXPECT_EQ(qsb.scaleFlags, CStudy::kScaleRight);
        EXPECT_EQ(qsb.lastValueLabel, 1);
    }
    // Pairs of the stored strength and the one read. Multiples of 7 such as 21 and 700 are
    // included because only 2, 7 and 14 are accepted, not whatever divides evenly.
    for (const auto& [stored, read] : {std::pair{2, 2}, std::pair{14, 14}, std::pair{5, 7},
                                       std::pair{-1, 7}, std::pair{700, 7}, std::pair{21, 7}}) {
        SCOPED_TRACE(stored);
        CStudyQCL qcl(nullptr, &chart.Data(), -1);
        LoadItems(qcl, TaggedBytes().Int(242, stored).Int(180, 100000).Get());
        EXPECT_EQ(qcl.strength, read);
        EXPECT_EQ(qcl.thickness, 3);
        // The letter's place is strength / 7: 2 gives 0 for T, 7 gives 1 for M and 14 gives 2 for
        // L. An unchecked 700 would ask for place 100 of a three-letter table. The thickness of
        // 100000 goes back to the default 3 and isn't cut to a limit.
        EXPECT_EQ(TitleOf(qcl), std::string("QCL(") + "TML"[read / 7] + ")");
    }
    CStudyQHAL qhal(nullptr, &chart.Data(), -1);
    LoadItems(qhal, TaggedBytes().Int(133, -3).Get());
    EXPECT_EQ(qhal.length, 1);
}

TEST_F(ConfirmationStudies, EachComesFromTheFactory) {
    std::vector<CStudy*> added;
    // A fatal failure inside a helper ends only the helper, so the wrapper is needed to stop this
    // test before it indexes into a list that was not filled. The studies are appended in the
    // order of the commands: QSB, then QHAL, then QCL.
    ASSERT_NO_FATAL_FAILURE(AddFromFactory(chart, {32837}, 1, added));
    ASSERT_NO_FATAL_FAILURE(AddFromFactory(chart, {32848, 32838}, 0, added));
    static_cast<CStudyQHAL*>(added[1])->length = 10;
    // Loads 101 bars and then ticks the last one, so the count must stay at 101 and the last
    // computed bar at index 100. A tick changes a bar and doesn't add one.
    LoadThenTickLastBar(chart, bars, 101);
    EXPECT_FALSE(static_cast<CStudyQSB*>(added[0])->Boxes().Boxes().empty());
    for (CStudy* study : {added[1], added[2]}) {
        SCOPED_TRACE(TitleOf(*study));
        ASSERT_EQ(study->GetOutput(0)->GetCount(), 101);
        EXPECT_EQ(study->GetLastComputedBar(), 100);
    }
}

using ConfirmationDialogs = ConfirmationStudies;

// The radios follow the filter check on opening and on each click; the
// box samples open the box editor by "Edit..." and by a double click.
TEST_F(ConfirmationDialogs, TheShadowBoxDialog) {
    auto& qsb = chart.Add<CStudyQSB>(0, &chart.Root());
    // Counts the box editors opened and also serves as the fill style picked in each: the first
    // gets 1 and the second 2. The styles checked at the end thus tell which sample was edited
    // when.
    int32_t boxEdits = 0;
    DialogDriver driver([&](FakeControls& c) {
        // The callback runs for each dialog that opens, the box editor included, which opens from
        // within a click in the outer dialog. The template id tells them apart, and the early
        // return keeps the outer script from running inside the editor.
        if (c.Decl().templateId == CDlgBox::IDD) {
            c.Select(dialogs::style_ids::kFillStyle, ++boxEdits);
            c.Click(dialogs::kIdOk);
            return;
        }
        EXPECT_EQ(c.GetCaption(), "Shadow Box");
        EXPECT_EQ(c.GetText(dialogs::property_ids::kLength), "4");
        EXPECT_FALSE(c.IsEnabled(CDlgPropQSB::kKeepFirst));
        EXPECT_FALSE(c.IsEnabled(CDlgPropQSB::kKeepLast));
        c.Click(CDlgPropQSB::kFilterOverlaps);
        EXPECT_TRUE(c.IsEnabled(CDlgPropQSB::kKeepFirst));
        EXPECT_TRUE(c.IsEnabled(CDlgPropQSB::kKeepLast));
        c.Click(CDlgPropQSB::kKeepLast);
        c.Click(CDlgPropQSB::kReverse);
        c.Click(CDlgPropQSB::kLastOnly);
        c.Type(CDlgPropQSB::kLastCount, "5");
        // An N of 501 is refused: OK leaves the dialog open, and the script goes on in it. With 7
        // in its place the second OK is accepted, and the choices clicked before the refusal are
        // still there.
        c.Type(dialogs::property_ids::kLength, "501");
        c.Click(dialogs::kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Type(dialogs::property_ids::kLength, "7");
        c.Click(CDlgPropQSB::kBackEdit);
        c.DoubleClick(CDlgPropQSB::kLowSample);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(qsb), dialogs::kIdOk);
    EXPECT_EQ(qsb.length, 7);
    EXPECT_EQ(qsb.filterOverlaps, 1);
    EXPECT_EQ(qsb.keepLast, 1);
    EXPECT_EQ(qsb.reverse, 1);
    EXPECT_EQ(qsb.lastOnly, 1);
    EXPECT_EQ(qsb.lastCount, 5);
    // "Back" was edited first, by the button, and "Low" second, by the double click. "Front" was
    // not touched and keeps its 0.
    EXPECT_EQ(qsb.backStyle.m_fillStyle, 1);
    EXPECT_EQ(qsb.lowStyle.m_fillStyle, 2);
    EXPECT_EQ(qsb.frontStyle.m_fillStyle, 0);
    EXPECT_EQ(TitleOf(qsb), "QSB(7)Rev");

    // Opened with the filter on, the radios start enabled; Cancel keeps all.
    DialogDriver again([&](FakeControls& c) {
        EXPECT_TRUE(c.IsEnabled(CDlgPropQSB::kKeepLast));
        EXPECT_EQ(c.GetCheck(CDlgPropQSB::kKeepLast), 1);
        // The click is undone by Cancel: the radio follows the check at once inside the dialog,
        // but the study's own field must still be 1 afterwards.
        c.Click(CDlgPropQSB::kFilterOverlaps);
        EXPECT_FALSE(c.IsEnabled(CDlgPropQSB::kKeepLast));
        c.Click(dialogs::kIdCancel);
    });
    EXPECT_EQ(chart.EditProperties(qsb), dialogs::kIdCancel);
    EXPECT_EQ(qsb.filterOverlaps, 1);
}

TEST_F(ConfirmationDialogs, TheHeikinAshiLinesDialog) {
    const int32_t pane = chart.AddPane();
    auto& qhal = chart.Add<CStudyQHAL>(pane, &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        // Handles the line editor when that is the dialog that opened, by setting its width to 4,
        // and returns true so that the outer script is skipped. It is reached through the second
        // sample's edit button, so only the "ZLHA" pen becomes 4 and "ZLTP" stays at 1.
        if (EditLineThickness(c, "4")) return;
        EXPECT_EQ(c.GetCaption(), "Quenlor Heikin-Ashi Lines");
        EXPECT_EQ(c.GetText(dialogs::property_ids::kLength), "55");
        EXPECT_EQ(c.GetText(dialogs::property_ids::kInterval), "*(Default)");
        c.Type(dialogs::property_ids::kLength, "34");
        c.Type(dialogs::property_ids::kInterval, "Weekly");
        c.Click(ids::kSecondSampleEdit);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(qhal), dialogs::kIdOk);
    EXPECT_EQ(qhal.length, 34);
    EXPECT_EQ(qhal.interval, kIntervalWeekly);
    EXPECT_EQ(qhal.zlhaStyle.m_penWidth, 4);
    EXPECT_EQ(qhal.zltpStyle.m_penWidth, 1);
}

// The detection method shows strength / 7 and stores index x 7, the first
// entry as 2.
TEST_F(ConfirmationDialogs, TheConfirmationLinesDialog) {
    const int32_t pane = chart.AddPane();
    auto& qcl = chart.Add<CStudyQCL>(pane, &chart.Root());
    // Each round starts from what the one before stored, so the list must open at 1 for the
    // default 7, then at 0 for 2 (2 / 7 = 0), then at 2 for 14. The last pick returns to Medium,
    // which the title shows at the end.
    for (const auto& [pick, strength] : {std::pair{0, 2}, std::pair{2, 14}, std::pair{1, 7}}) {
        SCOPED_TRACE(pick);
        // Read before the dialog opens, as the script compares it with the list's selection while
        // the study is being edited.
        const int32_t shown = qcl.strength / 7;
        DialogDriver driver([&](FakeControls& c) {
            EXPECT_EQ(c.GetCaption(), "Quenlor Confirmation Lines");
            EXPECT_EQ(c.GetStrings(CDlgPropQCL::kDetection),
                      (std::vector<std::string>{"Tight", "Medium", "Loose"}));
            EXPECT_EQ(c.GetCurSel(CDlgPropQCL::kDetection), shown);
            c.Select(CDlgPropQCL::kDetection, pick);
            // A thickness of 101 is refused and the dialog stays open; 6 then passes. The pivot
            // box is clicked once in each round, after the refusal.
            c.Type(CDlgPropQCL::kThickness, "101");
            c.Click(dialogs::kIdOk);
            EXPECT_FALSE(c.IsEnded());
            c.Type(CDlgPropQCL::kThickness, "6");
            c.Click(CDlgPropQCL::kShowPivots);
            c.Click(dialogs::kIdOk);
        });
        // Taken before EditProperties, which is where the script above runs. One click flips the
        // flag, so the stored value must be 1 minus this one: on, off and on again over the three
        // rounds if it starts off.
        const int32_t pivots = qcl.showPivots;
        EXPECT_EQ(chart.EditProperties(qcl), dialogs::kIdOk);
        EXPECT_EQ(qcl.strength, strength);
        EXPECT_EQ(qcl.thickness, 6);
        EXPECT_EQ(qcl.showPivots, 1 - pivots);
    }
    EXPECT_EQ(TitleOf(qcl), "QCL(M)");
}

}  // namespace
