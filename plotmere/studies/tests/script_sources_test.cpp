/*
 * Tests the script sources: a price source that copies a loaded series into its own fields, and
 * indicator sources that compute from another source's field. Data goes from the subscriber's
 * series into the price source, then to the sources registered on it as dependents, so a test
 * tells the price source alone and the rest of the tree follows. Results are compared with the
 * series math run from scratch on the same input, or with a second tree built on the final bars. A
 * subscription must be requested, its series delivered and the load notice taken before the fields
 * hold anything.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/math/adaptive_average.h"
#include "plotmere/core/math/heikin_ashi.h"
#include "plotmere/core/math/hull_average.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/typical_price_view.h"
#include "plotmere/studies/sources/script_ama_source.h"
#include "plotmere/studies/sources/script_hma_source.h"
#include "plotmere/studies/sources/script_ma_source.h"
#include "plotmere/studies/sources/script_price_source.h"
#include "plotmere/studies/sources/script_roc_source.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

// Indicator sources on a price source: each one's default field and how the
// series math computes it from scratch on its input.
struct Kind {
    const char* name;
    // The source gets its input here and nowhere else, so the series passed in must outlive the
    // source.
    std::function<std::unique_ptr<CScriptSource>(const CSeries&)> make;
    // Must use the same parameters as make: 5 bars shifted by 2 there means 5 and 2 here, or the
    // comparison fails with no fault in the source.
    std::function<void(const CSeries& input, CSeries& out)> math;
};

// The order is part of the contract: the tests pick sources by position, with 0 the simple
// average, 3 adaptive, 4 Hull, 5 rate of change and 6 momentum. A new kind belongs at the end, and
// even then the tree's extra source moves up from position 7.
const std::vector<Kind>& ScriptSourcesKinds() {
    static const std::vector<Kind> kinds = {
        {"simple, 2 bars forward",
         [](const CSeries& in) { return std::make_unique<CScriptMASource>(in, 5, 2, 0); },
         [](const CSeries& in, CSeries& out) { CalcSMASeries(in, out, 0, 5, 2); }},
        {"exponential",
         [](const CSeries& in) { return std::make_unique<CScriptMASource>(in, 6, 0, 1); },
         [](const CSeries& in, CSeries& out) { CalcEMASeries(in, out, 0, 6, 0); }},
        {"weighted",
         [](const CSeries& in) { return std::make_unique<CScriptMASource>(in, 4, 0, 2); },
         [](const CSeries& in, CSeries& out) { CalcWMASeries(in, out, 0, 4, 0); }},
        {"adaptive",
         [](const CSeries& in) { return std::make_unique<CScriptAMASource>(in, 10, 2, 30); },
         [](const CSeries& in, CSeries& out) { CalcAMASeries(in, out, 0, 10, 2, 30); }},
        {"Hull", [](const CSeries& in) { return std::make_unique<CScriptHMASource>(in, 9); },
         [](const CSeries& in, CSeries& out) {
             // The Hull math needs a working series besides its output, made ready here for as
             // many bars as the input has.
             CSeries scratch;
             scratch.Reserve(in.GetCount(), 64);
             scratch.ClearTail();
             CalcHMASeries(in, out, scratch, 0, 9);
         }},
        {"rate of change",
         [](const CSeries& in) {
             return std::make_unique<CScriptROCSource>(in, 5, CScriptROCSource::kRateOfChange);
         },
         [](const CSeries& in, CSeries& out) { CalcROCSeries(in, out, 0, 5); }},
        {"momentum",
         [](const CSeries& in) {
             return std::make_unique<CScriptROCSource>(in, 5, CScriptROCSource::kMomentum);
         },
         [](const CSeries& in, CSeries& out) { CalcMomentumSeries(in, out, 0, 5); }},
    };
    return kinds;
}

// A price source over a series of its own, through the chart's subscriber,
// with a tree of indicator sources on it: every kind on the close, and a rate
// of change of the first kind's output (a source on a source).
class SourceTree {
public:
    SourceTree(FakeChart& chart, const std::string& symbol)
        : m_subscriber(chart.Data().subscriber), m_id(m_subscriber.Register()) {
        m_subscriber.Request(symbol, -1, 0, 0, 500, m_id, false);
        // Passing true hands the subscription to the price source, which gives it up when
        // destroyed; the tree therefore never unsubscribes itself.
        price = std::make_unique<CScriptPriceSource>(m_subscriber, m_id, true);
        for (const Kind& kind : ScriptSourcesKinds())
            Add(*price, kind.make(*price->GetDefaultField()));
        // Reads the simple average rather than the close, so it must be updated after that
        // average. It is the last element, which the tests reach with back().
        Add(*indicators[0], std::make_unique<CScriptROCSource>(*indicators[0]->GetDefaultField(), 3,
                                                               CScriptROCSource::kMomentum));
    }
    // Sources go newest first, so the one built on indicators[0] is gone before indicators[0]
    // itself. A vector's own destructor promises no such order. The price source, a member,
    // outlives them all.
    ~SourceTree() {
        while (!indicators.empty()) indicators.pop_back();
    }

    int32_t Id() const { return m_id; }
    CDataSeries* Pending() const { return m_subscriber.GetPendingSeries(m_id); }
    CDataSeries* Series() const { return m_subscriber.GetSeries(m_id); }

    std::unique_ptr<CScriptPriceSource> price;
    std::vector<std::unique_ptr<CScriptSource>> indicators;

private:
    void Add(CScriptSource& on, std::unique_ptr<CScriptSource> source) {
        // The dependent is held as a raw pointer. It stays good when the vector grows, since only
        // the unique_ptr moves and not the source it owns.
        on.AddDependent(source.get());
        indicators.push_back(std::move(source));
    }

    CSeriesSubscriber& m_subscriber;
    int32_t m_id;
};

// Writes straight into the buffer, so no source hears of it until the next update notice. The
// series needs at least one bar, as an empty one would give index -1. Open, high and low stay as
// they were.
void WriteLastClose(CDataSeries& series, double close) {
    CSeries& array = *series.GetArray(CDataSeries::kClose);
    array.GetBuffer()[series.GetBarCount() - 1] = close;
}

using ScriptSources = StudyTest;

TEST_F(ScriptSources, ThePriceSourceCopiesItsOwnSeriesIntoItsFields) {
    const SyntheticBars bars = MakeSyntheticBars(60, 2);
    SourceTree tree(chart, "PRICES");
    CScriptPriceSource& price = *tree.price;
    // The series has been requested but not delivered, so both notices return 0 even with the
    // right id.
    EXPECT_EQ(price.OnSeriesLoaded(tree.Id()), 0);
    EXPECT_EQ(price.OnSeriesUpdated(tree.Id()), 0);
    ASSERT_NE(tree.Pending(), nullptr);
    // Delivers 50 of the 60 bars, which leaves bars to append later in the test.
    chart.Deliver(*tree.Pending(), bars, 50);
    // Notices for the chart's own subscription or for an unknown id are turned down; the same call
    // with the tree's id returns 1.
    EXPECT_EQ(price.OnSeriesLoaded(chart.Data().subscriptionId), 0);
    EXPECT_EQ(price.OnSeriesUpdated(tree.Id() + 1), 0);
    ASSERT_EQ(price.OnSeriesLoaded(tree.Id()), 1);

    const std::vector<std::string> names{"Open",   "High",   "Low",    "Close", "Volume",
                                         "AvgHLC", "HAOpen", "HAHigh", "HALow", "HAClose"};
    // Only the bits in the mask 0xF0C are compared, so other flags may be set without failing the
    // test. Close is the one field with two of these bits, 0x800 and 0x4.
    const std::vector<int32_t> flags{0x100, 0x200, 0x400, 0x804, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(price.GetFieldCount(), 10);
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(price.GetSeriesAt(i)->GetName(), names[static_cast<size_t>(i)]);
        EXPECT_EQ(price.GetSeriesAt(i)->GetFlags() & 0xF0C, flags[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(price.GetSeriesAt(i)->GetCount(), 50) << i;
    }
    EXPECT_EQ(price.GetSeriesAt(10), nullptr);
    EXPECT_EQ(price.GetSeriesAt(-1), nullptr);
    EXPECT_EQ(price.GetDefaultField(), price.FindField("Close"));
    // Names are matched by case, so "close" doesn't find "Close".
    EXPECT_EQ(price.FindField("close"), nullptr);

    const CDataSeries& series = *tree.Series();
    // The first five fields stand in the same order as the series' arrays, so one index serves
    // both.
    for (int32_t k = 0; k < 5; ++k) ExpectSameSeries(*series.GetArray(k), *price.GetSeriesAt(k));
    const CTypicalPriceView typical(series.GetArray(1), series.GetArray(2), series.GetArray(3));
    ExpectSameSeries(typical, *price.GetSeriesAt(CScriptPriceSource::kAvgHLC));
    CSeries ha[4];
    for (CSeries& s : ha) {
        s.Reserve(50, 64);
        s.ClearTail();
    }
    CalcHeikinAshiSeries(*series.GetArray(0), *series.GetArray(1), *series.GetArray(2),
                         *series.GetArray(3), ha[0], ha[1], ha[2], ha[3], 0);
    for (int32_t k = 0; k < 4; ++k)
        ExpectSameSeries(ha[k], *price.GetSeriesAt(CScriptPriceSource::kHAOpen + k));
    for (int32_t i = 0; i < 50; ++i)
        EXPECT_EQ(price.GetDates()[static_cast<size_t>(i)], series.GetDate(i));

    // What the series does between notices doesn't reach the fields.
    AppendBars(*tree.Series(), bars, 50, 1);
    // Bar 50 is new and its close is changed before any notice, so a single update has to bring in
    // both the bar and the 77.
    WriteLastClose(*tree.Series(), 77.0);
    EXPECT_EQ(price.GetSeriesAt(CScriptPriceSource::kClose)->GetCount(), 50);
    ASSERT_EQ(price.OnSeriesUpdated(tree.Id()), 1);
    EXPECT_EQ(price.GetSeriesAt(CScriptPriceSource::kClose)->GetCount(), 51);
    EXPECT_EQ(price.GetSeriesAt(CScriptPriceSource::kClose)->GetValue(50), 77.0);
    EXPECT_EQ(price.GetDates().size(), 51u);
}

TEST_F(ScriptSources, APriceSourceGivesUpOnlyASubscriptionItOwns) {
    CSeriesSubscriber& subscriber = chart.Data().subscriber;
    const int32_t owned = subscriber.Register();
    const int32_t borrowed = subscriber.Register();
    for (const int32_t id : {owned, borrowed}) subscriber.Request("OWNED", -1, 0, 0, 50, id, false);
    // Both ids ask for the same series and so share one cache entry, taken here as the last in the
    // cache; the symbol check guards that assumption.
    CSeriesCacheEntry* entry = router.cache.GetAt(router.cache.GetCount() - 1);
    ASSERT_EQ(entry->GetSeries()->GetSymbol(), "OWNED");
    std::make_unique<CScriptPriceSource>(subscriber, borrowed, false).reset();
    EXPECT_GE(subscriber.FindSubscription(borrowed), 0);
    std::make_unique<CScriptPriceSource>(subscriber, owned, true).reset();
    EXPECT_EQ(subscriber.FindSubscription(owned), -1);
    subscriber.Unsubscribe(borrowed);
    // Zero clients shows that each subscription was released: one by the source that owned it, the
    // other by hand.
    EXPECT_EQ(entry->GetClientCount(), 0);
}

TEST_F(ScriptSources, ACloseOnlySeriesFillsTheCloseByName) {
    CSeriesSubscriber& subscriber = chart.Data().subscriber;
    const int32_t id = subscriber.Register();
    subscriber.Request("CLOSES", -1, 0, 0, 50, id, true);
    CScriptPriceSource price(subscriber, id, true);
    CDataSeries& series = *subscriber.GetPendingSeries(id);
    // The close is the only price array in this series, so it can't be found at the position it
    // has in a full series.
    series.AddCloseArray();
    series.Reserve(3);
    for (int32_t i = 0; i < 3; ++i) series.AppendValueBar(86400 * (i + 1), 10.0 + i, 1);
    {
        // The lookup and the notice run under the cache's lock, which the block releases before
        // the chart is pumped.
        std::lock_guard guard(router.cache.GetLock());
        router.cache.FindBySeries(&series)->NotifyLoaded();
    }
    chart.Pump();
    ASSERT_EQ(price.OnSeriesLoaded(id), 1);
    EXPECT_EQ(price.GetDefaultField()->GetValue(2), 12.0);
    // A missing array gives a field of no-values at full length, 3 bars here, so the fields stay
    // aligned by bar.
    EXPECT_TRUE(IsNoValue(price.GetSeriesAt(CScriptPriceSource::kOpen)->GetValue(2)));
    EXPECT_EQ(price.GetSeriesAt(CScriptPriceSource::kOpen)->GetCount(), 3);
}

TEST_F(ScriptSources, IndicatorSourcesNameTheirFieldsAndComputeTheMath) {
    const SyntheticBars bars = MakeSyntheticBars(120, 9);
    SourceTree tree(chart, "KINDS");
    chart.Deliver(*tree.Pending(), bars, bars.Size());
    ASSERT_EQ(tree.price->OnSeriesLoaded(tree.Id()), 1);
    const CSeries& close = *tree.price->GetDefaultField();
    for (size_t k = 0; k < ScriptSourcesKinds().size(); ++k) {
        SCOPED_TRACE(ScriptSourcesKinds()[k].name);
        CScriptSource& source = *tree.indicators[k];
        // An indicator source doesn't answer subscription notices itself. Its values, checked
        // next, came from the price source's load above.
        EXPECT_EQ(source.OnSeriesLoaded(tree.Id()), 0);
        ExpectMatchesMath(*source.GetDefaultField(),
                          [&](CSeries& out) { ScriptSourcesKinds()[k].math(close, out); });
        EXPECT_EQ(source.GetLastComputedBar(), bars.Size() - 1);
    }
    EXPECT_EQ(tree.indicators[0]->GetDefaultField()->GetName(), "MA");
    EXPECT_EQ(tree.indicators[3]->GetDefaultField()->GetName(), "AMA");
    EXPECT_EQ(tree.indicators[4]->GetDefaultField()->GetName(), "HMA");
    EXPECT_EQ(tree.indicators[4]->GetSeriesAt(1)->GetFlags() & CScriptSource::kAuxiliaryField,
              CScriptSource::kAuxiliaryField);
    // Rate of change and momentum both call their output "ROC".
    EXPECT_EQ(tree.indicators[5]->GetDefaultField()->GetName(), "ROC");
    EXPECT_EQ(tree.indicators[6]->GetDefaultField()->GetName(), "ROC");
    // The expected momentum starts from the average as the tree computed it, so this checks the
    // link between the two sources; the average was checked in the loop.
    const CSeries& average = *tree.indicators[0]->GetDefaultField();
    ExpectMatchesMath(*tree.indicators.back()->GetDefaultField(),
                      [&](CSeries& out) { CalcMomentumSeries(average, out, 0, 3); });
}

// New bars and ticks on the last bar, each told to the price source, leave
// every source of the tree with what a tree built on the final bars holds;
// a series taken anew replaces everything computed before.
TEST_F(ScriptSources, TicksComputeWhatAFullRunDoesAndANewSeriesStartsAfresh) {
    const SyntheticBars bars = MakeSyntheticBars(150, 4);
    SourceTree ticking(chart, "TICKS");
    CDataSeries& series = *ticking.Pending();
    chart.Deliver(series, bars, 20);
    ASSERT_EQ(ticking.price->OnSeriesLoaded(ticking.Id()), 1);
    for (int32_t i = 20; i < bars.Size(); ++i) {
        AppendBars(series, bars, i, 1);
        const double close = bars.close[static_cast<size_t>(i)];
        // Each bar is updated three times and ends on its true close: 50 would tick as 51.5, 49.5
        // and 50. A result that builds on its own earlier tick instead of the previous bar would
        // end up different.
        for (const double tick : {close + 1.5, close - 0.5, close}) {
            // A bar without a close keeps its gap, but the update notices are still sent.
            if (!IsNoValue(close)) WriteLastClose(series, tick);
            ASSERT_EQ(ticking.price->OnSeriesUpdated(ticking.Id()), 1);
        }
    }
    const auto expectSameTree = [](const SourceTree& expected, const SourceTree& actual) {
        // Compares every field, not just the default one, so working fields such as the Hull
        // source's second are covered too.
        for (int32_t k = 0; k < expected.price->GetFieldCount(); ++k)
            ExpectSameSeries(*expected.price->GetSeriesAt(k), *actual.price->GetSeriesAt(k));
        for (size_t s = 0; s < expected.indicators.size(); ++s) {
            SCOPED_TRACE("source " + std::to_string(s));
            for (int32_t k = 0; k < expected.indicators[s]->GetFieldCount(); ++k) {
                ExpectSameSeries(*expected.indicators[s]->GetSeriesAt(k),
                                 *actual.indicators[s]->GetSeriesAt(k));
            }
        }
    };
    // Asks for the symbol already ticked to its final bars, so pumping is enough and nothing is
    // delivered. This tree computes all the bars in one run.
    SourceTree full(chart, "TICKS");
    chart.Pump();
    ASSERT_EQ(full.price->OnSeriesLoaded(full.Id()), 1);
    expectSameTree(full, ticking);

    // The same subscription gets a shorter series of other bars.
    chart.Data().subscriber.Request("OTHER", -1, 0, 0, 500, ticking.Id(), false);
    // With 70 bars after 150, values left over from the old series would show up as a wrong count
    // or wrong values.
    const SyntheticBars other = MakeSyntheticBars(70, 5);
    chart.Deliver(*ticking.Pending(), other, other.Size());
    ASSERT_EQ(ticking.price->OnSeriesLoaded(ticking.Id()), 1);
    SourceTree fresh(chart, "OTHER");
    chart.Pump();
    ASSERT_EQ(fresh.price->OnSeriesLoaded(fresh.Id()), 1);
    expectSameTree(fresh, ticking);
}

}  // namespace
