// How a tree of script sources is positioned, loaded and told about its data:
// price sources by date, sources of other symbols and intervals, the data
// type and relative strength sources that wait for data of their own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/relative_strength.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/tests/fake_server_services.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/sources/script_ma_source.h"
#include "plotmere/studies/sources/script_price_source.h"
#include "plotmere/studies/sources/script_quenlor_source.h"
#include "plotmere/studies/sources/script_rs_source.h"
#include "plotmere/studies/sources/script_rsi_source.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

// Tests hold their price sources as locals, while sources made with Add live in m_dependents.
// Locals go at the end of the test body and m_dependents is emptied later in TearDown, so a price
// source is usually destroyed before the sources that depend on it.
class ScriptSourceTree : public StudyTest {
protected:
    CSeriesSubscriber& Subscriber() { return chart.Data().subscriber; }
    int32_t ChartId() { return chart.Data().subscriptionId; }

    // A price source over the chart's own series, which it doesn't own.
    std::unique_ptr<CScriptPriceSource> ChartPrices() {
        auto price = std::make_unique<CScriptPriceSource>(Subscriber(), ChartId(), false);
        // Nothing here notifies the source by itself, so it is told by hand that its series is
        // loaded. The tests therefore load the chart before they call this.
        price->OnSeriesLoaded(ChartId());
        return price;
    }

    // A price source with a subscription of its own for the symbol.
    std::unique_ptr<CScriptPriceSource> Request(const std::string& symbol, int32_t interval) {
        // The id comes first, since both the request and the source refer to it. Passing true
        // hands the subscription to the source. The source is returned without OnSeriesLoaded
        // having been called, so a test that needs its bars calls that once they have arrived.
        const int32_t id = Subscriber().Register();
        Subscriber().Request(symbol, interval, 0, 0, 500, id, false);
        return std::make_unique<CScriptPriceSource>(Subscriber(), id, true);
    }

    // Builds a source, links it under the given one and returns a reference that is good until
    // TearDown. The tree gets only the raw pointer; m_dependents keeps the ownership. The
    // reference is taken before the move, which leaves the local pointer empty.
    template <class S, class... A>
    S& Add(CScriptSource& on, A&&... args) {
        auto source = std::make_unique<S>(std::forward<A>(args)...);
        S& added = *source;
        on.AddDependent(source.get());
        m_dependents.push_back(std::move(source));
        return added;
    }

    // Sources go last in, first out, so one built on another is destroyed before the one it reads.
    // With the list already empty this does nothing, so a test may also call it early.
    void TearDown() override {
        while (!m_dependents.empty()) m_dependents.pop_back();
    }

private:
    // Kept in the order of adding, which TearDown relies on.
    std::vector<std::unique_ptr<CScriptSource>> m_dependents;
};

TEST_F(ScriptSourceTree, APriceSourceWaitsForItsSeriesAndOnlyAsLongAsItIsRequested) {
    const SyntheticBars bars = MakeSyntheticBars(30, 3);
    chart.Load(bars, bars.Size());
    std::unique_ptr<CScriptPriceSource> other = Request("OTHER", -1);
    EXPECT_TRUE(other->IsStillLoading());
    // The symbol and interval are the ones requested, yet a source doesn't match until its series
    // has arrived.
    EXPECT_FALSE(other->Matches("OTHER", -1));
    // The source itself isn't called between the two checks: delivering the series is enough to
    // end the wait.
    chart.Deliver(*Subscriber().GetPendingSeries(other->GetSubscriptionId()), bars, 30);
    EXPECT_FALSE(other->IsStillLoading());
    EXPECT_TRUE(other->Matches("OTHER", -1));
    // A match needs the exact case of the symbol and the same interval.
    EXPECT_FALSE(other->Matches("other", -1));
    EXPECT_FALSE(other->Matches("OTHER", -2));

    // A request that fails leaves nothing to wait for.
    std::unique_ptr<CScriptPriceSource> failing = Request("FAILS", -1);
    CDataSeries* pending = Subscriber().GetPendingSeries(failing->GetSubscriptionId());
    ASSERT_NE(pending, nullptr);
    {
        // The cache lock covers finding the entry and marking it as failed. The block ends before
        // Pump, so that the pump doesn't run with the lock held.
        std::lock_guard guard(router.cache.GetLock());
        router.cache.FindBySeries(pending)->NotifyFailed();
    }
    chart.Pump();
    EXPECT_FALSE(failing->IsStillLoading());
    EXPECT_FALSE(failing->Matches("FAILS", -1));
}

TEST_F(ScriptSourceTree, PriceFieldsAreReadOnlyAndKeepTheirHiddenStateToThemselves) {
    chart.Load(MakeSyntheticBars(10, 1), 10);
    std::unique_ptr<CScriptPriceSource> price = ChartPrices();
    for (int32_t i = 0; i < price->GetFieldCount(); ++i) {
        CScriptField& field = *price->GetScriptField(i);
        EXPECT_TRUE(field.IsReadOnly()) << i;
        // Bar 5 of the 10 is a loaded bar, so GetValue(0), which reads the current bar, has a real
        // bar behind it.
        field.SetCurrentBar(5);
        const double before = field.GetValue(0);
        // A refused write returns false and must also leave the value as it was.
        EXPECT_FALSE(field.SetValue(0, 1.0));
        EXPECT_EQ(field.GetValue(0), before);
        // Hiding is kept in the script field. The flags of the series underneath must stay the
        // same, because that series is the chart's own data.
        const int32_t flags = field.GetSeries()->GetFlags();
        field.SetHidden(true);
        EXPECT_TRUE(field.IsHidden());
        EXPECT_EQ(field.GetSeries()->GetFlags(), flags);
    }
    EXPECT_EQ(price->FindScriptField("Close"), price->GetDefaultScriptField());
    // Names are case-sensitive. An unknown one gives null from FindScriptField, while
    // FieldOrDefault falls back to the default field, Close.
    EXPECT_EQ(price->FindScriptField("close"), nullptr);
    EXPECT_EQ(&price->FieldOrDefault("close"), price->GetDefaultField());
    EXPECT_EQ(price->FindSeriesByFlags(CScriptSource::kLowField), price->FindField("Low"));
    EXPECT_EQ(price->FindSeriesByFlags(0x8000), nullptr);
    EXPECT_EQ(price->GetScriptField(10), nullptr);
    EXPECT_EQ(price->GetScriptField(-1), nullptr);
}

// Each bar of a daily chart reads the weekly bar of its own date, in the
// weekly source and in a source built on it.
TEST_F(ScriptSourceTree, AWeeklySourceOnDailyBarsIsPositionedByDate) {
    const SyntheticBars bars = MakeSyntheticBars(90, 8);
    // The weekly series will lack its first three weeks, so the earliest days have no weekly bar
    // at or before them. This is set up before the request is made and the chart loaded.
    chart.ServeOtherIntervals(3);
    std::unique_ptr<CScriptPriceSource> weekly = Request(chart.Data().symbol, -2);
    chart.Load(bars, bars.Size());
    ASSERT_EQ(weekly->OnSeriesLoaded(weekly->GetSubscriptionId()), 1);
    std::unique_ptr<CScriptPriceSource> daily = ChartPrices();
    CScriptMASource& average = Add<CScriptMASource>(*weekly, *weekly->GetDefaultField(), 2, 0, 0);
    // The average was added after the weekly source was told of its series, so its first
    // calculation is asked for here.
    average.Recalculate();

    const SyntheticBars weeks = FoldToInterval(bars, -2);
    const std::vector<int32_t>& weekDates = weekly->GetDates();
    ASSERT_EQ(static_cast<int32_t>(weekDates.size()), weeks.Size() - 3);
    CScriptField& weekClose = *weekly->GetDefaultScriptField();
    CScriptField& dayClose = *daily->GetDefaultScriptField();
    CScriptField& weekAverage = *average.GetDefaultScriptField();
    for (int32_t i = 0; i < bars.Size(); ++i) {
        const int32_t date = bars.dates[static_cast<size_t>(i)];
        daily->SetCurrentBar(date);
        // Both sources get the same date and each finds its own bar: the daily one lands on bar i,
        // the weekly one on the last bar dated at or before it.
        weekly->SetCurrentBar(date);
        EXPECT_EQ(dayClose.GetCurrentBar(), i);
        // The expected week is found by a plain scan, apart from the source's own search. With
        // week dates 10 and 17, day 9 gives -1, days 10 to 16 give 0 and day 17 gives 1.
        int32_t week = -1;
        while (week + 1 < static_cast<int32_t>(weekDates.size()) &&
               weekDates[static_cast<size_t>(week + 1)] <= date)
            ++week;
        SCOPED_TRACE("day " + std::to_string(i) + ", week " + std::to_string(week));
        EXPECT_EQ(weekly->GetCurrentBar(), week);
        EXPECT_EQ(average.GetCurrentBar(), week);
        EXPECT_EQ(weekAverage.GetCurrentBar(), week);
        if (week < 0) {
            EXPECT_TRUE(IsNoValue(weekClose.GetValue(0)));
            continue;
        }
        // The source's week 0 is the fourth folded week because three are missing, hence the shift
        // by 3.
        const double close = weeks.close[static_cast<size_t>(week + 3)];
        if (IsNoValue(close)) {
            EXPECT_TRUE(IsNoValue(weekClose.GetValue(0)));
        } else {
            EXPECT_EQ(weekClose.GetValue(0), close);
        }
        // The script field counts from its current bar, so 0 means this week, while the series
        // underneath takes the absolute index.
        EXPECT_EQ(weekAverage.GetValue(0), average.GetDefaultField()->GetValue(week));
    }
    // -1 is before every bar, as during Initialize.
    weekly->SetCurrentBar(-1);
    EXPECT_EQ(weekAverage.GetCurrentBar(), -1);
    EXPECT_TRUE(IsNoValue(weekClose.GetValue(0)));
    // A source added later (as a script makes one in the middle of a run)
    // stands on the bar of the source it is built on at once.
    weekly->SetCurrentBar(bars.dates.back());
    auto& late = Add<CScriptMASource>(average, *average.GetDefaultField(), 2, 0, 0);
    EXPECT_EQ(late.GetDefaultScriptField()->GetCurrentBar(), weekClose.GetCurrentBar());
    weekly->SetCurrentBar(-1);
    EXPECT_EQ(late.GetDefaultScriptField()->GetCurrentBar(), -1);
}

// An RSI on a moving average's output follows the average on every new bar
// and every tick of the last.
TEST_F(ScriptSourceTree, AnRSIOfAnAverageIsRecomputedAfterTheAverage) {
    const SyntheticBars bars = MakeSyntheticBars(80, 6);
    chart.Load(bars, 40);
    std::unique_ptr<CScriptPriceSource> price = ChartPrices();
    CScriptMASource& average = Add<CScriptMASource>(*price, *price->GetDefaultField(), 4, 0, 1);
    CScriptRSISource& rsi = Add<CScriptRSISource>(average, *average.GetDefaultField(), 6);
    // Recalculating the price source runs down the tree: first the average, then the RSI that
    // reads its output.
    price->Recalculate();
    for (int32_t i = 40; i < bars.Size(); ++i) {
        chart.AppendBar(bars, i);
        ASSERT_EQ(price->OnSeriesUpdated(ChartId()), 1);
        const auto k = static_cast<size_t>(i);
        // Each new bar is updated three times: as appended, with its close 2.5 too high, then with
        // the true close. If a calculation carried state over from the false tick instead of
        // redoing the last bar, the final comparison would differ.
        chart.SetLastBar(bars.open[k], bars.high[k], bars.low[k], bars.close[k] + 2.5,
                         bars.volume[k]);
        ASSERT_EQ(price->OnSeriesUpdated(ChartId()), 1);
        chart.SetLastBar(bars.open[k], bars.high[k], bars.low[k], bars.close[k], bars.volume[k]);
        ASSERT_EQ(price->OnSeriesUpdated(ChartId()), 1);
        ASSERT_EQ(rsi.GetDefaultField()->GetCount(), i + 1);
    }
    const CSeries& averaged = *average.GetDefaultField();
    // The expected values come from one pass over all 80 bars, so updating bar by bar must end
    // with the same result.
    ExpectMatchesMath(
        averaged, [&](CSeries& out) { CalcEMASeries(*price->GetDefaultField(), out, 0, 4, 0); });
    ExpectMatchesMath(*rsi.GetDefaultField(), [&](CSeries& out) {
        double gain = kNoValue, loss = 0;
        CalcRSISeries(averaged, out, 0, 6, gain, loss);
    });
}

// Whichever goes first, neither is left holding the other.
TEST_F(ScriptSourceTree, DeletingASourceUnlinksItFromItsTree) {
    const SyntheticBars bars = MakeSyntheticBars(40, 5);
    chart.Load(bars, 30);
    std::unique_ptr<CScriptPriceSource> price = ChartPrices();
    // These are built without Add so that the test can choose the order in which they are
    // destroyed.
    auto first = std::make_unique<CScriptMASource>(*price->GetDefaultField(), 3, 0, 0);
    auto second = std::make_unique<CScriptMASource>(*first->GetDefaultField(), 3, 0, 0);
    price->AddDependent(first.get());
    first->AddDependent(second.get());
    price->Recalculate();
    ASSERT_EQ(second->GetDefaultField()->GetCount(), 30);

    second.reset();
    EXPECT_TRUE(first->GetDependents().empty());
    // With its dependent gone, the average must still follow the price source to bar 31 without
    // reaching for the deleted one.
    chart.AppendBar(bars, 30);
    ASSERT_EQ(price->OnSeriesUpdated(ChartId()), 1);
    EXPECT_EQ(first->GetDefaultField()->GetCount(), 31);

    // The average keeps what it computed and computes no more.
    auto last = std::make_unique<CScriptMASource>(*first->GetDefaultField(), 2, 0, 0);
    first->AddDependent(last.get());
    first->Recalculate();
    price.reset();
    EXPECT_EQ(first->GetInputSource(), nullptr);
    EXPECT_EQ(first->GetPriceSource(), nullptr);
    // The average was built on a field of the price source that no longer exists, so this must not
    // read its input. After the reset the count stays 0, which shows that nothing was computed
    // again.
    first->Recalculate();
    first->ResetCalculation();
    first->Recalculate();
    EXPECT_EQ(first->GetDefaultField()->GetCount(), 0);
    first.reset();
    EXPECT_EQ(last->GetInputSource(), nullptr);
    // Nothing is checked afterwards; the call only has to return without touching the deleted
    // average.
    last->Recalculate();
}

TEST_F(ScriptSourceTree, RelativeStrengthOnSectorWithoutOneComputesNothingAndWaitsForNothing) {
    FakeServerServices services;
    services.sectors[4] = {"$SECT4", "Energy", "Oil"};
    chart.Load(MakeSyntheticBars(30, 2), 30);
    std::unique_ptr<CScriptPriceSource> price = ChartPrices();
    ASSERT_EQ(chart.Series()->GetSectorNumber(), -1);
    // An unchanged count of cached series later shows that no comparison series was requested.
    const size_t cached = router.cache.GetCount();
    CScriptRSSource& rs = Add<CScriptRSSource>(*price, Subscriber(), *price, "SECTOR");
    rs.Recalculate();
    EXPECT_EQ(rs.GetComparisonId(), -1);
    EXPECT_FALSE(rs.IsStillLoading());
    EXPECT_EQ(rs.GetDefaultField()->GetCount(), 0);
    EXPECT_EQ(router.cache.GetCount(), cached);
    // Resolved once: a later bar asks for nothing either.
    chart.Series()->SetSectorNumber(4);
    rs.Recalculate();
    EXPECT_EQ(rs.GetComparisonId(), -1);
}

// The comparison lacks every fifth date: those bars read the comparison's
// bar before.
TEST_F(ScriptSourceTree, RelativeStrengthComparesEachCloseWithTheComparisonsAtOrBeforeItsDate) {
    FakeServerServices services;
    services.groups[9] = {"$GRP9", "Banks", "Regional banks"};
    const SyntheticBars bars = MakeSyntheticBars(60, 4);
    chart.Load(bars, bars.Size());
    chart.Series()->SetGroupNumber(9);
    std::unique_ptr<CScriptPriceSource> price = ChartPrices();
    CScriptRSSource& rs = Add<CScriptRSSource>(*price, Subscriber(), *price, "GROUP");
    // The comparison is requested by the first Recalculate, so before it there is nothing to wait
    // for.
    EXPECT_FALSE(rs.IsStillLoading());
    rs.Recalculate();
    ASSERT_GE(rs.GetComparisonId(), 0);
    EXPECT_TRUE(rs.IsStillLoading());
    CDataSeries* pending = Subscriber().GetPendingSeries(rs.GetComparisonId());
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->GetSymbol(), "$GRP9");
    EXPECT_EQ(pending->GetInterval(), chart.Series()->GetInterval());
    EXPECT_EQ(rs.OnSeriesLoaded(rs.GetComparisonId()), 0);  // not there yet

    SyntheticBars other = MakeSyntheticBars(60, 11);
    SyntheticBars comparison;
    for (int32_t i = 0; i < other.Size(); ++i) {
        // Drops days 4, 9, 14 and so on, which leaves 48 of the 60 bars.
        if (i % 5 == 4) continue;
        const auto k = static_cast<size_t>(i);
        comparison.dates.push_back(other.dates[k]);
        for (auto [to, from] : {std::pair{&comparison.open, &other.open},
                                {&comparison.high, &other.high},
                                {&comparison.low, &other.low},
                                {&comparison.close, &other.close},
                                {&comparison.volume, &other.volume}})
            to->push_back((*from)[k]);
    }
    // Index 3 is day 3, and day 4 was dropped, so bars 3 and 4 both meet a zero close. They must
    // give no value rather than a division by zero.
    comparison.close[3] = 0.0;
    chart.Deliver(*pending, comparison, comparison.Size());
    EXPECT_FALSE(rs.IsStillLoading());
    // Taking the loaded series also computes the output, with no separate Recalculate.
    ASSERT_EQ(rs.OnSeriesLoaded(rs.GetComparisonId()), 1);

    const CSeries& out = *rs.GetDefaultField();
    ASSERT_EQ(out.GetCount(), bars.Size());
    int32_t computed = 0;
    for (int32_t i = 0; i < bars.Size(); ++i) {
        int32_t j = -1;
        while (j + 1 < comparison.Size() &&
               comparison.dates[static_cast<size_t>(j + 1)] <= bars.dates[static_cast<size_t>(i)])
            ++j;
        const double own = bars.close[static_cast<size_t>(i)];
        const double against = j < 0 ? kNoValue : comparison.close[static_cast<size_t>(j)];
        if (IsNoValue(own) || IsNoValue(against) || against == 0) {
            EXPECT_TRUE(IsNoValue(out.GetValue(i))) << i;
        } else {
            // An own close of 50 against 40 gives 125. The comparison is exact, so the order of
            // the operations matters.
            EXPECT_EQ(out.GetValue(i), own / against * 100) << i;
            ++computed;
        }
    }
    // Guards against a run in which nearly every bar has no value and the loop proves little.
    EXPECT_GT(computed, 40);

    // The source gives its subscription up when it goes.
    const int32_t id = rs.GetComparisonId();
    TearDown();
    EXPECT_EQ(Subscriber().FindSubscription(id), -1);
}

TEST_F(ScriptSourceTree, ADataTypeSourceLoadsUntilTheSeriesHasItsArray) {
    const SyntheticBars bars = MakeSyntheticBars(25, 7);
    chart.Load(bars, bars.Size());
    std::unique_ptr<CScriptPriceSource> price = ChartPrices();
    CScriptQuenlorSource& quenlor =
        Add<CScriptQuenlorSource>(*price, Subscriber(), *price, "ShortRatio");
    EXPECT_TRUE(quenlor.IsStillLoading());
    CDataSeries& series = *chart.Series();
    EXPECT_EQ(series.FindArray("ShortRatio"), -1);
    quenlor.Recalculate();
    // The array is added for the server to fill, and the source still waits.
    const int32_t array = series.FindArray("ShortRatio");
    ASSERT_GE(array, 0);
    const CSeriesSubscriber::AddedArrays* added = Subscriber().FindAddedArrays(&series);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->names, std::vector<std::string>{"ShortRatio"});
    EXPECT_TRUE(quenlor.IsStillLoading());
    EXPECT_EQ(quenlor.GetDefaultField()->GetCount(), 0);
    // Recalculating while the array is still awaited must not ask for the same name twice.
    quenlor.Recalculate();
    EXPECT_EQ(added->names.size(), 1u);

    // The server's reply fills the array and reloads the series.
    CSeries& values = *series.GetArray(array);
    for (int32_t i = 0; i < bars.Size(); ++i) values.GetBuffer()[i] = 0.5 * i;
    // Writing through the buffer doesn't go through the count, so it is set here, before the array
    // is marked valid. Validity is what ends the wait.
    values.SetCount(bars.Size());
    series.SetArrayValid(array);
    EXPECT_FALSE(quenlor.IsStillLoading());
    // The reload reaches the dependent through the price source, which then copies the array's
    // values to its own field.
    ASSERT_EQ(price->OnSeriesReloaded(ChartId()), 1);
    ExpectSameSeries(values, *quenlor.GetDefaultField());
    // The field's name is not that of the requested data type.
    EXPECT_EQ(quenlor.GetDefaultField()->GetName(), "Quenlor");
}

}  // namespace
