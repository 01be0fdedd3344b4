/*
 * Checks studies that compute on a longer interval than their chart's: a weekly average on a daily
 * chart must show on a day what the same study shows for that week on weekly bars. Such a study
 * turns the studies between it and the root into script sources and subscribes to the interval's
 * series in the shared cache. It computes output 1 on those bars and maps it to the chart's bars
 * as output 0. The tests compare with a chart of folded bars, tick both series in either order,
 * and count subscriptions when a chain is dropped.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/studies/sources/script_ma_source.h"
#include "plotmere/studies/sources/script_price_source.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"
#include "plotmere/studies/testing/tick_driver.h"

using namespace study_kit;

namespace {

constexpr int32_t kWeekly = kIntervalWeekly;

// Stricter than ==: 0.0 and -0.0 differ here, and a NaN equals itself if its bits are the same.
bool SameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Subscriptions the chart holds: ids are never reused, so every id below a
// fresh one is probed.
int32_t LiveSubscriptions(CSeriesSubscriber& subscriber) {
    const int32_t probe = subscriber.Register();
    int32_t live = 0;
    // The lookup gives a negative result for an id that is gone, so the sum counts the live ones.
    // The probe is left out, as the loop ends before it, and is given up again so that counting
    // leaves nothing behind.
    for (int32_t id = 0; id < probe; ++id) live += subscriber.FindSubscription(id) >= 0;
    subscriber.Unsubscribe(probe);
    return live;
}

class IntervalStudies : public StudyTest {
protected:
    // The cache entry of the chart's symbol at the interval; null when none
    // was asked for.
    CSeriesCacheEntry* EntryAt(FakeChart& c, int32_t interval) {
        // The cache is shared by the charts on this router, so both the symbol and the interval
        // have to match.
        for (size_t i = 0; i < router.cache.GetCount(); ++i) {
            CSeriesCacheEntry* entry = router.cache.GetAt(i);
            const CDataSeries& series = *entry->GetSeries();
            if (series.GetSymbol() == c.Data().symbol && series.GetInterval() == interval)
                return entry;
        }
        return nullptr;
    }

    // Every day of `daily` holds, bit for bit, the value `weekly` (on the
    // days folded into weeks) has for the day's week.
    void ExpectWeeklyValuesOnEveryDay(const SyntheticBars& bars, const CSeries& daily,
                                      const CSeries& weekly) {
        const SyntheticBars weeks = FoldToInterval(bars, kWeekly);
        ASSERT_EQ(daily.GetCount(), bars.Size());
        ASSERT_EQ(weekly.GetCount(), weeks.Size());
        ExpectEachPeriodOnItsBars(daily, bars, weekly, weeks);
        // Two empty series would agree as well, so more than half of the days must hold a value;
        // with all 160 bars that is at least 81.
        int32_t present = 0;
        for (int32_t day = 0; day < bars.Size(); ++day) present += !IsNoValue(daily.GetValue(day));
        EXPECT_GT(present, bars.Size() / 2);
    }

    const SyntheticBars bars = MakeSyntheticBars(160, 7);
};

TEST_F(IntervalStudies, WeeklyOnADailyChartIsTheStudyOnTheWeeklyBars) {
    chart.ServeOtherIntervals();
    // The last argument is the study's interval; where it is left out, as on the weekly chart
    // below, the study runs on the bars of its chart.
    auto& onDaily = chart.Add<IntervalAverageStudy>(0, &chart.Root(), 3, kWeekly);
    chart.Load(bars, bars.Size());

    FakeChart weeklyChart(router, kWeekly);
    auto& onWeekly = weeklyChart.Add<IntervalAverageStudy>(0, &weeklyChart.Root(), 3);
    weeklyChart.Load(FoldToInterval(bars, kWeekly), bars.Size());

    ASSERT_EQ(onDaily.GetScriptSources().size(), 1u);
    EXPECT_TRUE(onWeekly.GetScriptSources().empty());
    ExpectWeeklyValuesOnEveryDay(bars, *onDaily.GetOutput(0), *onWeekly.GetOutput(0));
    // The working output is the study on the weekly bars, bar for bar.
    ExpectSameSeries(*onWeekly.GetOutput(0), *onDaily.GetOutput(1));

    std::string title;
    onDaily.GetTitle(title);
    EXPECT_EQ(title, "SMA(Close)-Weekly");
    onWeekly.GetTitle(title);
    EXPECT_EQ(title, "SMA(Close)");
    // The request: the root's symbol at the study's interval, with the
    // interval's default bar count.
    const CSeriesCacheEntry* entry = EntryAt(chart, kWeekly);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetRequestedBarCount(), GetDefaultBarCount(kWeekly));
    EXPECT_EQ(entry->GetClientCount(), 1);
}

TEST_F(IntervalStudies, AStudyBetweenTheRootAndTheIntervalStudyBecomesASourceOfTheChain) {
    chart.ServeOtherIntervals();
    auto& average = chart.Add<AverageStudy>(0, &chart.Root(), 4);
    auto& onDaily = chart.Add<IntervalAverageStudy>(0, &average, 3, kWeekly);
    chart.Load(bars, bars.Size());

    const auto& sources = onDaily.GetScriptSources();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_NE(dynamic_cast<const CScriptPriceSource*>(sources[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<const CScriptMASource*>(sources[1].get()), nullptr);
    // The price source feeds the average's source, so new weekly bars pass through both before the
    // study computes, just as they pass through root and average on a chart.
    ASSERT_EQ(sources[0]->GetDependents().size(), 1u);
    EXPECT_EQ(sources[0]->GetDependents()[0], sources[1].get());

    FakeChart weeklyChart(router, kWeekly);
    auto& weeklyAverage = weeklyChart.Add<AverageStudy>(0, &weeklyChart.Root(), 4);
    auto& onWeekly = weeklyChart.Add<IntervalAverageStudy>(0, &weeklyAverage, 3);
    weeklyChart.Load(FoldToInterval(bars, kWeekly), bars.Size());
    ExpectWeeklyValuesOnEveryDay(bars, *onDaily.GetOutput(0), *onWeekly.GetOutput(0));
}

TEST_F(IntervalStudies, AChainLinkWithoutASourceLeavesTheStudyOnTheChartsBars) {
    chart.ServeOtherIntervals();
    // The chart may hold subscriptions of its own, so the count is taken before the studies are
    // added and compared with later.
    const int32_t before = LiveSubscriptions(chart.Data().subscriber);
    auto& pass = chart.Add<PassThroughStudy>(0, &chart.Root());
    auto& onDaily = chart.Add<IntervalAverageStudy>(0, &pass, 3, kWeekly);
    auto& plain = chart.Add<IntervalAverageStudy>(0, &pass, 3);
    chart.Load(bars, bars.Size());

    EXPECT_TRUE(onDaily.GetScriptSources().empty());
    EXPECT_EQ(LiveSubscriptions(chart.Data().subscriber), before);
    // Given up before anything was asked for.
    EXPECT_EQ(EntryAt(chart, kWeekly), nullptr);
    EXPECT_EQ(onDaily.GetOutput(0)->GetCount(), bars.Size());
    ExpectSameSeries(*plain.GetOutput(0), *onDaily.GetOutput(0));
}

TEST_F(IntervalStudies, EveryWayOfDroppingAChainGivesItsSeriesUp) {
    chart.ServeOtherIntervals();
    CSeriesSubscriber& subscriber = chart.Data().subscriber;
    const int32_t before = LiveSubscriptions(subscriber);
    auto& study = chart.Add<IntervalAverageStudy>(0, &chart.Root(), 3, kWeekly);
    chart.Load(bars, 60);
    CSeriesCacheEntry* weekly = EntryAt(chart, kWeekly);
    ASSERT_NE(weekly, nullptr);
    EXPECT_EQ(LiveSubscriptions(subscriber), before + 1);
    EXPECT_EQ(weekly->GetClientCount(), 1);

    // A reset (the chart's series loading again, an edit): the old chain
    // goes, a new one asks again.
    study.ResetCalculation();
    // One subscription is given up and one taken: before + 2 would mean that the old chain had
    // kept its own.
    EXPECT_EQ(LiveSubscriptions(subscriber), before + 1);
    EXPECT_EQ(weekly->GetClientCount(), 1);
    chart.Pump();
    EXPECT_EQ(study.GetOutput(0)->GetCount(), 60);

    // Back to the chart's interval: no sources, the study on the daily bars.
    study.interval = 0;
    study.ResetCalculation();
    EXPECT_TRUE(study.GetScriptSources().empty());
    EXPECT_EQ(LiveSubscriptions(subscriber), before);
    // The entry stays in the cache without a client, which is why the pointer can still be read
    // here and at the end.
    EXPECT_EQ(weekly->GetClientCount(), 0);
    study.Calculate();
    ExpectMatchesMath(*study.GetOutput(0), [&](CSeries& out) {
        CalcSMASeries(*chart.Root().GetOutput(3), out, 0, 3, 0);
    });

    // The chart's own interval uses no sources either.
    study.interval = chart.Data().interval;
    study.ResetCalculation();
    EXPECT_TRUE(study.GetScriptSources().empty());
    EXPECT_EQ(LiveSubscriptions(subscriber), before);

    // The study's input going away.
    study.interval = kWeekly;
    study.ResetCalculation();
    auto& average = chart.Add<AverageStudy>(0, &chart.Root());
    auto& onAverage = chart.Add<IntervalAverageStudy>(0, &average, 3, kWeekly);
    // No load follows, so this reset is what builds the chain and asks for the series. Both weekly
    // studies then hold a subscription of their own, hence before + 2.
    onAverage.ResetCalculation();
    EXPECT_EQ(LiveSubscriptions(subscriber), before + 2);
    chart.Remove(&average);
    EXPECT_TRUE(onAverage.GetScriptSources().empty());
    // Removing the average takes down the chain of the study on it, though that study stays in the
    // chart; the one subscription left is the first study's.
    EXPECT_EQ(LiveSubscriptions(subscriber), before + 1);

    // The study going.
    chart.Remove(&study);
    EXPECT_EQ(LiveSubscriptions(subscriber), before);
    EXPECT_EQ(weekly->GetClientCount(), 0);
}

TEST_F(IntervalStudies, TicksOnTheDailyAndTheWeeklySeriesComputeWhatAFullRunDoes) {
    const auto layout = [](int32_t skip) {
        return [skip](FakeChart& c) {
            c.ServeOtherIntervals(skip);
            CStudy& root = c.Root();
            auto& weekly = c.Add<IntervalAverageStudy>(0, &root, 3, kWeekly);
            // A dependent of re-mapped bars recomputes them.
            c.Add<AverageStudy>(0, &weekly, 3);
            auto& average = c.Add<AverageStudy>(0, &root, 4);
            c.Add<IntervalAverageStudy>(0, &average, 2, kWeekly);
            // A monthly study beside the weekly ones makes the chart follow two interval series at
            // once, each mapped to the days by itself.
            c.Add<IntervalAverageStudy>(0, &root, 2, kIntervalMonthly);
        };
    };
    for (const int32_t skip : {0, 3}) {
        SCOPED_TRACE("weekly bars from the " + std::to_string(skip) + "th week on");
        ExpectIncrementalEqualsFull(router, bars, layout(skip),
                                    {.initialBars = 20, .reticks = 2, .checkEvery = 9});
    }
}

TEST_F(IntervalStudies, ChartBarsBeforeTheFirstIntervalBarStayEmpty) {
    chart.ServeOtherIntervals(4);
    // A period of 1 has no wait of its own, so the empty days come from the weeks that are not
    // served.
    auto& study = chart.Add<IntervalAverageStudy>(0, &chart.Root(), 1, kWeekly);
    chart.Load(bars, 80);
    const SyntheticBars weeks = FoldToInterval(bars, kWeekly);
    const CSeries& out = *study.GetOutput(0);
    ASSERT_EQ(out.GetCount(), 80);
    for (int32_t i = 0; i < 80; ++i) {
        if (bars.dates[i] < weeks.dates[4]) {
            EXPECT_TRUE(IsNoValue(out.GetValue(i))) << i;
        }
    }
    // The chart holds the first 80 bars, so its weeks are folded from those and not from all 160;
    // the four weeks not served are missing from the working output.
    EXPECT_EQ(study.GetOutput(1)->GetCount(),
              FoldToInterval(BarsOf(*chart.Series()), kWeekly).Size() - 4);
}

// The week's series ticks after the day's here, the other order from the
// kit's: Monday first takes the last week's value, then the new week's, and
// must follow the week through Tuesday's ticks.
TEST_F(IntervalStudies, EveryDayOfTheWeekFollowsTheWeeksTicks) {
    SyntheticBars days = MakeSyntheticBars(30, 3);
    for (auto* values : {&days.open, &days.high, &days.low, &days.close, &days.volume}) {
        for (double& v : *values) v = IsNoValue(v) ? 100.0 : v;
    }
    // Dates are in seconds. 1 January 1970, day 0, was a Thursday, so adding 3 makes Mondays
    // divisible by 7: day 4 gives (4 + 3) % 7 = 0.
    int32_t monday = 20;
    while ((days.dates[monday] / 86400 + 3) % 7 != 0) ++monday;
    auto& study = chart.Add<IntervalAverageStudy>(0, &chart.Root(), 2, kWeekly);
    chart.Load(days, monday);
    CSeriesCacheEntry* entry = EntryAt(chart, kWeekly);
    ASSERT_NE(entry, nullptr);
    CDataSeries& weekly = *entry->GetSeries();
    // This test does not turn on serving of other intervals; it hands the weekly bars over itself
    // and so decides when the week ticks.
    chart.Deliver(weekly, FoldToInterval(BarsOf(*chart.Series()), kWeekly), 100);

    const auto weekTicks = [&](bool newWeek) {
        const SyntheticBars weeks = FoldToInterval(BarsOf(*chart.Series()), kWeekly);
        // A new week becomes a bar of its own; within the week only the last close is overwritten,
        // which is enough as the study averages closes.
        if (newWeek) {
            AppendBars(weekly, weeks, weekly.GetBarCount(), 1);
        } else {
            weekly.GetArray(CDataSeries::kClose)->GetBuffer()[weekly.GetBarCount() - 1] =
                weeks.close.back();
        }
        // The notice goes out under the cache's lock and after the series has been brought up to
        // date.
        std::lock_guard guard(router.cache.GetLock());
        newWeek ? entry->NotifyNewBar() : entry->NotifyLastBarChanged();
    };
    chart.AppendBar(days, monday);
    weekTicks(true);
    chart.Pump();
    // Tuesday closes 25 above Monday, so the week's average moves; a Monday left at its earlier
    // value would fail the comparison below.
    days.close[monday + 1] = days.close[monday] + 25.0;
    chart.AppendBar(days, monday + 1);
    weekTicks(false);
    chart.Pump();

    const CSeries& out = *study.GetOutput(0);
    const CSeries& working = *study.GetOutput(1);
    ASSERT_EQ(out.GetCount(), monday + 2);
    const double week = working.GetValue(working.GetCount() - 1);
    EXPECT_FALSE(IsNoValue(week));
    EXPECT_TRUE(SameBits(out.GetValue(monday), week));
    EXPECT_TRUE(SameBits(out.GetValue(monday + 1), week));
}

TEST_F(IntervalStudies, AnIntervalSeriesAskedForAgainIsComputedAfresh) {
    chart.ServeOtherIntervals();
    auto& study = chart.Add<IntervalAverageStudy>(0, &chart.Root(), 3, kWeekly);
    chart.Load(bars, 100);
    CDataSeries& weekly = *EntryAt(chart, kWeekly)->GetSeries();
    // The server's new history differs all through.
    CSeries& close = *weekly.GetArray(CDataSeries::kClose);
    // The closes are raised in place, present values only, so gaps stay gaps. An average kept from
    // the first run would be 10 too low.
    for (int32_t i = 0; i < weekly.GetBarCount(); ++i) {
        if (!IsNoValue(close.GetValue(i))) close.GetBuffer()[i] += 10.0;
    }
    chart.Data().subscriber.Rerequest(&weekly);
    chart.Pump();

    const CScriptSource& price = *study.GetScriptSources()[0];
    ExpectMatchesMath(*study.GetOutput(1),
                      [&](CSeries& out) { CalcSMASeries(*price.GetDefaultField(), out, 0, 3, 0); });
    ExpectWeeklyValuesOnEveryDay(BarsOf(*chart.Series()), *study.GetOutput(0), *study.GetOutput(1));
}

TEST_F(IntervalStudies, AChainWhoseSeriesNeverComesOrFailsLeavesTheStudyEmpty) {
    auto& study = chart.Add<IntervalAverageStudy>(0, &chart.Root(), 3, kWeekly);
    auto& dependent = chart.Add<AverageStudy>(0, &study, 3);
    TickDriver driver(chart, bars, 4);
    // The chart gets bars and a tick while the weekly series is still awaited; the study must stay
    // empty meanwhile and not fall back to the daily bars.
    driver.Load(30);
    driver.NextBar();
    driver.Retick();
    EXPECT_EQ(study.GetScriptSources().size(), 1u);
    EXPECT_EQ(study.GetOutput(0)->GetCount(), 0);
    EXPECT_EQ(dependent.GetOutput(0)->GetCount(), 0);

    CSeriesCacheEntry* entry = EntryAt(chart, kWeekly);
    ASSERT_NE(entry, nullptr);
    entry->NotifyFailed();
    chart.Pump();
    // A failed series is given up by the chart, and a later bar must not bring values back to the
    // study or its dependent.
    EXPECT_EQ(entry->GetClientCount(), 0);
    driver.NextBar();
    EXPECT_EQ(study.GetOutput(0)->GetCount(), 0);
    EXPECT_EQ(dependent.GetOutput(0)->GetCount(), 0);
}

TEST_F(IntervalStudies, TheIntervalIsSavedAndLoaded) {
    auto& study = chart.Add<IntervalAverageStudy>(0, &chart.Root(), 6, kIntervalMonthly);
    // Made without a period or an interval, so both values checked below must come from the
    // record.
    IntervalAverageStudy loaded(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, study, loaded);
    EXPECT_EQ(loaded.interval, kIntervalMonthly);
    EXPECT_EQ(loaded.parameter, 6);
}

}  // namespace
