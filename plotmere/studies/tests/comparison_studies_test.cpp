// Relative Strength and the secondary chart: the second series each loads
// through a subscription of its own, how its bars meet the chart's, ticks on
// either symbol, titles, ranges, rows, records and dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/core/tests/fake_server_services.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/indexes/dlg_indexes.h"
#include "plotmere/dialogs/studies/dlg_prop_rel_strength.h"
#include "plotmere/dialogs/studies/dlg_prop_secondary_chart.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/comparison/study_rel_strength.h"
#include "plotmere/studies/comparison/study_secondary_chart.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/quenlor/study_qvs.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"
#include "plotmere/studies/testing/tick_driver.h"

using namespace study_kit;

namespace {

class ComparisonStudies : public StudyTest {
protected:
    const SyntheticBars bars = MakeSyntheticBars(80, 61);
    // The second symbol lacks chart bars 10, 11 and 40 and starts at bar 3.
    const SyntheticBars other = WithoutBars(MakeCompleteBars(80, 62), {0, 1, 2, 10, 11, 40});

    CSeriesSubscriber& Subscriber() { return chart.Data().subscriber; }
    CDataSeries* Pending(int32_t id) { return Subscriber().GetPendingSeries(id); }
    // Delivers the second series the study asked for with its first count
    // bars.
    void DeliverOther(int32_t id, int32_t count) {
        CDataSeries* pending = Pending(id);
        ASSERT_NE(pending, nullptr);
        chart.Deliver(*pending, other, count);
    }
};

// The comparison is asked for at the chart's interval once the chart loads;
// each chart bar whose date the comparison has gets close / close x 100,
// others stay empty, and the title names the comparison.
TEST_F(ComparisonStudies, RelativeStrengthMatchesTheComparisonByDate) {
    auto& rs = chart.Add<CStudyRelStrength>(chart.AddPane(), nullptr);
    EXPECT_EQ(rs.GetSubscriptionId(), -1);
    EXPECT_EQ(TitleOf(rs), "RS()");
    chart.Load(bars, 60);
    ASSERT_GE(rs.GetSubscriptionId(), 0);
    CDataSeries* pending = Pending(rs.GetSubscriptionId());
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->GetSymbol(), "$SPX");
    EXPECT_EQ(pending->GetInterval(), chart.Series()->GetInterval());
    EXPECT_EQ(rs.GetOutput(0)->GetCount(), 0);

    SyntheticBars zeroed = other;
    zeroed.close[20] = 0;  // chart bar 25
    chart.Deliver(*pending, zeroed, zeroed.Size());
    EXPECT_EQ(TitleOf(rs), "RS($SPX)");
    EXPECT_EQ(rs.GetOutput(0)->GetName(), "RS($SPX)");
    EXPECT_EQ(rs.OutputKey(0), "RS");
    const CSeries& values = *rs.GetOutput(0);
    ASSERT_EQ(values.GetCount(), 60);
    const CDataSeries& comparison = *Subscriber().GetSeries(rs.GetSubscriptionId());
    for (int32_t i = 0; i < 60; ++i) {
        double theirs = 0;
        const bool dated =
            comparison.GetValueAtDate(CStudyBars::kClose, chart.Series()->GetDate(i), theirs);
        const double own = Price(CStudyBars::kClose).GetValue(i);
        if (!dated || IsNoValue(own) || theirs == 0) {
            EXPECT_TRUE(IsNoValue(values.GetValue(i))) << i;
        } else {
            EXPECT_EQ(values.GetValue(i), own / theirs * 100) << i;
        }
    }
    for (const int32_t empty : {0, 2, 10, 11, 25, 40})
        EXPECT_TRUE(IsNoValue(values.GetValue(empty)));
}

// Sector and group indexes come from the server's codes and are titled by
// their names; an empty symbol, or a group without an index, asks for
// nothing and stays "RS()".
TEST_F(ComparisonStudies, RelativeStrengthSourcesAndWhatAsksForNothing) {
    FakeServerServices server;
    server.sectors[7] = {"$SECT7", "Technology", ""};
    CDataSeries* own = Pending(chart.Data().subscriptionId);
    ASSERT_NE(own, nullptr);
    own->SetSectorNumber(7);
    own->SetGroupNumber(3);  // no such group
    const int32_t pane = chart.AddPane();
    auto& sector = chart.Add<CStudyRelStrength>(pane, nullptr);
    sector.source = CStudyRelStrength::kSourceSector;
    auto& group = chart.Add<CStudyRelStrength>(pane, nullptr);
    group.source = CStudyRelStrength::kSourceGroup;
    auto& empty = chart.Add<CStudyRelStrength>(pane, nullptr);
    empty.symbol.clear();
    chart.Load(bars, 60);

    CDataSeries* index = Pending(sector.GetSubscriptionId());
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->GetSymbol(), "$SECT7");
    index->SetKind(kKindSectorIndex);
    index->SetName("Technology");
    chart.Deliver(*index, other, other.Size());
    EXPECT_EQ(TitleOf(sector), "RS(Technology)");
    EXPECT_GT(sector.GetOutput(0)->GetCount(), 0);
    for (CStudyRelStrength* study : {&group, &empty}) {
        EXPECT_EQ(Pending(study->GetSubscriptionId()), nullptr);
        EXPECT_EQ(Subscriber().GetSeries(study->GetSubscriptionId()), nullptr);
        EXPECT_EQ(TitleOf(*study), "RS()");
        EXPECT_EQ(study->GetOutput(0)->GetCount(), 0);
    }
}

// Ticks and new bars on either symbol, in either order, give what a chart
// loaded once with the final bars of both gives, for each study and an
// average on it; and for QVS on the second symbol, which a late bar of it
// makes compute again from that bar's first chart bar.
TEST_F(ComparisonStudies, TicksOnEitherSymbolEqualAFullRun) {
    const SyntheticBars complete = MakeCompleteBars(80, 63);
    const auto build = [](FakeChart& c) {
        const int32_t pane = c.AddPane();
        auto& rs = c.Add<CStudyRelStrength>(pane, nullptr);
        auto& second = c.Add<CStudySecondaryChart>(pane, nullptr);
        c.Add<CStudyMA>(pane, &rs).length = 3;
        c.Add<CStudyMA>(pane, &second).length = 3;
        auto& qvs = c.Add<CStudyQVS>(pane, &second);
        qvs.period = 5;
        qvs.strength = CStudyQVS::kTight;
    };
    build(chart);
    chart.Load(complete, 30);
    const auto studies = chart.Studies();
    auto& rs = *static_cast<CStudyRelStrength*>(studies[1]);
    auto& second = *static_cast<CStudySecondaryChart*>(studies[2]);
    // Both ask for "$SPX": one series serves the two.
    DeliverOther(rs.GetSubscriptionId(), 20);
    CDataSeries& comparison = *Subscriber().GetSeries(rs.GetSubscriptionId());
    ASSERT_EQ(Subscriber().GetSeries(second.GetSubscriptionId()), &comparison);

    int32_t next = 20;
    for (int32_t bar = 30; bar < complete.Size(); ++bar) {
        chart.AppendBar(complete, bar);
        // The second symbol's bar of that date, if it has one, comes now or
        // a few bars later, each retick before the final values.
        const int32_t chartDate = complete.dates[static_cast<size_t>(bar)];
        const bool late = bar % 7 == 3;
        while (next < other.Size() && other.dates[static_cast<size_t>(next)] <= chartDate &&
               !late) {
            chart.AppendBar(comparison, other, next);
            const auto k = static_cast<size_t>(next);
            chart.SetLastBar(comparison, other.open[k], other.high[k] + 2, other.low[k] - 1,
                             other.close[k] * 1.01, other.volume[k] + 5);
            chart.SetLastBar(comparison, other.open[k], other.high[k], other.low[k], other.close[k],
                             other.volume[k]);
            ++next;
        }
        const auto c = static_cast<size_t>(bar);
        chart.SetLastBar(complete.open[c], complete.high[c] + 1, complete.low[c],
                         complete.close[c] * 0.99, complete.volume[c]);
        chart.SetLastBar(complete.open[c], complete.high[c], complete.low[c], complete.close[c],
                         complete.volume[c]);
    }
    while (next < other.Size()) chart.AppendBar(comparison, other, next++);

    FakeChart full(router);
    build(full);
    full.Load(complete, complete.Size());
    // The second series is in the cache already: its notice is posted.
    full.Pump();
    ExpectSameOutputs(full, chart);
    EXPECT_GT(rs.GetOutput(0)->GetCount(), 0);
    EXPECT_FALSE(IsNoValue(second.GetOutput(CStudySecondaryChart::kClose)->GetValue(79)));
    EXPECT_FALSE(IsNoValue(studies[5]->GetOutput(0)->GetValue(79)));
}

// Chart bars before the second series stay empty; a chart bar on a date
// the second series lacks takes its bar before; a new chart bar is aligned
// at once; the outputs are named by the symbol.
TEST_F(ComparisonStudies, SecondaryChartAlignsTheSecondSeriesOnTheChartsBars) {
    auto& second = chart.Add<CStudySecondaryChart>(chart.AddPane(), nullptr);
    EXPECT_EQ(second.overlay, -1);
    chart.Load(bars, 60);
    DeliverOther(second.GetSubscriptionId(), other.Size());
    EXPECT_EQ(TitleOf(second), "$SPX");
    EXPECT_EQ(second.GetOutput(0)->GetName(), "$SPX:Open");
    EXPECT_EQ(second.GetOutput(8)->GetName(), "$SPX:HAClose");
    EXPECT_EQ(second.OutputKey(3), "Close");
    const CSeries& close = *second.GetOutput(CStudySecondaryChart::kClose);
    ASSERT_EQ(close.GetCount(), 60);
    for (const int32_t empty : {0, 1, 2}) EXPECT_TRUE(IsNoValue(close.GetValue(empty)));
    // other's bar k is chart bar k + 3 before 10, k + 5 before 40, then k + 6.
    EXPECT_EQ(close.GetValue(3), other.close[0]);
    EXPECT_EQ(close.GetValue(10), other.close[6]);
    EXPECT_EQ(close.GetValue(11), other.close[6]);
    EXPECT_EQ(close.GetValue(12), other.close[7]);
    EXPECT_EQ(close.GetValue(40), other.close[34]);
    EXPECT_EQ(second.GetOutput(CStudySecondaryChart::kVolume)->GetValue(41), other.volume[35]);
    EXPECT_FALSE(IsNoValue(second.GetOutput(CStudySecondaryChart::kHAClose)->GetValue(41)));

    chart.AppendBar(bars, 60);
    EXPECT_EQ(close.GetCount(), 61);
    EXPECT_EQ(close.GetValue(60), other.close[54]);
}

// Style 3 follows the chart's type, the Heikin-Ashi rows and range with it;
// a series of one value a bar reports its close alone.
TEST_F(ComparisonStudies, SecondaryChartStylesRowsAndRanges) {
    auto& second = chart.Add<CStudySecondaryChart>(chart.AddPane(), nullptr);
    chart.Load(bars, 60);
    DeliverOther(second.GetSubscriptionId(), other.Size());
    CReportTable& table = chart.Data().reportTable;
    const auto rows = [&] {
        table.Rewind();
        second.AddReportRows(50, 45, chart.Data());
        std::vector<std::string> names;
        for (int32_t r = 0; r < table.GetCursor(); ++r) names.push_back(table.GetRow(r).name);
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(rows(), (Names{"$SPX:Open", "$SPX:High", "$SPX:Low", "$SPX:Close"}));
    second.displayStyle = CStudySecondaryChart::kStyleAsChart;
    chart.Data().chartType = CChartData::kHeikinAshi;
    EXPECT_EQ(rows(), (Names{"$SPX:HAOpen", "$SPX:HAHigh", "$SPX:HALow", "$SPX:Close"}));
    EXPECT_EQ(table.GetRow(0).format, 2);
    second.ComputeValueRange(20, 59);
    double max = -1e300;
    for (int32_t i = 20; i < 60; ++i)
        max = std::max(max, second.GetOutput(CStudySecondaryChart::kHAHigh)->GetValue(i));
    EXPECT_EQ(second.rangeMax, max);
    chart.Data().chartType = CChartData::kCandles;
    EXPECT_EQ(rows().front(), "$SPX:Open");

    DrawingRig rig(chart);
    const auto candles = rig.Draw(second);
    second.displayStyle = CStudySecondaryChart::kStyleBars;
    EXPECT_NE(rig.Draw(second), candles);
    second.displayStyle = CStudySecondaryChart::kStyleCandles;
    EXPECT_EQ(rig.Draw(second), candles);
}

// Relative Strength drawn as a histogram keeps zero in its range; as a line
// its range is the values'.
TEST_F(ComparisonStudies, RelativeStrengthHistogramRangeHoldsZero) {
    auto& rs = chart.Add<CStudyRelStrength>(chart.AddPane(), nullptr);
    chart.Load(bars, 60);
    DeliverOther(rs.GetSubscriptionId(), other.Size());
    rs.ComputeValueRange(20, 59);
    EXPECT_GT(rs.rangeMin, 0.0);
    rs.display = CStudyRelStrength::kHistogram;
    rs.ComputeValueRange(20, 59);
    EXPECT_EQ(rs.rangeMin, 0.0);
    EXPECT_GT(rs.rangeMax, 0.0);
    CReportTable& table = chart.Data().reportTable;
    table.Rewind();
    rs.AddReportRows(50, 45, chart.Data());
    ASSERT_EQ(table.GetCursor(), 1);
    EXPECT_EQ(table.GetRow(0).name, "RS");
    EXPECT_EQ(table.GetRow(0).format, 104);
}

// Each study gives up its subscription when deleted: the chart's
// subscriber forgets the id and the cached series has no client left.
TEST_F(ComparisonStudies, DeletingEachReleasesItsSubscription) {
    chart.Load(bars, 60);
    const auto clientsOfSPX = [&] {
        std::lock_guard guard(router.cache.GetLock());
        for (size_t i = 0; i < router.cache.GetCount(); ++i) {
            if (router.cache.GetAt(i)->GetSeries()->GetSymbol() == "$SPX")
                return router.cache.GetAt(i)->GetClientCount();
        }
        return 0;
    };
    for (const int32_t command : {CStudyRelStrength::kCommand, CStudySecondaryChart::kCommand}) {
        SCOPED_TRACE(command);
        std::unique_ptr<CStudy> made =
            CreateStudy(command, &chart.Root(), &chart.Data(), chart.NextStudyId());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetInputStudy(), nullptr);
        CStudy& study = chart.Insert(chart.AddPane(), std::move(made));
        study.OnSeriesLoaded(chart.Data().subscriptionId);
        const auto* rs = dynamic_cast<const CStudyRelStrength*>(&study);
        const auto* second = dynamic_cast<const CStudySecondaryChart*>(&study);
        const int32_t id = rs ? rs->GetSubscriptionId() : second->GetSubscriptionId();
        EXPECT_GE(Subscriber().FindSubscription(id), 0);
        EXPECT_EQ(clientsOfSPX(), 1);
        chart.Remove(&study);
        EXPECT_LT(Subscriber().FindSubscription(id), 0);
        EXPECT_EQ(clientsOfSPX(), 0);
    }
}

TEST_F(ComparisonStudies, RecordsHoldTheirItemsInOrderAndRoundTrip) {
    const int32_t pane = chart.AddPane();
    auto& rs = chart.Add<CStudyRelStrength>(pane, nullptr);
    rs.symbol = "$NDX";
    rs.display = 1;
    rs.valueFormat = 3;
    rs.source = 2;
    auto& second = chart.Add<CStudySecondaryChart>(pane, nullptr);
    second.symbol = "IBM";
    second.displayStyle = 4;
    ExpectRecordLayout(
        rs, TaggedBytes().String(102, "$NDX").Int(132, 1).Int(167, 3).Int(251, 2).Get(),
        {SavedGroup(rs.style), SavedGroup(rs.valueScale), SavedGroup(rs.GetLineTools())});
    ExpectRecordLayout(second, TaggedBytes().String(102, "IBM").Int(134, 4).Get(),
                       {SavedGroup(second.valueScale), SavedGroup(second.GetLineTools())});
    CStudyRelStrength loadedRS(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, rs, loadedRS);
    EXPECT_EQ(loadedRS.symbol, "$NDX");
    EXPECT_EQ(loadedRS.GetSubscriptionId(), -1);
    CStudySecondaryChart loadedSecond(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, second, loadedSecond);
    EXPECT_EQ(loadedSecond.displayStyle, 4);
    // The subscription is made anew when the chart's series loads.
    chart.Load(bars, 30);
    loadedSecond.OnSeriesLoaded(chart.Data().subscriptionId);
    ASSERT_NE(Pending(loadedSecond.GetSubscriptionId()), nullptr);
    EXPECT_EQ(Pending(loadedSecond.GetSubscriptionId())->GetSymbol(), "IBM");
}

using ComparisonDialogs = ComparisonStudies;

// The value format shows as the price list's index and comes back as a
// code the value scale takes too; a new symbol is asked for at once.
TEST_F(ComparisonDialogs, TheRelativeStrengthDialog) {
    auto& rs = chart.Add<CStudyRelStrength>(chart.AddPane(), nullptr);
    chart.Load(bars, 60);
    DialogDriver driver([&](FakeControls& c) {
        if (c.Decl().templateId == CDlgIndexes::IDD) {
            c.Click(dialogs::kIdCancel);
            return;
        }
        EXPECT_EQ(c.GetText(CDlgPropRelStrength::kIdSymbol), "$SPX");
        EXPECT_EQ(c.GetCurSel(dialogs::property_ids::kPriceFormat), 10);
        c.Click(CDlgPropRelStrength::kIdIndexes);
        EXPECT_EQ(c.GetText(CDlgPropRelStrength::kIdSymbol), "$SPX");
        c.Type(CDlgPropRelStrength::kIdSymbol, "$NDX");
        c.Select(dialogs::property_ids::kPriceFormat, 7);
        c.Select(dialogs::study_ids::kDisplay, 1);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(rs), dialogs::kIdOk);
    EXPECT_EQ(rs.valueFormat, 101);
    EXPECT_EQ(rs.valueScale.formatCode, 101);
    EXPECT_EQ(rs.display, CStudyRelStrength::kHistogram);
    ASSERT_NE(Pending(rs.GetSubscriptionId()), nullptr);
    EXPECT_EQ(Pending(rs.GetSubscriptionId())->GetSymbol(), "$NDX");
}

// The styles in the dialog's order; "Display On Main Chart" is a choice
// only while the study has none (-1).
TEST_F(ComparisonDialogs, TheSecondaryChartDialog) {
    struct Case {
        int32_t style;
        int32_t shown;
        int32_t picked;
        int32_t stored;
    };
    const Case cases[] = {{0, 0, 1, 1}, {2, 3, 2, 4}, {3, 4, 3, 2}, {4, 2, 4, 3}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.style);
        EXPECT_EQ(CStudySecondaryChart::StyleToDialog(test.style), test.shown);
        EXPECT_EQ(CStudySecondaryChart::DialogToStyle(test.picked), test.stored);
    }
    auto& second = chart.Add<CStudySecondaryChart>(chart.AddPane(), nullptr);
    second.displayStyle = CStudySecondaryChart::kStyleLine;
    chart.Load(bars, 60);
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Secondary Chart");
        EXPECT_EQ(c.GetCheck(CDlgPropSecondaryChart::kIdLines), 1);
        EXPECT_EQ(c.GetCheck(CDlgPropSecondaryChart::kIdOnMainChart), 0);
        EXPECT_TRUE(c.IsEnabled(CDlgPropSecondaryChart::kIdOnMainChart));
        c.Click(CDlgPropSecondaryChart::kIdHeikinAshi);
        c.Click(CDlgPropSecondaryChart::kIdOnMainChart);
        c.Click(CDlgPropSecondaryChart::kIdIndependentScale);
        c.Type(CDlgPropSecondaryChart::kIdSymbol, "IBM");
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(second), dialogs::kIdOk);
    EXPECT_EQ(second.displayStyle, CStudySecondaryChart::kStyleHeikinAshi);
    EXPECT_EQ(second.overlay, 1);
    EXPECT_EQ(second.scaleFlags & CStudy::kScaleOwnRange, CStudy::kScaleOwnRange);
    EXPECT_EQ(Pending(second.GetSubscriptionId())->GetSymbol(), "IBM");
    DialogDriver again([&](FakeControls& c) {
        EXPECT_EQ(c.GetCheck(CDlgPropSecondaryChart::kIdOnMainChart), 1);
        EXPECT_FALSE(c.IsEnabled(CDlgPropSecondaryChart::kIdOnMainChart));
        c.Click(dialogs::kIdCancel);
    });
    EXPECT_EQ(chart.EditProperties(second), dialogs::kIdCancel);
}

}  // namespace
